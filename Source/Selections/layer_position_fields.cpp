/*
 * Joins the rectangles of the selected layers and shows the result in the layer tools' info
 * fields. A walk over the selection calls gather_one for each layer, which adds to sums held in
 * g_gathering; gather_selected_layer_rects resets them, runs the walk and hands the results out.
 */
#include "Selections/layer_position_fields.h"

#include "Base/current_document.h"
#include "Controls/tool_info_fields.h"
#include "DocumentWindows/view_transform.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/Daubery/zizuduv_ore.h"

namespace {

constexpr int8_t kFloatingTransformCopy = 2;

Rect grown(Rect r, int16_t by) {
    r.top = static_cast<int16_t>(r.top - by);
    r.left = static_cast<int16_t>(r.left - by);
    r.bottom = static_cast<int16_t>(r.bottom + by);
    r.right = static_cast<int16_t>(r.right + by);
    return r;
}

// The selected-layer visitor takes no context: the walk in progress keeps its sums here.
struct gathering {
    canvas* doc = nullptr;
    bool met = false;
    Rect bounds{}, window{};
};
// Serves one walk at a time: a gather started inside another would overwrite its sums.
gathering g_gathering;

Rect layer_bounds_with_wet_area(const picture* layer) {
    Rect r = layer->bounds;
    if (layer->kind == picture_kind_pixel && layer->wet_paint != nullptr) {
        const Rect wet = layer->wet_paint->GetWetRect();
        // An empty wet rectangle is left out so that its edges cannot stretch the layer's bounds.
        if (!rect_is_empty(wet)) r = rect_union_of_edges(r, wet);
    }
    return r;
}

Rect window_update_rect(const canvas* c, const picture* layer) {
    Rect r = map_picture_rect_to_window(c, layer->bounds);
    // Only pixel layers carry the picture fields; groups and vector layers are shorter records.
    const bool transform_copy =
        layer->kind == picture_kind_pixel && layer->transform_mode == kFloatingTransformCopy;
    const bool drawn_beyond_bounds = layer->kind == picture_kind_group || layer->kind == picture_kind_shape ||
                                     layer->kind == picture_kind_plugin || transform_copy;
    // The two margins add up: a group spanning 100 to 200 in the window becomes 94 to 206, a plain
    // pixel layer 98 to 202.
    if (drawn_beyond_bounds) r = grown(r, 4);
    return grown(r, 2);
}

void gather_one(picture* layer) {
    gathering& g = g_gathering;
    const Rect bounds = layer_bounds_with_wet_area(layer);
    const Rect window = window_update_rect(g.doc, layer);
    // The first layer replaces the zeroed rectangles; joining with them would pull the result
    // towards (0, 0).
    if (!g.met) {
        g.bounds = bounds;
        g.window = window;
        g.met = true;
        return;
    }
    g.bounds = rect_union_of_edges(g.bounds, bounds);
    g.window = rect_union_of_edges(g.window, window);
}

} // namespace

// Either output may be null, and neither is written when the result is false.
bool gather_selected_layer_rects(canvas* c, Rect* bounds, Rect* window) {
    if (c == nullptr) return false;
    g_gathering = gathering{c};
    for_each_selected_layer_in(c, gather_one, false);
    // Copied out and cleared before the early return, so the global keeps no canvas pointer after
    // the walk.
    const gathering g = g_gathering;
    g_gathering = gathering{};
    if (!g.met) return false;
    if (bounds) *bounds = g.bounds;
    if (window) *window = g.window;
    return true;
}

void update_layer_position_fields(bool redraw) {
    canvas* c = current_canvas;
    Rect bounds{0, 0, 0, 0};
    // Without a document, a current layer or a selected layer, the fields receive zeros.
    if (c == nullptr || c->current_layer == nullptr || !gather_selected_layer_rects(c, &bounds, nullptr))
        bounds = Rect{0, 0, 0, 0};
    update_info_for_layer_tools(info_point_word(Point{bounds.top, bounds.left}),
                                info_point_word(Point{bounds.bottom, bounds.right}), redraw);
}
