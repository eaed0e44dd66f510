# View commands through vhost: the camera, view state, clipping planes, options, tiling and
# fitting to a binding site. `.view` shows the camera and whatever differs from a new document.
.fixture ethanol
.view
Zoom 25
.view
Zoom not-a-number
.view
Rotate 90 0 0
.view
Rotate 400 30 -10 TRUE
.view
Translate 1 2 3
.view
Translate nan inf 1e999
Center
.view
Home size
Home both
.view
Home none

# View state: synchronised views follow the camera while updating is on.
.view open
SetSyncedView on
Zoom 12
.view
SetUpdateView OFF
Zoom 30
.view
SetUpdateView on
.view
SyncView 15
SetSyncedView off
Stereo true
TileView true true
Stereo false
.view

# Clipping and slicing planes, options.
ClippingPlanesAdjust 1.5 -2
.view
.let ethanol = Ethanol
SlicingPlanesAt 3 0,0,1 0,0,-1 $ethanol
SlicingPlanes
.view
OptionsSet 0 quality 2 background 1 1 1
.view
OptionsSet 1 keepview quality 2 projection 0 background 1 1 1
.view
Options

# Tiling and untiling.
.fixture benzene
.fixture water
TileView true false
TileMolecules
.list Molecule
.view
UntileMolecules
.list Molecule

# Fitting to a binding site.
.fixture site
RLXFitViewToInterest
.count Object
.list NamedCollection
.view
