# The support file (item 17 of the contents manager): gradients, looks, strokes, lighting and other
# support resources are added here by the subsystems that own them.
file type 'rsrc' creator 'RUVI'
