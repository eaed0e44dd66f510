# Atom colouring and direct colours through vhost: element colours, a custom colour on carbons,
# a property colour map, and a colour painted on the selection.
.fixture ethanol
ColorAtom Element
.list Atom 3
ColorAtom Custom 255 0 0 Carbons
.list Atom 3
ColorAtom Map "Partial Charge" 2 -1 1
.list Atom 1
ColorAtom Custom 300 0 0
SelectAll
SetColor 0 0 255
.list Atom 1
.count Atom
ColorAtom NoSuchScheme
SetColor #GGGGGG
