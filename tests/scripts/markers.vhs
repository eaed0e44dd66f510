# Templates, markers and fusing through vhost: an octahedral iron template, a chlorine grown on
# methane turned into a tail marker and back into bromine.
CreateMetalTemplate Fe "6-Oh Octahedral"
.list Molecule
.count RGroup
CreateMetalTemplate Fe "6-oh octahedral"
CreateAtom C 0 0 10
.let c = selected Atom
SproutAtom $c Cl
.count Atom
AddMarker tail
.count Tail
SelectFiltered replace Tail
ChangeElement Br
.count Tail
.count Atom
# Nothing fusable is selected.
Fuse

