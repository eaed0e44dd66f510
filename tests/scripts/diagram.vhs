# A 2D diagram of benzene from RDKit's depiction; the diagram styles have no text form.
.fixture benzene
.fixture diagram
.list TwoDView
.list ProxyAtom 2
.count ProxyAtom
.count ProxyBond
DisplayStyle2dAtom Ball
DisplayStyle2dInteraction
DisplayStyle2dPiBond
DisplayStyle2dResidue
DisplayStyle2dView

# Fitting the view to one selected diagram atom moves the whole drawing to put it at the origin.
SelectFiltered replace ProxyAtom C1
FitView
.list ProxyAtom 2
