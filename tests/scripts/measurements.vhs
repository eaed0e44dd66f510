# Contact, property, tether and rotatable-bond monitors through vhost, and their toggles.
.fixture water
.fixture ethanol
.fixture tripeptide
BumpMonitor
HBondMonitor
.list BumpMonitor
.list HBondMonitor
NeighborMonitor
SelectAll
StructureMonitor
.list StructureMonitor
DipoleMomentMonitor
.count DipoleMomentMonitor
ChiralityMonitor
HydrophobicMomentsMonitor
.list HydrophobicMomentsMonitor
CAlphaMonitor
# Rotatable bonds of every molecule, shown and hidden as a class.
AddRotatableBondMonitors
.list RotatableBondMonitor
AddRotatableBondMonitors
ShowRotatableBondMonitors
.count RotatableBondMonitor
ShowRotatableBondMonitors
.count RotatableBondMonitor
# A tether between the water and the ethanol, extended to the tripeptide; its lines and
# its visibility.
HideShowAlignments
SelectFiltered replace Atom3d H2
TupleMonitor
.list TupleMonitor
SelectFiltered replace TupleMonitor
SelectFiltered Atom3d OG
TupleMonitor
.list TupleMonitor
ToggleTupleLines
.list TupleMonitor
HideShowAlignments
.count TupleMonitor
HideShowAlignments
.count TupleMonitor
# A protein tether between the C-alpha atoms of two tripeptides.
.fixture tripeptide
SelectFiltered replace Atom3d CA
ProteinTetherMonitor
.list ProteinTetherMonitor
