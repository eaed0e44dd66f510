# Atom display styles through vhost: the road of a ball-and-stick request, bond-order twins,
# sizes, colour schemes, and texts that match nothing.

# Nothing to style yet.
DisplayStyleAtom BallandStick

.fixture water
.fixture ethanol
DisplayStyleAtom BallandStick
.list Atom 3

# The single-bond twin hides bond orders; an out-of-range size is passed over.
DisplayStyleAtom StickSingle StickSize 1.5
.list Atom 1
DisplayStyleAtom Stick
.list Atom 1

# Colour schemes add the colour bit to the hint: one colour per molecule, then by element.
DisplayStyleAtom ColorScheme Molecule
.list Atom 4
DisplayStyleAtom ColorScheme Element
.list Atom 1

# A word that matches nothing gives a command that changes nothing.
DisplayStyleAtom Wireframe
.list Atom 1
.count Atom
