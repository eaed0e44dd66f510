# The 2D shapes through vhost: each shape drawn on the page, degenerate ones not made.
SproutEllipse 0 0 4 2 1
.fixture page
SproutEllipse 0 0 4 2 1
SproutRectangle -1 -1 3 5 0.5
SproutLine 0 0 3 4 2
SproutPolyline 1 0 0 1 1 2 0
.list EllipseAnnotation
.list RectangleAnnotation
.list LineAnnotation
.list PolylineAnnotation

# Degenerate shapes: the command runs, nothing is made. Bad numbers: no command.
SproutEllipse 1 1 1 5 1
SproutPolyline 1 0 0
SproutLine 0 0 nan 1 1
SproutPolyline 1 0 0 1
.count Annotation2d

