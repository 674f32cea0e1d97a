/*
 * Answers yes-or-no questions about a group's subtree through one depth-first walk that stops at
 * the first match, each query supplying only its predicate.
 */
#include "EditOps/group_queries.h"

namespace {

// Calls fn for every layer under owner, groups included, until it returns true.
template <typename Fn> bool any_below(layer_header* owner, Fn fn) {
    list_node* head = layer_children(owner);
    // The list is circular: its head carries no layer, so the walk starts after it and ends on
    // meeting it again.
    if (head == nullptr || head->next == nullptr) return false;
    for (list_node* n = head->next; n != head; n = n->next) {
        layer_header* l = as_layer(n);
        if (fn(l) || any_below(l, fn)) return true;
    }
    return false;
}

} // namespace

bool group_has_shape_layer(picture* group) {
    return any_below(group, [](layer_header* l) { return l->kind == picture_kind_shape; });
}

bool group_has_pixel_layer(picture* group) {
    return any_below(group, [](layer_header* l) { return is_pixel_layer_kind(l->kind); });
}

bool group_has_plugin_layer(picture* group) {
    return any_below(group, [](layer_header* l) { return l->kind == picture_kind_plugin; });
}

bool group_has_locked_layer(picture* group) {
    return any_below(group, [](layer_header* l) { return (l->flags & layer_flag_locked) != 0; });
}

bool group_holds_only(picture* group, bool (*test)(int16_t kind)) {
    // Searches for a counterexample: nested groups are exempt from the test themselves, but their
    // contents are still searched.
    return !any_below(group,
                      [test](layer_header* l) { return l->kind != picture_kind_group && !test(l->kind); });
}
