/*
 * Records what a command does as notes on the steps list of the newest undo record and plays them
 * back. The adders put zero-filled notes at the back of that list; replay_steps walks it from back
 * to front to undo and from front to back to redo, handing each note to apply. Most notes swap
 * their saved values with the layer's or change their type, so the next walk the other way does
 * the opposite. free_undo_steps ends their life, and a note's type at that moment decides whether
 * it owns its layer. Replay relies on strict order: a noted place is right when the later changes
 * have been taken back.
 */
#include "Scripts/undo_sub_steps.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "Base/current_document.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_tree.h"
#include "Pictures/row_writes.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_plugin_steps.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_shape_saves.h"
#include "Scripts/undo_text_steps.h"
#include "Selections/selection_state.h"
#include "Shapes/shape_layer.h"

namespace {

// The open record is the first one after the list head. A null next pointer means a list that was
// never set up, which is checked before list_is_empty gets to follow it. The cast relies on a
// record beginning with its list links.
undo_record* open_step() {
    canvas* c = current_canvas;
    if (c == nullptr || c->undo_list.next == nullptr || list_is_empty(&c->undo_list)) return nullptr;
    return reinterpret_cast<undo_record*>(c->undo_list.next);
}

list_node* node_of(picture* p) {
    return as_node(static_cast<layer_header*>(p));
}

// For the first layer of a list this is the list head itself seen as a picture. Such a result
// serves as an insertion point through node_of; its picture fields must not be read.
picture* predecessor(picture* layer) {
    return as_picture(as_layer(node_of(layer)->prev));
}

// A zero-filled note at the back of the open step's list, or null.
undo_step* add_note(int16_t type, picture* subject) {
    undo_record* r = open_step();
    // A record whose steps list was not made takes no notes, and the adders then go on without
    // one.
    if (r == nullptr || r->steps.next == nullptr) return nullptr;
    auto* s = reinterpret_cast<undo_step*>(alloc_ptr_clear(sizeof(undo_step)));
    if (s == nullptr) return nullptr;
    s->type = type;
    s->subject = subject;
    list_insert_after(r->steps.prev, as_node(s));
    return s;
}

// Depth-first search through nested lists. The head must belong to a list that has been set up,
// since the loop ends on meeting it again; the null test on next keeps child lists without links
// out of the recursion.
bool search_below(list_node* head, picture* layer) {
    for (list_node* n = head->next; n != head; n = n->next) {
        layer_header* child = as_layer(n);
        if (as_picture(child) == layer) return true;
        list_node* below = layer_children(child);
        if (below != nullptr && below->next != nullptr && !list_is_empty(below) && search_below(below, layer))
            return true;
    }
    return false;
}

// Points at the layer's and the note's own slots, so a swap through live and held changes both of
// them in place.
struct held_plane {
    uint8_t saved;
    picture_database* live;
    picture_database* held;
};

// Exchanges the layer's planes, and with a saved size its database size, origin and bounds, with the
// note's; the note then holds the state from before this replay. The canvas area of the tiles exchanged
// is added to grow when given.
void exchange_planes(undo_step* s, undo_record* r, Rect* grow) {
    picture* layer = s->subject;
    held_plane planes[] = {{s->image_saved, &layer->image_plane, &s->image},
                           {s->extra_saved, &layer->extra_plane, &s->extra},
                           {s->plane4_saved, &layer->aux_plane, &s->plane4}};
    if (s->size_saved) {
        // A copy that could not be made would leave the layer without its database, or with a size
        // its database does not have: such a note replays as nothing.
        for (const auto& p : planes)
            if (p.saved && slot_database(*p.held) == nullptr) return;
        // The command gave the layer databases of another size: whole databases change places, each
        // told which picture now holds it.
        for (auto& p : planes) {
            if (!p.saved) continue;
            // The swap moves whole slots, so the owners are set afterwards: what is now in live
            // belongs to the layer and what is now in held to the canvas. The tiles are rebound
            // after that, when the slots have their new owners.
            std::swap(*p.live, *p.held);
            p.live->owner = layer;
            p.held->owner = r->canvas;
            rebind_plane_tiles(*p.live);
            rebind_plane_tiles(*p.held);
        }
        std::swap(s->rows, layer->height);
        std::swap(s->columns, layer->width);
        std::swap(s->content_x, layer->content_h);
        std::swap(s->content_y, layer->content_v);
        std::swap(s->origin_x, layer->origin_h);
        std::swap(s->origin_y, layer->origin_v);
        // After this swap the note has the old bounds and the layer the new ones, so the union
        // below covers both the area left and the area taken.
        std::swap(s->bounds, layer->bounds);
        if (grow != nullptr) *grow = rect_union(*grow, rect_union(s->bounds, layer->bounds));
        // Null here means a direct child of the document or a layer not found in it; then there is
        // no enclosing group to measure again.
        picture* top = find_top_layer_of(r->canvas, layer);
        if (top != nullptr && top->kind == picture_kind_group) compute_group_bounds(top);
        return;
    }
    // Inside out, so it counts as empty until an exchanged tile widens it.
    Rect changed{32767, 32767, -32767, -32767};
    for (auto& p : planes) {
        IPictureDatabase* live = slot_database(*p.live);
        IPictureDatabase* held = slot_database(*p.held);
        // Here the sizes agree and tiles change places inside the databases that both sides keep.
        // A plane without a database on either side is passed over by itself, while the others are
        // still exchanged.
        if (p.saved && live != nullptr && held != nullptr) live->SwapTileArrays(held, false, changed);
    }
    if (grow != nullptr && !rect_is_empty(changed))
        *grow = rect_union(*grow, rect_offset(changed, layer->origin_h, layer->origin_v));
}

// A command's step of plane notes, with plug-in notes or not, changes only the exchanged tiles: the area
// redrawn is theirs. Any other note keeps the whole document's.
bool only_plane_notes(undo_record* r) {
    if (r->kind != undo_kind_command_steps && r->kind != undo_kind_command_steps_undone) return false;
    if (r->shape_points.next != nullptr && !list_is_empty(&r->shape_points)) return false;
    bool planes = false;
    // Expects a steps list that has been set up; replay_steps tests that before it asks.
    for (list_node* n = r->steps.next; n != &r->steps; n = n->next) {
        const int16_t type = reinterpret_cast<undo_step*>(n)->type;
        if (type != step_layer_planes && type != step_plugin_layer) return false;
        planes = planes || type == step_layer_planes;
    }
    // An empty list, or one with plug-in notes alone, gives false.
    return planes;
}

void copy_transform_state(const picture* layer, undo_step* s) {
    std::copy(std::begin(layer->transform), std::end(layer->transform), std::begin(s->transform));
    s->transform_byte = layer->retain_mask;
    s->transform_pad = 0;
    s->transform_marker = layer->transform_marker;
    s->interpolation = layer->interpolation;
}

// Null until set_transform_rerender_proc is called; until then a transform replay exchanges the
// values without drawing the layer again.
transform_rerender_proc rerender_transformed = nullptr;

void exchange_transform_state(picture* layer, undo_step* s) {
    for (int i = 0; i < 12; ++i)
        std::swap(layer->transform[i], s->transform[i]);
    std::swap(layer->retain_mask, s->transform_byte);
    std::swap(layer->transform_marker, s->transform_marker);
    std::swap(layer->interpolation, s->interpolation);
    // Called after all the swaps, so the renderer finds the restored transform in the layer.
    if (rerender_transformed != nullptr) rerender_transformed(layer);
}

// A shape put into or taken out of a compound shape's child paths changes what the shapes holding it
// draw: their renditions go, at the place it leaves and at the place it comes to.
void shape_placed_or_taken(picture* layer) {
    if (layer->kind == picture_kind_shape) drop_shape_renditions(as_shape(static_cast<layer_header*>(layer)));
}

// Applies one note and leaves it ready for the opposite direction. The offset notes stay as they
// are and take their sign from the direction; the structural notes change type or position; the
// others mostly swap values. An unknown type is ignored.
void apply(undo_step* s, undo_record* r, replay_direction direction, Rect* grow) {
    picture* layer = s->subject;
    switch (s->type) {
    case step_layer_added:
        // The place must be read while the layer is still linked, and the renditions dropped while
        // its parents can still be reached; unlinking comes last.
        s->position = predecessor(layer);
        shape_placed_or_taken(layer);
        list_remove(node_of(layer));
        s->type = step_layer_removed;
        break;
    case step_layer_removed:
        // The reverse order of taking out: the layer has to be linked before the shapes that now
        // hold it can be found.
        list_insert_after(node_of(s->position), node_of(layer));
        shape_placed_or_taken(layer);
        s->position = nullptr;
        s->type = step_layer_added;
        break;
    case step_layer_moved: {
        // The present place is kept before the links change. Example: C of A, B, C was moved to
        // the front, so the note holds B. Undo puts C after B again and leaves the list head in
        // the note, and redo puts C after that head, at the front.
        picture* before = predecessor(layer);
        shape_placed_or_taken(layer);
        list_remove(node_of(layer));
        list_insert_after(node_of(s->position), node_of(layer));
        shape_placed_or_taken(layer);
        s->position = before;
        break;
    }
    case step_layer_offset: {
        const int16_t sign = direction == replay_direction::backward ? -1 : 1;
        // move_layer_by takes no offset, so the shared delta is filled first. A noted dh of 5
        // gives -5 on undo and 5 on redo.
        layer_move_delta[0] = static_cast<int16_t>(sign * s->dh);
        layer_move_delta[1] = static_cast<int16_t>(sign * s->dv);
        move_layer_by(layer);
        break;
    }
    case step_shape_offset: {
        const bool backward = direction == replay_direction::backward;
        // Negated as unsigned so that the most negative offset does not overflow.
        auto signed_by = [backward](int32_t v) {
            return backward ? static_cast<int32_t>(0u - static_cast<uint32_t>(v)) : v;
        };
        offset_shape(as_shape(static_cast<layer_header*>(layer)),
                     FixedPoint{signed_by(s->shape_dh), signed_by(s->shape_dv)});
        break;
    }
    case step_transform_state:
        exchange_transform_state(layer, s);
        break;
    case step_group_bounds:
        // The note holds no bounds; they are worked out from the group's children as they stand at
        // this point of the replay.
        compute_group_bounds(layer);
        break;
    case step_layer_planes:
        exchange_planes(s, r, grow);
        break;
    case step_plugin_layer:
        replay_plugin_layer_step(s, direction);
        break;
    case step_layer_opacity:
        std::swap(layer->opacity, s->opacity);
        break;
    case step_text_typed:
    case step_text_deleted:
    case step_text_attributes:
    case step_text_content:
        apply_text_step(s);
        break;
    default:
        break;
    }
}

} // namespace

