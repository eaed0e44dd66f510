# 3D labels and screen annotations through vhost: the point comes off the front of the text,
# the rest is the label; each new annotation becomes the only selected object.
Annotation3d 1 2 3 First label
Annotation3d 0.5 -1 2.25
Annotation3d Text without a point
.count Annotation3d
Annotation 10 20 0 Screen note
.count Annotation3d
.count ScreenAnnotation
.list Annotation3d
.list ScreenAnnotation
