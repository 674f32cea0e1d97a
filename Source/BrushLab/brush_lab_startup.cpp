// Least forms: the brush lab is made when first opened.
#include "BrushLab/brush_lab_startup.h"

void init_brush_lab_palette() {}
void init_brush_lab_previews() {}
