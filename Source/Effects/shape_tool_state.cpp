/*
 * Answers questions about the selected layers by walking them with callbacks that leave their
 * result in file-level variables. Each query resets its variable before the walk and reads it
 * afterwards. Without a current document neither query walks at all.
 */
#include "Effects/shape_tool_state.h"

#include "Base/current_document.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Shapes/shape_layer.h"

namespace {

// The visits below take plain procedures: what they gather lives here, one walk at a time.
struct selected_bounds_accumulator {
    Rect rect;
    bool first;
};
selected_bounds_accumulator g_selected_bounds{};
bool g_shape_selected = false;

void add_selected_layer_bounds(picture* layer) {
    Rect r = layer->bounds;
    if (layer->kind == picture_kind_shape) {
        // The outline is 16.16: a top of 2.5 becomes 2 and a bottom of 2.5 becomes 3. The sum is
        // made in 64 bits so that adding 0xFFFF cannot overflow near the largest coordinate.
        const LongRect& p = as_shape(static_cast<layer_header*>(layer))->outline_bounds;
        r = Rect{int16_t(p.top >> 16), int16_t(p.left >> 16), int16_t((int64_t(p.bottom) + 0xFFFF) >> 16),
                 int16_t((int64_t(p.right) + 0xFFFF) >> 16)};
    }
    g_selected_bounds.rect = g_selected_bounds.first ? r : rect_union_of_edges(g_selected_bounds.rect, r);
    g_selected_bounds.first = false;
}

void note_shape_layer(picture* layer) {
    if (layer->kind == picture_kind_shape && (layer->flags & 0x1) == 0) g_shape_selected = true;
}

// The walk enters only open groups: a selected closed group is looked into here.
void note_selected_shape(picture* layer) {
    if (layer->kind == picture_kind_group)
        for_each_layer_in(layer, note_shape_layer, false);
    else
        note_shape_layer(layer);
}

} // namespace

Rect* selected_layers_bounds(Rect* out) {
    g_selected_bounds.first = true;
    if (current_canvas != nullptr)
        for_each_selected_layer_in(current_canvas, add_selected_layer_bounds, false);
    // If first is still true, no layer was visited and the rectangle may be left from an earlier
    // call, so it is not copied.
    if (!g_selected_bounds.first && out != nullptr) *out = g_selected_bounds.rect;
    return out;
}

bool any_selected_shape() {
    canvas* c = current_canvas;
    if (c == nullptr || c->current_layer == nullptr) return false;
    g_shape_selected = false;
    for_each_selected_layer_in(c, note_selected_shape, false);
    return g_shape_selected;
}
