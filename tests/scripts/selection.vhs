# Selection and view fitting through vhost, on a water molecule and a tripeptide.
.fixture water
.fixture tripeptide
.count Atom
# Nothing is selected: inverting selects every object, inverting again none.
InvertSelection
.count Atom
.count Residue
InvertSelection
.count Atom
SelectAll
.count Atom
.count Bond
UnSelectAll
.count Atom
.count Molecule
# Fitting everything: the box of all atoms is centred and sized (largest side + 5).
FitView
.view
# No isosurface: centring one is not suitable.
IsosurfaceCenter
