#pragma once
// Loading every brush control's shown value from the current variant when the variant is replaced as a
// whole, and telling the brush engine; the callers redraw the widgets.
void sync_brush_controls();