// The layer must be in its list by the time of the first undo, which reads its place there. keep
// matters when the note is freed: if it is the layer itself, free_undo_steps does not dispose of
// the layer.
void undo_note_layer_added(picture* layer, picture* keep) {
    if (undo_step* s = add_note(step_layer_added, layer)) s->keep = keep;
}

void undo_note_layer_removed(picture* layer, picture* keep) {
    if (undo_step* s = add_note(step_layer_removed, layer)) {
        s->keep = keep;
        // Read before the unlinking below, which happens whether or not a note could be made.
        s->position = predecessor(layer);
    }
    list_remove(node_of(layer));
}

void undo_note_layer_moved(picture* layer) {
    if (undo_step* s = add_note(step_layer_moved, layer)) s->position = predecessor(layer);
}

void undo_note_layer_offset(picture* layer, int16_t dh, int16_t dv) {
    if (undo_step* s = add_note(step_layer_offset, layer)) {
        s->dh = dh;
        s->dv = dv;
    }
}

void undo_note_shape_offset(shape_layer* shape, int32_t dh, int32_t dv) {
    if (shape == nullptr) return;
    if (undo_step* s = add_note(step_shape_offset, as_picture(shape))) {
        s->shape_dh = dh;
        s->shape_dv = dv;
    }
}

