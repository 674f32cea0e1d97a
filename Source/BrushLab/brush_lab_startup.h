#pragma once
// Start-up of the brush lab: its link to the brush code, and its previews.

// Links the lab to the brush code: the variant changed, the library's categories changed.
void init_brush_lab_palette();
void init_brush_lab_previews();
