# Colouring surfaces, binding sites, cells and labels, and the crystal-cell style through vhost:
# vertex colours by atom and by a custom colour, transparency, the messages of a run that changes
# nothing, and the factories' and adapters' null answers.
ColorSurface "Atom Color"
.load tests/data/water.mol
Surface closed vdw
ColorSurface "Atom Color"
ColorSurface Custom 255 0 0 Transparency 0.3
.list SolidSurface
ColorSurface "No Such Scheme"
ColorSurface Transparency 2
.fixture site
ColorBindingSite Site Partitioning 2
.list BindingSite
ColorBindingSite Partitioning x
ColorCell 255 0 0
DisplayStyleCell Stick
.load tests/data/1ubq.pdb
.fixture crystal
DisplayStyleCell Stick 0.5 true
ColorCell 0 255 0
.list Cell3d 1
DisplayStyleCell Cube
Annotation3d 1 2 3 A label
ColorLabel Custom 0 0 255
.list Annotation3d
ColorLabel Default
.list Annotation3d
ColorLabel Purple
