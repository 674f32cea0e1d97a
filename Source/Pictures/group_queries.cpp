#include "Pictures/group_queries.h"

namespace {

bool is_group(const picture* layer) {
    return layer != nullptr && layer->kind == picture_kind_group;
}

// Calls fn for every layer that is not a group under owner, at any depth, until it returns true. A pixel
// layer with members of its own is asked itself and then its members, as the layer walks visit it.
template <typename Fn> bool any_below(layer_header* owner, Fn fn) {
    list_node* head = layer_children(owner);
    if (head == nullptr || head->next == nullptr) return false;
    for (list_node* n = head->next; n != head; n = n->next) {
        layer_header* l = as_layer(n);
        if (l->kind != picture_kind_group && fn(l)) return true;
        if (any_below(l, fn)) return true;
    }
    return false;
}

bool has_kind(picture* group, int16_t kind) {
    return is_group(group) && any_below(group, [kind](layer_header* l) { return l->kind == kind; });
}

bool all_of_kind(picture* group, int16_t kind) {
    return is_group(group) && !any_below(group, [kind](layer_header* l) { return l->kind != kind; });
}

} // namespace

bool is_shape_group(picture* layer) {
    return all_of_kind(layer, picture_kind_shape);
}

bool group_all_pixel_layers(picture* group) {
    return all_of_kind(group, picture_kind_pixel);
}

bool group_all_plugin_layers(picture* group) {
    return all_of_kind(group, picture_kind_plugin);
}

bool tree_has_shape_layer(layer_header* owner) {
    return owner != nullptr && any_below(owner, [](layer_header* l) { return l->kind == picture_kind_shape; });
}

bool group_has_shape(picture* group) {
    return is_group(group) && tree_has_shape_layer(group);
}

bool group_has_pixel_layer(picture* group) {
    return has_kind(group, picture_kind_pixel);
}

bool group_has_plugin_layer(picture* group) {
    return has_kind(group, picture_kind_plugin);
}

bool group_has_locked_layer(picture* group) {
    return is_group(group) &&
           any_below(group, [](layer_header* l) { return (l->flags & layer_flag_locked) != 0; });
}
