# Visibility, filtered selection, radius selection, display locking and parent selection through
# vhost, on a tripeptide and a water molecule at its first atom.
.fixture tripeptide
.fixture water
# Filtered selection of one residue, then showing only it.
SelectFiltered replace Residue GLY
.count Atom
ShowOnly
.count Atom
.count Molecule
VisibleAll
.count Atom
# Hide (extend) hides the selected residue; Show brings it back.
InVisibleHide
.count Atom
Show
.count Atom
Hide
.count Atom
ShowAll
# Radius selection: within 2.3 A of the glycine atoms, then the bad texts.
SelectByRadius inside 2.3 Atom
.count Atom
SelectByRadius around 5
SelectByRadius -1
SelectByRadius nan
SelectByRadius 5 NoSuchClass
SelectByRadius
# Showing by radius hides the far atom (the serine's OG, 3.3 A away) and keeps the near ones.
ShowByRadius 3 more words
.count Atom
ShowByRadius abc
ShowAll
# Locking the selection: hiding everything leaves the locked atoms shown. Once unlocked, Hide
# All is not suitable: the shown atoms lie in hidden molecules.
LockDisplay
LockDisplay maybe
HideAll
.count Atom
LockDisplayUnlock
HideAll
.count Atom
VisibleShow
VisibleShowOnly
.count Atom
InVisible
.count Atom
InVisibleAll
.count Atom
Visible extend
.count Atom
ShowAll
# Parents of the selection, and filtered visibility.
UnSelectAll
SelectFiltered replace Atom CA
SelectParentConformer
.count Residue
VisibleFiltered hide Atom
.count Atom
VisibleFiltered show Atom N
.count Atom
VisibleFiltered blink Atom
SelectFiltered deselect Residue
.count Residue
SelectFiltered Nothing
SelectFiltered Atom "CA" extra
LockDisplayLock
HideAll
UnSelectAll
SelectParentConformer
