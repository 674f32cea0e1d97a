#include "Pictures/layer_state.h"

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Palettes/layer_command_recorders.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_list_walk.h"
#include "Pictures/layer_thumb_list.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Selections/selection_state.h"

namespace {

// Clears the selected byte of every layer under owner, entering pixel layers that hold children and
// groups (only open ones with open_only); true when a byte was set.
bool clear_marks_below(picture* owner, bool open_only) {
    list_node* children = layer_children(owner);
    if (children == nullptr || children->next == nullptr) return false;
    bool changed = false;
    for (list_node* n = children->next; n != children; n = n->next) {
        picture* layer = as_picture(as_layer(n));
        if (layer->selected) changed = true;
        layer->selected = 0;
        const bool enter = layer->kind == picture_kind_group ? (!open_only || layer->group_open)
                                                             : layer->kind == picture_kind_pixel;
        if (enter && clear_marks_below(layer, open_only)) changed = true;
    }
    return changed;
}

} // namespace

picture* parent_group_of(picture* layer) {
    canvas* c = current_canvas;
    picture* parent = find_layer_parent(c, layer);
    if (parent == nullptr || parent == c || parent->kind != picture_kind_group) return nullptr;
    return parent;
}

void refresh_layer_state(picture* layer) {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    set_current_layer(c, layer);
    // The controls follow the layer made current (a layer brought back by undo gets them usable again),
    // and the list with them.
    update_layer_controls(true);
    update_last_effect_items();
}

void reselect_current_layer() {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    Rect area;
    int16_t count = 0;
    picture* first = nullptr;
    set_current_layer(c, get_selected_layers_bounds(&area, &count, &first) ? first : nullptr);
    if (c->current_layer != nullptr) scroll_layer_list_to_current();
    update_layer_controls(true);
    update_last_effect_items();
}

void clear_layer_selection_marks() {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    if (c->current_layer != nullptr) deselect_layers(c, 0);
    if (clear_marks_below(c, true)) {
        update_layers_palette();
        update_last_effect_items();
    }
}

void clear_selected_bytes(picture* owner) {
    clear_marks_below(owner, false);
}
