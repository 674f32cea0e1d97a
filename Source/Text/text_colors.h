#pragma once
// The colour of text and of its shadow as the text tool's colour selector shows and sets them, and the
// current colour reaching the current text layer.
#include <cstdint>

// The colour the selector shows: the selected current text layer's shadow colour while the shadow is
// the settings target, its text colour otherwise; false without a selected current text layer (the
// selector then shows the current colour).
bool text_selector_color(uint32_t* color);
// A colour chosen in the selector: with the shadow as the target it is the layer's shadow colour
// (shadow_color_changed); otherwise it becomes the current colour, which the text takes.
void text_selector_color_chosen(uint32_t color);
// The current colour changed (live while it is still being dragged): the selected current text layer takes
// it as its text colour while the text is the target, unless the layer's own mask is the channel being
// edited. One undo step and one recorded change per change, however long the drag.
void text_color_changed(bool live);
// The selected current text layer's shadow colour, while the shadow is the target; one undo step and one
// recorded change.
void shadow_color_changed(uint32_t color);
