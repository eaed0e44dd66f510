# Molecular surfaces through vhost: the surface command over a water molecule, then the
# surface and isosurface display styles.
.load tests/data/water.mol
Surface soft
Surface closed vdw colorscheme "Atom Color"
Surface closed solvent 0
Surface closed color 300 -5 128 transparent
.count SolidSurface
.list SolidSurface
DisplayStyleSurface ColorScheme "Parent Color"
DisplayStyleSurface vdw
DisplayStyleSurface Banana
.list SolidSurface
DisplayStyleIsosurface Solid
