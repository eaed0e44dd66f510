# Receptor interaction displays through vhost: a tripeptide receptor (the first molecule) and a
# benzene beside it; hydrogen bonds, bumps and pi interactions, each run adding its monitors.
.fixture tripeptide
.fixture benzene
ShowHBonds
ShowBumps
ShowPiInteractions
ShowPiInteractions
.count HBondMonitor
.count BumpMonitor
.count PiInteractionMonitor
.list PiPiMonitor
ShowPelvoHBonds