void set_transform_rerender_proc(transform_rerender_proc proc) {
    rerender_transformed = proc;
}

void undo_save_layer_transform(picture* layer) {
    if (undo_step* s = add_note(step_transform_state, layer)) copy_transform_state(layer, s);
}

void undo_note_group(picture* group) {
    add_note(step_group_bounds, group);
}

void undo_note_layer_opacity(picture* layer) {
    if (layer == nullptr) return;
    if (undo_step* s = add_note(step_layer_opacity, layer)) s->opacity = layer->opacity;
}

// Walks front to back for undo and redo alike. That restores the right values as long as a layer
// is noted once in the step; with two notes for one layer the order would matter.
void exchange_layer_opacities(undo_record* r) {
    if (r == nullptr || r->steps.next == nullptr) return;
    for (list_node* n = r->steps.next; n != &r->steps; n = n->next) {
        auto* s = reinterpret_cast<undo_step*>(n);
        if (s->type == step_layer_opacity) std::swap(s->subject->opacity, s->opacity);
    }
}

// Saves the requested planes in one note. A rectangle wholly outside the layer counts as success
// and leaves no note.
int16_t undo_save_layer_planes(const layer_plane_request* request) {
    picture* layer = request->layer;
    const Rect r = rect_intersection_of_edges(request->rect, Rect{0, 0, layer->height, layer->width});
    if (rect_is_empty(r)) return 1;
    // Needed below for tiles_shared. It cannot be null once add_note has returned a note, since
    // add_note looks up the same record.
    undo_record* rec = open_step();
    undo_step* s = add_note(step_layer_planes, layer);
    if (s == nullptr) return 0;
    s->size_saved = request->save_size;
    if (request->save_size) {
        s->rows = layer->height;
        s->columns = layer->width;
        s->content_x = layer->content_h;
        s->content_y = layer->content_v;
    }
    // Origin and bounds are recorded in any case, but exchange_planes swaps them just for a note
    // with size_saved.
    s->origin_x = layer->origin_h;
    s->origin_y = layer->origin_v;
    s->bounds = layer->bounds;
    // The bottom and right edges are exclusive, hence the minus one: a rectangle whose bottom is
    // exactly two tile sides ends in row 1, not row 2. Clipping has made the edges non-negative,
    // so the division rounds down.
    const int first_row = r.top / kRipTileSide, last_row = (r.bottom - 1) / kRipTileSide;
    const int first_column = r.left / kRipTileSide, last_column = (r.right - 1) / kRipTileSide;
    struct plane {
        uint8_t wanted;
        uint8_t* flag;
        picture_database* live;
        picture_database* copy;
    } planes[] = {{request->save_image, &s->image_saved, &layer->image_plane, &s->image},
                  {request->save_extra, &s->extra_saved, &layer->extra_plane, &s->extra},
                  {request->save_plane4, &s->plane4_saved, &layer->aux_plane, &s->plane4}};
    for (auto& p : planes) {
        if (!p.wanted) continue;
        *p.flag = 1;
        // The saved flag is set before this attempt, so a failed copy stays visible to
        // exchange_planes: a note with a saved size is then skipped whole, and one without skips
        // this plane. The failure is counted and the other planes are still tried.
        if (!make_plane_slot_like(*p.copy, *p.live, layer, layer->width, layer->height)) {
            ++undo_failures;
            continue;
        }
        // With alias_now the tiles of the rectangle are put into the copy at once; without it the
        // copy starts without them and they have to be handed over before they change.
        if (request->alias_now &&
            !slot_database(*p.live)->alias_db(rec->tiles_shared != 0, slot_database(*p.copy), first_row,
                                              first_column, last_row, last_column))
            ++undo_failures;
    }
    return 1;
}

