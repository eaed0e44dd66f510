# Every shape and text of the 2D page through vhost, with page layouts and the grid step.
.fixture page
.fixture water
SproutEllipse 0 0 4 2 1
SproutRectangle -1 -1 3 5 0.5
SproutLine 0 0 3 4 2
SproutPolyline 1 0 0 1 1 2 0
SproutTextBox 10 20 12 Hello page
SproutTextString 1 2 A free text
.list TextBoxAnnotation
.list TextStringAnnotation
.list Annotation2d

# A callout on the oxygen, in a face the page lacks (drawn in Arial) and sticky.
.let oxygen = "Water/O"
SproutTextCallout $oxygen 5 5 8 Face "No Such Face" Points 14 Sticky the oxygen
.list TextCalloutAnnotation
.count Annotation2d
SelectFiltered replace Atom O
Delete
.list TextCalloutAnnotation
# Its target gone: the run succeeds and makes nothing.
SproutTextCallout $oxygen 5 5 8 gone
.count TextCalloutAnnotation

# Bad input: null factories, texts the page refuses (made nothing).
SproutTextBox 10 20 0 zero size
SproutTextBox 10 20 word text
SproutTextBox 10 20 12
SproutTextString 1 2
SproutTextCallout 0x0 5 5 8 nowhere
SproutTextCallout $oxygen 5 5 8
.count TextBoxAnnotation

EditTextBox
EditTextString
EditTextBox extra
AddPageLayout "Shapes" Annotation2d "label" "Visible"
AddPageLayout "Shapes" NoSuchClass
SetGrid 0.5 On
SetGrid 0.5 maybe
