/*
 * Visits the plain paths of the current canvas that count as selected, and sets or looks for marks
 * in the same lists. Selection passes down the recursion as take_all, and groups themselves are
 * never handed to the visitor.
 */
#include "Selections/path_walks.h"

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Selections/selection_state.h"
#include "Pictures/picture.h"
#include "Selections/frisket.h"
#include "Selections/path_outline.h"

namespace {

bool is_marked(const frisket* path) {
    return (path->flags & frisket_marked) != 0;
}

bool has_list(const list_node* head) {
    return head != nullptr && head->next != nullptr && head->next != head;
}

// A group with separate_members ignores its own mark and take_all, and its members are judged by
// their own marks; any other group that is taken has its members taken whole. So an unmarked path
// in a marked group of that second kind is visited. The visitor may unlink the path it is given
// but not the entry before it, which is already held.
void walk(list_node* head, bool take_all, frisket_visitor visitor, void* context) {
    if (!has_list(head)) return;
    // From the last entry to the first; the previous entry is taken before the visit, which may unlink.
    for (list_node* n = head->prev; n != head;) {
        list_node* before = n->prev;
        auto* path = reinterpret_cast<frisket*>(n);
        if (path->group) {
            if (path->separate_members)
                walk(&path->holes, false, visitor, context);
            else if (take_all || is_marked(path))
                walk(&path->holes, true, visitor, context);
        } else if (take_all || is_marked(path)) {
            visitor(path, context);
        }
        n = before;
    }
}

bool any_marked(const list_node* head) {
    if (!has_list(head)) return false;
    for (const list_node* n = head->next; n != head; n = n->next) {
        const auto* path = reinterpret_cast<const frisket*>(n);
        if (is_marked(path)) return true;
        if (path->group && any_marked(&path->holes)) return true;
    }
    return false;
}

} // namespace

void for_each_frisket(frisket_visitor visitor, void* context) {
    canvas* c = current_canvas;
    if (c == nullptr || visitor == nullptr) return;
    walk(&c->friskets, false, visitor, context);
}

bool canvas_has_marked_paths(const canvas* c) {
    return c != nullptr && any_marked(&c->friskets);
}

void mark_all_paths() {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    if (has_list(&c->friskets)) {
        // Only top-level entries are marked; members of groups keep the marks they had.
        for (list_node* n = c->friskets.next; n != &c->friskets; n = n->next)
            reinterpret_cast<frisket*>(n)->flags |= frisket_marked;
    }
    reset_selection_drawing_mode_if_none(true);
    update_last_effect_items();
}
