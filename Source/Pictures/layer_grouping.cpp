#include "Pictures/layer_grouping.h"

#include <algorithm>
#include <vector>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Controls/alerts.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_list_walk.h"
#include "Pictures/layer_names.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_selection.h"
#include "Pictures/layer_tree.h"
#include "Pictures/thumbnails.h"
#include "Scripts/script_session.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

constexpr int16_t kGroupNameList = 1;
constexpr int16_t kGroupNameItem = 248;

undo_record* open_record_of(canvas* c) {
    if (c->undo_list.next == nullptr || list_is_empty(&c->undo_list)) return nullptr;
    return reinterpret_cast<undo_record*>(c->undo_list.next);
}

list_node* node_of(picture* l) {
    return as_node(static_cast<layer_header*>(l));
}

// Levels of child lists below the layer (0 for a layer without children).
int16_t subtree_height(picture* layer) {
    list_node* kids = layer_children(layer);
    if (kids == nullptr || kids->next == nullptr || list_is_empty(kids)) return 0;
    int16_t most = 0;
    for (list_node* n = kids->next; n != kids; n = n->next)
        most = std::max(most, subtree_height(as_picture(as_layer(n))));
    return static_cast<int16_t>(most + 1);
}

// The list level of a layer: 0 for the document's own list.
int16_t layer_level(canvas* c, picture* layer) {
    int16_t level = 0;
    for (picture* p = find_layer_parent(c, layer); p != nullptr && p != c; p = find_layer_parent(c, p))
        if (++level > kLayerWalkLevels) break;
    return level;
}

struct depth_check {
    canvas* c;
    int16_t group_level; // -1 until the first selected layer is met
    int16_t deepest;     // the largest subtree height among the selected layers
};

int16_t check_selected(picture*, picture* layer, int16_t, int16_t, void* arg) {
    if (!layer->selected) return 1;
    auto* d = static_cast<depth_check*>(arg);
    if (d->group_level < 0) d->group_level = layer_level(d->c, layer);
    d->deepest = std::max(d->deepest, subtree_height(layer));
    return 1;
}

// The new group takes the level of the top-most selected layer and every moved layer goes one level below
// it: a layer the walk could then not reach would drop out of compositing, so such a grouping is refused.
bool grouping_fits_walk(canvas* c) {
    depth_check d{c, -1, 0};
    reset_layer_walk();
    walk_layer_list(c, check_selected, 1, &d);
    reset_layer_walk();
    return d.group_level < 0 || d.group_level + 1 + d.deepest < kLayerWalkLevels;
}

} // namespace

bool group_selected_layers() {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    Rect area;
    int16_t count = 0;
    picture* first = nullptr;
    if (!get_selected_layers_bounds(&area, &count, &first) || count < 1) return false;
    if (!grouping_fits_walk(c)) return false;
    picture* group = new_layer_group();
    if (group == nullptr) return false;
    group->selected = 1;
    Str255 base{};
    get_indexed_pstring(base, kGroupNameList, kGroupNameItem);
    make_layer_name(c, base, group->name);

    undo_record* r =
        begin_undo_record(c, undo_kind_grouped, kLayerGroupCommand, false) ? open_record_of(c) : nullptr;
    invalidate_canvas_rect(c, &area);
    Rect moved_area{};
    list_node* before = move_selected_layers_into_group(group, &moved_area, r);
    if (before == nullptr) {
        // Nothing could be moved: the tree is as it was and the empty group is of no use.
        dispose_layer(group);
        return false;
    }
    list_insert_after(before->prev, node_of(group));
    if (r != nullptr) {
        r->layer = group;
        r->area = c->op_rect;
        r->option_a = 1;
        r->option_b = 1;
    }
    compute_group_bounds(group);
    c->current_preserve_transparency = 0;
    c->current_pick_up_color = 0;
    set_current_layer(c, group);
    invalidate_canvas_rect(c, &group->bounds);
    update_layers_palette();
    update_last_effect_items();
    return true;
}

void ungroup_layer(picture* layer) {
    canvas* c = current_canvas;
    if (c == nullptr || layer == nullptr || layer->kind != picture_kind_group) return;
    list_node* kids = layer_children(layer);
    // Every note is made before anything moves, so that a refused allocation leaves the tree whole
    // rather than stranding the remaining children in a group that has left it.
    std::vector<layer_move*> notes;
    for (list_node* n = kids->next; n != kids; n = n->next) {
        auto* note = reinterpret_cast<layer_move*>(alloc_ptr_clear(sizeof(layer_move)));
        if (note == nullptr) {
            for (layer_move* m : notes)
                free_ptr(reinterpret_cast<Ptr>(m));
            report_error(message_out_of_memory);
            return;
        }
        note->layer = as_picture(as_layer(n));
        note->anchor = as_picture(as_layer(n->prev));
        notes.push_back(note);
    }
    Rect area;
    get_layer_bounds(layer, &area);
    invalidate_canvas_rect(c, &area);
    list_node* self = node_of(layer);
    list_node* at = self->prev;
    undo_record* r =
        begin_undo_record(c, undo_kind_ungrouped, kLayerGroupCommand, false) ? open_record_of(c) : nullptr;
    if (r != nullptr) {
        r->layer = layer;
        r->other_layer = as_picture(as_layer(at));
        r->area = c->op_rect;
        r->option_a = 0;
        r->option_b = 1;
        if (r->layer_moves.next == nullptr) list_init(&r->layer_moves);
    }
    list_remove(self);
    for (layer_move* note : notes) {
        picture* moved = note->layer;
        list_node* child = node_of(moved);
        list_remove(child);
        list_insert_after(at, child);
        at = child;
        if (r != nullptr)
            list_insert_after(r->layer_moves.prev, reinterpret_cast<list_node*>(note));
        else
            free_ptr(reinterpret_cast<Ptr>(note));
        Rect bounds;
        get_layer_bounds(moved, &bounds);
        set_current_layer(c, moved);
        invalidate_canvas_rect(c, &bounds);
    }
    // An empty group made no child current: the group itself must not stay current once it has left
    // the tree.
    if (c->current_layer == layer) set_current_layer(c, nullptr);
    // Without a step nothing holds the emptied group.
    if (r == nullptr) dispose_layer(layer);
    mark_thumbnails_dirty(c, true);
}

void ungroup_selected_layers() {
    canvas* c = current_canvas;
    if (c == nullptr || c->current_layer == nullptr) return;
    const bool was_suspended = suspend_recording();
    for_each_selected_layer_in(c, ungroup_layer, false);
    set_recording_suspended(was_suspended);
    update_layers_palette();
    update_last_effect_items();
}