picture* find_top_layer_of(canvas* c, picture* layer) {
    if (c == nullptr || layer == nullptr) return nullptr;
    for (list_node* n = c->children.next; n != &c->children; n = n->next) {
        layer_header* child = as_layer(n);
        // A direct child has nothing above it, so the search stops with null.
        if (as_picture(child) == layer) return nullptr;
        // At the top level only groups and pixel layers are searched; below them search_below
        // enters whatever has children.
        if (child->kind != picture_kind_group && child->kind != picture_kind_pixel) continue;
        list_node* below = layer_children(child);
        if (below != nullptr && below->next != nullptr && search_below(below, layer))
            return as_picture(child);
    }
    return nullptr;
}

void replay_steps(undo_record* r, replay_direction direction) {
    if (r == nullptr) return;
    // The points saved for shapes are exchanged first, even when the record has no steps list.
    exchange_shape_points(r, direction == replay_direction::backward);
    if (r->steps.next == nullptr) return;
    list_node* head = &r->steps;
    Rect exchanged{32767, 32767, -32767, -32767};
    Rect* grow = only_plane_notes(r) ? &exchanged : nullptr;
    if (direction == replay_direction::backward) {
        // apply may change a note's type but not its links, so the walk can go on from the same
        // note.
        for (list_node* n = head->prev; n != head; n = n->prev)
            apply(reinterpret_cast<undo_step*>(n), r, direction, grow);
    } else {
        for (list_node* n = head->next; n != head; n = n->next)
            apply(reinterpret_cast<undo_step*>(n), r, direction, grow);
    }
    // Set just for records made of plane notes; in other cases changed_area is left as it was.
    if (grow != nullptr) changed_area = exchanged;
}

void free_undo_steps(undo_record* r) {
    if (r->steps.next == nullptr) return;
    while (!list_is_empty(&r->steps)) {
        auto* s = reinterpret_cast<undo_step*>(r->steps.next);
        list_remove(as_node(s));
        release_plugin_layer_step(s);
        free_text_step(s);
        // A removed note at this point means the layer is out of the document and nobody else will
        // dispose of it. A layer added and then undone is freed here; once redone its note says
        // added again and the layer stays.
        if (s->type == step_layer_removed && s->subject != nullptr && s->keep != s->subject)
            dispose_layer(s->subject);
        if (s->type == step_layer_planes) {
            // Releases whatever the note holds now, which after an undo is the plane state that
            // the undo replaced.
            if (s->image_saved) release_database_ref(s->image);
            if (s->extra_saved) release_database_ref(s->extra);
            if (s->plane4_saved) release_database_ref(s->plane4);
        }
        free_ptr(reinterpret_cast<Ptr>(s));
    }
}
