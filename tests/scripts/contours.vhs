# Density contours through vhost: a CCP4 map of 1UBQ made by gemmi (tests/data/1ubq_density.txt),
# contours at other levels, a contour restricted to one residue, extents; then property labels
# that follow their property.
.load tests/data/1ubq_density.map
.load tests/data/1ubq.pdb
.load tests/data/water.mol
.list DensityMap
SelectFiltered replace DensityMap 1ubq_density
IsosurfaceAddContour 2.0
.list DensityMap
IsosurfaceAddContour 50
IsosurfaceAddContour
SelectAll
IsosurfaceAddContour 1.5
IsosurfaceExtents 10 10 10
.list DensityMap
IsosurfaceExtents
.list DensityMap
UnSelectAll
SelectFiltered AminoAcid MET
SelectFiltered DensityMap 1ubq_density
IsosurfaceContext
.count DensityMap
.list DensityMap
IsosurfaceExtents 1 2
UnSelectAll
SelectFiltered replace Molecule water
Label Atom Element
Label Atom CustomText  water atom
.list AnnotationProperty
SetProperty Molecule=water;Atom=O1:Element=S
.list AnnotationProperty 1
Label Atom NoSuchProperty
.count AnnotationProperty
Label Atom
.count AnnotationProperty
Label NoSuchClass Element
