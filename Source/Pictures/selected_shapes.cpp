/*
 * Collects shape layers through callbacks handed to the layer walks. Those callbacks receive only
 * a layer, so they leave their results in two file-level pointers, g_found for the whole selection
 * and g_first for a single lookup. Each public function sets its pointer before walking and puts
 * the previous value back afterwards, which keeps nested use working but ties the code to one
 * thread at a time.
 */
#include "Pictures/selected_shapes.h"

#include <algorithm>
#include <vector>

#include "Base/current_document.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Shapes/shape_layer.h"

namespace {

// Null except while for_each_selected_shape is walking; add_shape then does nothing.
std::vector<shape_layer*>* g_found = nullptr;

void add_shape(picture* layer) {
    if (g_found == nullptr || layer == nullptr || layer->kind != picture_kind_shape) return;
    shape_layer* shape = as_shape(static_cast<layer_header*>(layer));
    // A selected shape inside a selected open group is met by both walks; the search drops the
    // second meeting and keeps first-met order.
    if (std::find(g_found->begin(), g_found->end(), shape) == g_found->end()) g_found->push_back(shape);
}

void add_shapes_inside(picture* group) {
    for_each_layer_in(group, add_shape, false);
}

// The selected-layer walk passes shapes and closed groups; a closed group stands for all it holds.
void add_reached(picture* layer) {
    if (layer == nullptr) return;
    if (layer->kind == picture_kind_group) {
        add_shapes_inside(layer);
    } else {
        add_shape(layer);
    }
}

// The walk enters open groups without passing them, so a selected open group is looked for apart.
void add_selected_open_group(picture* layer) {
    if (layer != nullptr && layer->kind == picture_kind_group && layer->group_open && layer->selected)
        add_shapes_inside(layer);
}

shape_layer* g_first = nullptr;

void note_first(picture* layer) {
    if (g_first == nullptr && layer != nullptr && layer->kind == picture_kind_shape)
        g_first = as_shape(static_cast<layer_header*>(layer));
}

} // namespace

int32_t for_each_selected_shape(void (*fn)(shape_layer* shape, void* data), void* data) {
    canvas* c = current_canvas;
    if (c == nullptr || fn == nullptr) return 0;
    std::vector<shape_layer*> found;
    std::vector<shape_layer*>* outer = g_found;
    g_found = &found;
    for_each_selected_layer_in(c, add_reached, false);
    for_each_layer_in(c, add_selected_open_group, true);
    // Restored before the callbacks run, so fn may itself call for_each_selected_shape.
    g_found = outer;
    for (shape_layer* shape : found) fn(shape, data);
    return static_cast<int32_t>(found.size());
}

shape_layer* first_shape_of(picture* layer) {
    if (layer == nullptr) return nullptr;
    if (layer->kind == picture_kind_shape) return as_shape(static_cast<layer_header*>(layer));
    if (layer->kind != picture_kind_group) return nullptr;
    shape_layer* outer = g_first;
    // note_first writes only into a null pointer, so an outer result left here would be returned
    // as this group's shape.
    g_first = nullptr;
    for_each_layer_in(layer, note_first, false);
    shape_layer* first = g_first;
    g_first = outer;
    return first;
}
