# Crystal cells: 1UBQ in its P 21 21 21 cell, the four builds and the zone display.
.load tests/data/1ubq.pdb
.fixture crystal
.count Cell3d
.count Atom3d
CellBuildOneCell
.count Atom3d
CellBuildOriginal 2 1 1
.count Atom3d
CellBuildDefault 1 1 1 0.001 true
.count Atom3d
CellBuildAsymmetricUnit
.count Atom3d
# A zone of 8 A around the isoleucines, then around the whole asymmetric unit.
SelectFiltered AminoAcid ILE
CellBuildZoneDisplay 8
.count Atom3d
UnSelectAll
CellBuildZoneDisplay 8 residues
.count Atom3d
# Bad input leaves the cell as it was.
CellBuildOneCell 0
CellBuildOneCell 1000000 1 1
CellBuildZoneDisplay -1
.count Atom3d
# The P -1 cell with an atom on the inversion centre.
.fixture special
SelectFiltered replace Cell3d "P -1 cell"
CellBuildOriginal
.count Atom3d
