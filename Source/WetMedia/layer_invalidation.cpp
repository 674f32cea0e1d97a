#include "WetMedia/layer_invalidation.h"

#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"

// Plug-in layers do not widen their update areas yet, so the area goes to the canvas as it is; the canvas
// adds its own margin.
void invalidate_canvas_rect_for_layer(canvas* doc, picture* layer, const Rect* rect, bool whole_layer, bool) {
    if (!doc) return;
    if (rect && !whole_layer) {
        invalidate_canvas_rect(doc, rect);
        return;
    }
    if (layer) {
        invalidate_canvas_rect(doc, &layer->bounds);
        return;
    }
    invalidate_canvas_rect(doc, nullptr);
}
