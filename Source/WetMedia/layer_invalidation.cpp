/*
 * Settles on a document and an area, passes both to the plug-in layers' update collection, then
 * marks the area for redraw if asked. Without a document nothing happens.
 */
#include "WetMedia/layer_invalidation.h"

#include <algorithm>

#include "Base/current_document.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "PlugIns/plugin_layer_updates.h"

namespace {
// A layer mask's soft edge reaches past the layer's area.
constexpr int16_t kLayerMaskMargin = 50;
} // namespace

void invalidate_canvas_rect_for_layer(canvas* doc, picture* layer, const Rect* rect, bool invalidate,
                                      bool include_layer) {
    if (doc == nullptr) doc = current_canvas;
    if (doc == nullptr) return;
    Rect area = rect != nullptr    ? *rect
                : layer != nullptr ? layer->bounds
                                   : Rect{0, 0, doc->height, doc->width};
    // Runs even when invalidate is false, so the plug-in layers are still asked when nothing is to
    // be redrawn.
    collect_plugin_update_rects(doc, layer, area, include_layer);
    if (!invalidate) return;
    if (layer != nullptr && layer->layer_mask != nullptr) {
        // The sums are made in 32 bits and clamped before narrowing: a bottom of 32760 gives
        // 32810, stored as 32767 rather than wrapping negative.
        area.top = static_cast<int16_t>(std::max<int32_t>(-32767, area.top - kLayerMaskMargin));
        area.left = static_cast<int16_t>(std::max<int32_t>(-32767, area.left - kLayerMaskMargin));
        area.bottom = static_cast<int16_t>(std::min<int32_t>(32767, area.bottom + kLayerMaskMargin));
        area.right = static_cast<int16_t>(std::min<int32_t>(32767, area.right + kLayerMaskMargin));
    }
    invalidate_canvas_rect(doc, &area);
}
