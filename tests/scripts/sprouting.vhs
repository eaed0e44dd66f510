# Sprouting through vhost: methane grows to ethanol, a benzene ring is fused onto a free ring,
# and elements, bond types and charges are changed. Atoms are named as they are made.
CreateAtom C 0 0 0
.let c1 = selected Atom
SproutAtom $c1 C
.let c2 = selected Atom
SproutAtom $c2 O
.let o = selected Atom
.count Atom
.count Bond
ChangeElement N
.let n = "Molecule 1/N"
SproutChain $c1 3 0 0 0 0 0 0
.count Atom
SproutRing - 6 10 0 0 12 0 0 1
.count Molecule
.count Atom
.list Molecule

# Bond types and charges work on the selection.
SproutAtom $c2 C
.let c3 = selected Atom
.count Atom
ChangeFormalCharge 1
.count Atom
ChangeFormalCharge 1 2 absolute
.count Atom
# One atom and no bond selected: nothing to change the type of.
ChangeBondType 2

# Bad input: a hydrogen cannot grow, element 119 changes nothing, unnamed bond types and
# charges beyond the model's range make no command.
.let h = "Molecule 1/H"
SproutAtom $h C
ChangeElement 119
ChangeBondType 7
ChangeFormalCharge 40
SproutRing - 2 0 0 0 1 0 0
SproutChain - 0 0 0 0 1 0 0
.count Atom
