#include "Pictures/layer_state.h"

#include "AppShell/current_document.h"
#include "AppShell/menu_choice.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"

namespace {

void clear_marks_below(picture* owner) {
    list_node* children = layer_children(owner);
    if (children == nullptr || children->next == nullptr) return;
    for (list_node* n = children->next; n != children; n = n->next) {
        as_layer(n)->selected = 0;
        clear_marks_below(as_picture(as_layer(n)));
    }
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
    update_layers_palette();
    update_last_effect_items();
}

void clear_layer_selection_marks() {
    if (canvas* c = current_canvas) clear_marks_below(c);
}
