# The 3D pointer through vhost on ubiquitin: create it, put it on residues and step it (with
# wrap-around), place it at a selection, step it through 3D labels, hide, show and remove it;
# then a sphere and a cylinder with their geometry.
.load tests/data/1ubq.pdb
Create3dPointer
Create3dPointer
.list PointCursor
SetCurrent3dPointerResidue
.list PointCursor
Next3dPointerResidue
Next3dPointerResidue
.list PointCursor
.count AminoAcid
Previous3dPointerResidue
Previous3dPointerResidue
Previous3dPointerResidue
.list PointCursor
# Ball-and-stick atoms give the pointer a size: 1.5 times the first selected C-alpha's ball.
SelectFiltered replace AminoAcid LEU
DisplayStyleAtom BallandStick
Place3dPointerAtSelection
.list PointCursor
Next3dLabel
Annotation3d 1 2 3 First
Annotation3d 4 5 6 Second
SetCurrent3dLabel
Next3dLabel
Next3dLabel
.list PointCursor
Goto3dLabel
Remove3dLabels Selected
.list Annotation3d
.list PointCursor
Goto3dLabel
Next3dLabel
Remove3dLabels Hide
.count Annotation3d
Remove3dPointer Hide
Remove3dPointer Hide
.count PointCursor
Create3dPointer
.count PointCursor
Remove3dPointer
.count PointCursor
Next3dPointerResidue
Remove3dPointer now
Remove3dLabels Selected Hide extra
CreateSphere Site marker
CreateCylinder
.list SphereObject
.list CylinderObject
.count CylinderObject
