/*
 * Finds a neighbour of the current layer by following its link in the parent's ring of children.
 */
#include "Pictures/layer_steps.h"

#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"

namespace {

picture* sibling_of_current(canvas* c, bool after) {
    if (!c || !c->current_layer) return nullptr;
    picture* layer = c->current_layer;
    picture* parent = find_layer_parent(c, layer);
    if (!parent) return nullptr;
    const list_node* head = &parent->children;
    layer_header* next = after ? layer->next : layer->prev;
    // The ring closes on the parent's head, which is no layer, so arriving there means the end.
    if (!next || reinterpret_cast<const list_node*>(next) == head) return nullptr;
    return static_cast<picture*>(next);
}

} // namespace

picture* layer_after_current(canvas* c) {
    return sibling_of_current(c, true);
}

picture* layer_before_current(canvas* c) {
    return sibling_of_current(c, false);
}
