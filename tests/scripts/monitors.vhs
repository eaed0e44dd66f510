# Geometry monitors through vhost: each measures over the visible selection, takes its label
# from its own class's counter and leaves nothing selected.
.fixture water
DistanceMonitor
SelectAll
AngleMonitor
.list AngleMonitor
.count Atom
SelectAll
DistanceMonitor
DihedralMonitor
TorsionMonitor
AngleMonitor
.count AngleMonitor
.list AngleMonitor
