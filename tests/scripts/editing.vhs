# Structure editing through vhost: sketch methane, grow it to ethane, then bond a free oxygen
# (in a molecule of its own) to it, which gives ethanol. Atoms are named by their object numbers.
CreateAtom C 0 0 0
SketchAtom 3 C 3 0 0
.count Molecule
.count Atom
.list Molecule
CreateAtom O -1.5 1.5 0 0 2
.list Molecule
.count Molecule
SketchBond 21 3
.count Molecule
.count Atom
.count Bond
.list Molecule

# Bad input: a bond from an atom to itself, a vanished atom, an element outside the table.
SketchBond 3 3
SketchAtom 9999 C 1 1 1
CreateAtom 200 0 0 0
SketchBond 3
.count Atom
