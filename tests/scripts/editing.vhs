# Structure editing through vhost: sketch methane, grow it to ethane, then bond a free oxygen
# (in a molecule of its own) to it, which gives ethanol. Atoms are named with `.let` as they are
# made (each new atom is selected), never by their object numbers.
CreateAtom C 0 0 0
.let c1 = selected Atom
.let h1 = selected Atom 2
SketchAtom $c1 C 3 0 0
.let c2 = selected Atom
.count Molecule
.count Atom
.list Molecule
CreateAtom O -1.5 1.5 0 0 2
.let o = selected Atom
.list Molecule
.count Molecule
SketchBond $o $c1
.count Molecule
.count Atom
.count Bond
.list Molecule

# Bad input: a bond from an atom to itself, a hydrogen that growing from its carbon replaced, an
# element outside the table (each deselects the tree and fails without a message), a missing atom.
SketchBond $c1 $c1
SketchAtom $h1 C 1 1 1
CreateAtom 200 0 0 0
SketchBond $c1
.count Atom
.count Molecule

# Names follow labels too: a fixture's atoms by their label path.
.fixture ethanol
.let ethanol_o = "Ethanol/O"
SketchAtom $ethanol_o C 2.5 0 0
.let grown = selected Atom
.count Atom
