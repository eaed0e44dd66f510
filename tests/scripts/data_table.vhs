# The data-table layout commands through their adapters.
.fixture water
HideColumn Atoms Element
HideColumn Atoms "No Such Column"
ShowColumn atoms 1
MoveColumn Atoms 0 2
MoveColumn Atoms -1 2
SetColumnWidth Atoms label 120
SetColumnWidth Atoms 0 -1
SetCurrentPage Residues
SetDefaultLayout
HideColumn Atoms
ColorRowsByActivity
ColorRowsByActivityOff
SelectTableContents
