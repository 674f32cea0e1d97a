/*
 * Answers two questions about the layer tree of the current canvas from links, kinds and flags
 * alone, changing nothing. Both answers are false without a canvas.
 */
#include "Pictures/layer_state_queries.h"

#include "Base/current_document.h"
#include "Pictures/picture.h"

namespace {

bool list_empty(const list_node& head) {
    // A next link that is null counts as empty, as does a ring closed on its own head.
    return head.next == nullptr || head.next == &head;
}

bool tree_unlocked(list_node* head) {
    // Leaves end the recursion here.
    if (!head || list_empty(*head)) return true;
    for (list_node* n = head->next; n != head; n = n->next) {
        layer_header* layer = as_layer(n);
        if (layer->flags & layer_flag_locked) return false;
        if (!tree_unlocked(layer_children(layer))) return false;
    }
    return true;
}

} // namespace

bool canvas_fully_unlocked() {
    if (!current_canvas) return false;
    return tree_unlocked(&current_canvas->children);
}

bool can_collapse_layer_group() {
    if (!current_canvas || !current_canvas->current_layer) return false;
    picture* layer = current_canvas->current_layer;
    if (layer->kind != picture_kind_group) return false;
    const list_node* children = layer_children(layer);
    return children && !list_empty(*children);
}
