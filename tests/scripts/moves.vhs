# Coordinate moves and torsions through vhost.
.fixture ethanol
.let c2 = "Ethanol/C2"
.let o = "Ethanol/O"
.let c1 = "Ethanol/C1"

# Turn the hydroxyl hydrogen about the C2-O bond: only H6 moves.
Torsion $c2 $o 180
.list Atom
# Back again.
Torsion $c2 $o -180
.list Atom 9

# Bad input: atoms that are not bonded, a NaN angle, a missing angle: no command, nothing moves.
Torsion $c1 $o 30
Torsion $c2 $o nan
Torsion $c2 $o
.list Atom 3

# Moves of the selection, then the view baked into the coordinates.
SelectAll
TranslateSelection 1 2 3
.list Atom 3
RotateSelection 370 0 0
.list Atom 3
ApplyMatrix
.view
.list Atom 3
