# Offline objects, re-parenting and mixed deletion through vhost.
.fixture water
.fixture ethanol
.fixture tripeptide
.let w = Water
.let e = Ethanol
.let t = Tripeptide
.let chain = Tripeptide/A
# The water goes offline; showing only it hides the loaded molecules first.
SelectFiltered replace Molecule Water
Offline $w
.count Molecule
SelectOfflineObjects true
SelectOfflineParents
ShowMixedObjects only
.count Molecule
ShowMixedObjects all
.count Molecule
# Ethanol's loose atoms and the tripeptide's chain become two chains of one molecule.
SetParent $e $t expand
.count Molecule
.count Chain
.count Bond
# The merged molecule goes offline and comes back whole.
SelectFiltered replace Molecule Tripeptide
Offline
.count Atom
ShowMixedObjects all
.count Molecule
.count Chain
.count Atom
.count Bond
# Deleting a selection of loaded and offline objects at once.
SelectFiltered replace Molecule Water
Offline
SelectFiltered replace Molecule Tripeptide
SelectOfflineObjects true
DeleteMixedObjects
.count Molecule
# Bad input: missing or malformed words, and an object that is gone.
SetParent $chain
SetParent 0 0
ShowMixedObjects sometimes
SelectOfflineObjects maybe
Offline 12 34
SetParent $chain $e
