# Crystal cells: parameters, preferences, space group, P1 expansion, update, sorting, symmetry
# selection, added atoms and removal.
.load tests/data/1ubq.pdb
.fixture crystal
CellPreferences onecell 0.001 false 1 1 1
.list Molecule
# The asymmetric unit's atoms and their images; then from one image molecule.
SelectFiltered Molecule 1UBQ
SelectBySymmetry old
.count Atom3d
UnSelectAll
SelectFiltered Molecule "1UBQ [3: -1 1 1]"
.count Atom3d
SelectBySymmetry equivalent
.count Atom3d
SelectBySymmetry other
SelectBySymmetry
UnSelectAll
# Stretch a with fixed fractional coordinates, then back.
CellParameters 60 42.77 28.95 90 90 90
.list Atom3d 1
CellParameters 50.84 42.77 28.95 90 90 90 true
.list Atom3d 1
CellParameters 10 10 10 90 90
CellParameters 0 10 10 90 90 90
CellUpdate
CellSortObjects
CellSpacegroup P1
.count Atom3d
CellSpacegroup 19
.count Atom3d
CellSpacegroup P7
CellSpacegroup 19   P212121
CellMakeP1
CellUpdate
CellBuildOneCell
.count Atom3d
CellAddAtom
.count Atom3d
RemoveCell
.count Cell3d
.count Molecule
