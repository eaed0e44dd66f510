# A trajectory written by MDAnalysis added to the loaded water with its energy table, then
# played: with a progress monitor the import leaves the atoms at the last frame; the animation
# then shows the first frame.
.load tests/data/water.mol
.list Atom
DCD tests/data/water_traj.dcd ENE Monitor
.count Conformation
.list Atom
AnimateConformations
.count ConformationAnimation
.list Atom
# Bad input changes nothing.
DCD tests/data/missing.dcd
DCD tests/data/1ubq.pdb
.count Conformation
