// Applying an undo step by its kind. Every kind exchanges the document's present state with the state in
// the record; kinds whose undo and redo differ come in pairs that turn into each other when applied.
#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "Controls/cursor_manager.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "EditOps/picture_shift.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_property_fields.h"
#include "Pictures/layer_state.h"
#include "Pictures/layer_tree.h"
#include "Pictures/row_writes.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "PlugIns/plugin_layer.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_mosaic_kinds.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_resize_view.h"
#include "Scripts/undo_shape_saves.h"
#include "Scripts/undo_sub_steps.h"
#include "Scripts/undo_text_steps.h"
#include "Scripts/script_session.h"
#include "Selections/frisket_render.h"
#include "Selections/layer_mask_transparency.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"
#include "Selections/mask_channel_disposal.h"
#include "Selections/selection_commands.h"
#include "Selections/selection_state.h"

namespace {

constexpr int kNameBytes = 33; // a length byte and at most 32 characters
constexpr int kNoteBytes = 256;

list_node* node_of(picture* p) {
    return as_node(static_cast<layer_header*>(p));
}

picture* predecessor(picture* layer) {
    return as_picture(as_layer(node_of(layer)->prev));
}

void insert_after(picture* anchor, picture* layer) {
    list_insert_after(node_of(anchor), node_of(layer));
}

bool has_list(const list_node& head) {
    return head.next != nullptr && !list_is_empty(&head);
}

void bounds_of_group(picture* p) {
    if (p != nullptr && p->kind == picture_kind_group) compute_group_bounds(p);
}

void exchange_bools(uint8_t& field, int16_t& saved) {
    const bool now = field != 0;
    field = saved != 0 ? 1 : 0;
    saved = now ? 1 : 0;
}

// 0 when the first option byte is clear, 1 when both are set, 2 when only the first is; 0 without a
// current pixel layer.
int32_t masking_mode_of(const canvas* d) {
    const picture* layer = d->current_layer;
    if (layer == nullptr || !is_pixel_layer_kind(layer->kind) || !layer->preserve_transparency) return 0;
    return layer->pick_up_color ? 1 : 2;
}

// A layer made (with or without pixels): the layer the command made leaves the tree and the step holds it.
void take_made_layer(undo_record* r, canvas* d) {
    picture* layer = r->other_layer;
    if (layer == nullptr) return;
    picture* group = parent_group_of(layer);
    r->other_layer = predecessor(layer);
    r->option_a = d->current_preserve_transparency;
    r->option_b = d->current_pick_up_color;
    list_remove(node_of(layer));
    r->layer = layer;
    r->kind = r->kind == undo_kind_layer_made ? undo_kind_layer_deleted : undo_kind_pixels_layer_deleted;
    bounds_of_group(group);
    refresh_layer_state(group);
    if (r->kind == undo_kind_pixels_layer_deleted && !d->drawing_limited &&
        (d->selection_from_friskets || d->selection_mask_present)) {
        if (d->selection_is_rect) d->op_rect = d->selection_bounds;
        set_selection_drawing_mode(2);
    }
}

// A layer deleted (with or without pixels): the held layer goes back after its predecessor.
void put_back_layer(undo_record* r, canvas* d) {
    picture* layer = r->layer;
    if (layer == nullptr || r->other_layer == nullptr) return;
    set_current_layer(d, layer);
    d->current_preserve_transparency = r->option_a;
    d->current_pick_up_color = r->option_b;
    insert_after(r->other_layer, layer);
    r->kind = r->kind == undo_kind_layer_deleted ? undo_kind_layer_made : undo_kind_pixels_layer_made;
    r->other_layer = layer;
    r->layer = nullptr;
    bounds_of_group(parent_group_of(d->current_layer));
    refresh_layer_state(d->current_layer);
}

void reorder_layer(undo_record* r, canvas* d) {
    picture* layer = r->layer;
    if (layer == nullptr || r->other_layer == nullptr) return;
    picture* group = parent_group_of(layer);
    picture* before = predecessor(layer);
    list_remove(node_of(layer));
    insert_after(r->other_layer, layer);
    bounds_of_group(group);
    r->other_layer = before;
    refresh_layer_state(d->current_layer);
}

void replace_layer(undo_record* r, canvas* d) {
    picture* incoming = r->layer;
    picture* outgoing = r->other_layer;
    if (incoming == nullptr || outgoing == nullptr) return;
    picture* group = parent_group_of(outgoing);
    picture* before = predecessor(outgoing);
    list_remove(node_of(outgoing));
    insert_after(before, incoming);
    bounds_of_group(group);
    if (d->current_layer == outgoing) set_current_layer(d, incoming);
    r->other_layer = incoming;
    r->layer = outgoing;
    refresh_layer_state(d->current_layer);
}

// Layers dropped: the dropped layers come back from the step into the tree.
void lift_dropped_layers(undo_record* r, canvas* d) {
    deselect_layers(d, 0);
    if (r->layer_moves.next != nullptr) {
        for (list_node* n = r->layer_moves.next; n != &r->layer_moves; n = n->next) {
            auto* m = reinterpret_cast<layer_move*>(n);
            if (m->layer == nullptr || m->anchor == nullptr) continue;
            list_remove(node_of(m->layer));
            insert_after(m->anchor, m->layer);
            // A layer dropped out of a group widens it again.
            bounds_of_group(parent_group_of(m->layer));
            m->layer->selected = 0;
            m->anchor = nullptr;
        }
    }
    r->kind = undo_kind_layers_dropped_again;
    picture* current = r->other_layer;
    set_current_layer(d, current);
    if (current != nullptr && is_pixel_layer_kind(current->kind)) {
        d->current_preserve_transparency = current->preserve_transparency;
        d->current_pick_up_color = current->pick_up_color;
    }
    refresh_layer_state(current);
}

// Layers dropped again: the layers are dropped again and held by the step.
void drop_layers_again(undo_record* r, canvas* d) {
    deselect_layers(d, 0);
    if (r->layer_moves.next != nullptr && r->floaters.next != nullptr) {
        for (list_node* n = r->layer_moves.prev; n != &r->layer_moves; n = n->prev) {
            auto* m = reinterpret_cast<layer_move*>(n);
            if (m->layer == nullptr) continue;
            m->anchor = predecessor(m->layer);
            list_remove(node_of(m->layer));
            list_insert_after(r->floaters.prev, node_of(m->layer));
        }
    }
    r->kind = undo_kind_layers_dropped;
    refresh_layer_state(d->current_layer);
}

// Grouped and ungrouped: layers move between a group and their places outside it, and the group leaves or
// rejoins the tree. The grouping code appends one note per layer in the order it moved them, so the
// oldest note is at the front: regrouping walks from the front, ungrouping from the back.
void move_grouped_layers(undo_record* r, bool from_back, uint8_t selected) {
    if (r->layer_moves.next == nullptr) return;
    list_node* head = &r->layer_moves;
    for (list_node* n = from_back ? head->prev : head->next; n != head;) {
        auto* m = reinterpret_cast<layer_move*>(n);
        n = from_back ? n->prev : n->next;
        if (m->layer == nullptr || m->anchor == nullptr) continue;
        picture* before = predecessor(m->layer);
        list_remove(node_of(m->layer));
        insert_after(m->anchor, m->layer);
        m->layer->selected = selected;
        m->anchor = before;
    }
}

void regroup(undo_record* r, canvas* d) {
    deselect_layers(d, 0);
    move_grouped_layers(r, false, 0);
    if (r->layer != nullptr && r->other_layer != nullptr) {
        insert_after(r->other_layer, r->layer);
        compute_group_bounds(r->layer);
    }
    refresh_layer_state(d->current_layer);
    r->kind = undo_kind_grouped;
}

void ungroup(undo_record* r, canvas* d) {
    deselect_layers(d, 0);
    if (r->layer != nullptr) {
        r->other_layer = predecessor(r->layer);
        list_remove(node_of(r->layer));
    }
    move_grouped_layers(r, true, 1);
    // The group has left the tree and may be freed with the step: it must not stay current.
    if (r->layer != nullptr && d->current_layer == r->layer) set_current_layer(d, nullptr);
    refresh_layer_state(d->current_layer);
    r->kind = undo_kind_ungrouped;
}

void exchange_name_and_options(undo_record* r) {
    picture* layer = r->other_layer;
    if (layer == nullptr) return;
    r->rows = static_cast<int16_t>(-r->rows);
    r->columns = static_cast<int16_t>(-r->columns);
    offset_layer_tree(layer, r->columns, r->rows);
    // The copies were made by the command; only as many bytes as both sides hold change places.
    if (r->saved_name != nullptr) {
        const int n = std::min<int>(kNameBytes, get_ptr_size(reinterpret_cast<Ptr>(r->saved_name)));
        unsigned char held[kNameBytes];
        std::memcpy(held, layer->name, static_cast<size_t>(n));
        std::memcpy(layer->name, r->saved_name, static_cast<size_t>(n));
        std::memcpy(r->saved_name, held, static_cast<size_t>(n));
        layer->name[0] = std::min<unsigned char>(layer->name[0], static_cast<unsigned char>(n - 1));
        r->saved_name[0] = std::min<unsigned char>(r->saved_name[0], static_cast<unsigned char>(n - 1));
    }
    if (r->saved_note != nullptr && r->saved_note[0] != 0) {
        ensure_layer_note(layer);
        if (layer->note != nullptr) {
            const int n = std::min<int>(kNoteBytes, get_ptr_size(reinterpret_cast<Ptr>(r->saved_note)));
            unsigned char held[kNoteBytes];
            std::memcpy(held, layer->note, static_cast<size_t>(n));
            std::memcpy(layer->note, r->saved_note, static_cast<size_t>(n));
            std::memcpy(r->saved_note, held, static_cast<size_t>(n));
            layer->note[0] = std::min<unsigned char>(layer->note[0], static_cast<unsigned char>(n - 1));
            r->saved_note[0] = std::min<unsigned char>(r->saved_note[0], static_cast<unsigned char>(n - 1));
        }
    }
    if (is_pixel_layer_kind(layer->kind)) {
        std::swap(layer->preserve_transparency, r->option_a);
        std::swap(layer->pick_up_color, r->option_b);
    }
    bounds_of_group(layer);
    bounds_of_group(parent_group_of(layer));
    update_layers_palette();
}

// Two lists exchange their nodes.
void swap_lists(list_node& a, list_node& b) {
    list_node held;
    list_init(&held);
    if (a.next == nullptr) list_init(&a);
    if (b.next == nullptr) list_init(&b);
    auto move_all = [](list_node& from, list_node& to) {
        while (!list_is_empty(&from)) {
            list_node* n = from.next;
            list_remove(n);
            list_insert_after(to.prev, n);
        }
    };
    move_all(a, held);
    move_all(b, a);
    move_all(held, b);
}

// Canvas size, rotation and flip: each entry's picture gets back its size, bounds, origin and planes.
void exchange_geometry(undo_record* r, canvas* d) {
    if (r->geometry.next == nullptr) return;
    for (list_node* n = r->geometry.next; n != &r->geometry; n = n->next) {
        auto* g = reinterpret_cast<bounds_change_record*>(n);
        g->shift_h = static_cast<int16_t>(-g->shift_h);
        g->shift_v = static_cast<int16_t>(-g->shift_v);
        if (g->mask != nullptr) {
            // A mirrored or turned mask may also have moved or changed its size.
            std::swap(g->mask->plane, g->image_plane);
            std::swap(g->mask->origin_h, g->saved_origin[0]);
            std::swap(g->mask->origin_v, g->saved_origin[1]);
            std::swap(g->mask->bounds, g->saved_mask_rect);
            continue;
        }
        picture* p = g->target;
        if (p == nullptr) continue;
        std::swap(p->height, g->height);
        std::swap(p->width, g->width);
        std::swap(p->bounds, g->saved_bounds);
        std::swap(p->origin_h, g->saved_origin[0]);
        std::swap(p->origin_v, g->saved_origin[1]);
        std::swap(p->image_plane, g->image_plane);
        rebind_plane_tiles(p->image_plane);
        for (auto [live, held] :
             {std::pair{&p->extra_plane, &g->extra_plane}, std::pair{&p->aux_plane, &g->wet_paint_plane},
              std::pair{&p->wet_plane, &g->wet_plane}, std::pair{&p->spare_plane, &g->fifth_plane}}) {
            if (!database_is_valid(*live)) continue;
            std::swap(*live, *held);
            rebind_plane_tiles(*live);
        }
        // An entry that saved no rendering must not take the rendering's plane away.
        picture* rendering = plugin_layer_flagged_rendering(p);
        if (rendering != nullptr && slot_database(g->child_image_plane) != nullptr) {
            std::swap(rendering->image_plane, g->child_image_plane);
            rebind_plane_tiles(rendering->image_plane);
        }
        if (g->friskets_kept) swap_lists(p->friskets, g->saved_friskets);
        if (has_list(r->steps) || has_list(r->shape_points)) {
            replay_steps(r, replay_direction::backward);
            apply_command_tail(r, true);
        }
        shift_picture_contents(p, g->shift_h, g->shift_v, g->whole_canvas != 0);
    }
    // A selection held in the mask stays as it is; one made of friskets is rendered again.
    if (!d->selection_mask_present && has_list(d->friskets)) {
        clear_selection_mask(d, &d->bounds, 0);
        render_friskets_to_mask(d, &d->friskets, &d->selection_bounds);
    }
    free_all_thumbnails();
}

// Image resized: the resize also moves the pictures' item and frisket lists, the document's view centre
// and operation rectangle, and its resolution.
void exchange_resize(undo_record* r, canvas* d) {
    if (r->geometry.next != nullptr) {
        for (list_node* n = r->geometry.next; n != &r->geometry; n = n->next) {
            auto* g = reinterpret_cast<bounds_change_record*>(n);
            if (g->mask != nullptr) {
                std::swap(g->mask->plane, g->image_plane);
                // The mask's place and size were scaled with it.
                std::swap(g->mask->origin_h, g->saved_origin[0]);
                std::swap(g->mask->origin_v, g->saved_origin[1]);
                std::swap(g->mask->bounds, g->saved_mask_rect);
                continue;
            }
            picture* p = g->target;
            if (p == nullptr) continue;
            std::swap(p->height, g->height);
            std::swap(p->width, g->width);
            std::swap(p->bounds, g->saved_bounds);
            std::swap(p->origin_h, g->saved_origin[0]);
            std::swap(p->origin_v, g->saved_origin[1]);
            std::swap(p->image_plane, g->image_plane);
            rebind_plane_tiles(p->image_plane);
            for (auto [live, held] :
                 {std::pair{&p->extra_plane, &g->extra_plane}, std::pair{&p->aux_plane, &g->wet_paint_plane},
                  std::pair{&p->wet_plane, &g->wet_plane}, std::pair{&p->spare_plane, &g->fifth_plane}}) {
                if (!database_is_valid(*live)) continue;
                std::swap(*live, *held);
                rebind_plane_tiles(*live);
            }
            swap_lists(p->annotations, g->saved_annotations);
            swap_lists(p->friskets, g->saved_friskets);
            if (p == d) {
                swap_lists(d->mosaic_lists[0], g->saved_mosaic_tiles);
                swap_lists(d->mosaic_lists[1], g->saved_mosaic_list);
                std::swap(d->view_centre[0], g->saved_view_centre_h);
                std::swap(d->view_centre[1], g->saved_view_centre_v);
                std::swap(d->op_rect, g->saved_operation_rect);
            } else {
                g->saved_operation_rect = p->bounds;
            }
        }
    }
    exchange_shape_points(r, true);
    for (list_node* n = d->children.next; n != nullptr && n != &d->children; n = n->next)
        bounds_of_group(as_picture(as_layer(n)));
    const double resolution = d->canvas_resolution;
    d->canvas_resolution = static_cast<float>(r->saved_resolution);
    r->saved_resolution = resolution;
}

// The texts a resize or a new resolution laid out again keep their sizes and origins in text notes of the
// step, which swap; the resolution is exchanged first, so that a text's points give its pixel size at the
// resolution it is drawn at.
void exchange_text_notes(undo_record* r) {
    if (r->steps.next == nullptr) return;
    for (list_node* n = r->steps.next; n != &r->steps; n = n->next)
        if (reinterpret_cast<undo_step*>(n)->type == step_text_attributes)
            apply_text_step(reinterpret_cast<undo_step*>(n));
}

// A row of 32-bit pixels from the window layer's pointer blocks, freed on every way out.
struct free_row {
    void operator()(uint32_t* row) const { free_ptr(reinterpret_cast<Ptr>(row)); }
};
using row_block = std::unique_ptr<uint32_t, free_row>;

row_block new_row_block(int pixels) {
    return row_block(reinterpret_cast<uint32_t*>(alloc_ptr(static_cast<int32_t>(pixels * sizeof(uint32_t)))));
}

// The layer's mask and pixels change places with the step's. Without memory for the two row buffers nothing
// changes, not even the mask, which would otherwise part from the pixels it belongs to; the answer is then
// false.
bool exchange_layer_copy(undo_record* r, canvas* d) {
    picture* layer = r->layer;
    if (layer == nullptr) return true;
    IPictureDatabase* live = slot_database(layer->image_plane);
    IPictureDatabase* held = slot_database(r->layer_copy);
    if (live != nullptr && held != nullptr) {
        // Both databases normally have the same tiles; a row is exchanged only where both have it.
        const int w = std::min(live->GetXTiles(), held->GetXTiles()) * kRipTileSide;
        const int h = std::min(live->GetYTiles(), held->GetYTiles()) * kRipTileSide;
        const row_block a = new_row_block(w);
        const row_block b = new_row_block(w);
        if (a == nullptr || b == nullptr) return false;
        for (int y = 0; y < h; ++y) {
            live->pb_get(static_cast<short>(y), 0, static_cast<short>(w), a.get());
            held->pb_get(static_cast<short>(y), 0, static_cast<short>(w), b.get());
            live->pb_put(static_cast<short>(y), 0, static_cast<short>(w), b.get());
            held->pb_put(static_cast<short>(y), 0, static_cast<short>(w), a.get());
        }
    }
    std::swap(layer->layer_mask, r->saved_mask);
    mark_thumbnails_dirty(d, true);
    refresh_layer_state(d->current_layer);
    return true;
}

void exchange_mask_link(undo_record* r) {
    if (r->kind == undo_kind_mask_added) {
        mask_channel* mask = r->mask_link;
        if (mask == nullptr) return;
        r->kind = undo_kind_mask_deleted;
        r->mask_link = mask->prev;
        list_remove(as_node(mask));
        r->removed_mask = mask;
    } else {
        if (r->removed_mask == nullptr || r->mask_link == nullptr) return;
        r->kind = undo_kind_mask_added;
        list_insert_after(as_node(r->mask_link), as_node(r->removed_mask));
        r->mask_link = r->removed_mask;
        r->removed_mask = nullptr;
    }
    // The channel list follows the mask list: an entry of a mask taken away goes, a mask put back gets one.
    sync_channel_list();
}

// Mask attributes. A mask channel exchanges its polarity, overlay opacity, colour and name; when the polarity
// changes its values are inverted so that the mask selects what it selected before. The layer-mask
// dialog keeps only the opacity, colour and enabled byte, in fields of their own, so a layer mask
// exchanges exactly those.
void exchange_mask_attributes(undo_record* r, canvas* d) {
    if (mask_channel* m = r->attribute_layer_mask) {
        std::swap(m->active, r->layer_mask_view);
        const auto opacity = static_cast<uint16_t>(m->value16);
        m->value16 = static_cast<int16_t>(r->layer_mask_opacity);
        r->layer_mask_opacity = opacity;
        const auto colour = static_cast<uint32_t>(m->value32);
        m->value32 = static_cast<int32_t>(r->layer_mask_colour);
        r->layer_mask_colour = colour;
    } else if (mask_channel* m = r->attribute_mask) {
        const uint8_t polarity = m->view_masked;
        std::swap(m->view_masked, r->mask_inverted);
        const auto opacity = static_cast<uint16_t>(m->value16);
        m->value16 = static_cast<int16_t>(r->mask_opacity);
        r->mask_opacity = opacity;
        const auto colour = static_cast<uint32_t>(m->value32);
        m->value32 = static_cast<int32_t>(r->mask_colour);
        r->mask_colour = colour;
        static_assert(sizeof m->name == sizeof r->mask_name);
        unsigned char held[sizeof m->name];
        std::memcpy(held, m->name, sizeof held);
        std::memcpy(m->name, r->mask_name, sizeof held);
        std::memcpy(r->mask_name, held, sizeof held);
        IPictureDatabase* db = slot_database(m->plane);
        if (m->view_masked != polarity && db != nullptr) db->invert_mask_database(d->height, d->width);
    } else {
        return;
    }
    mark_thumbnails_dirty(d, true);
}

} // namespace

bool apply_undo_record(undo_record* r) {
    if (r == nullptr) return true;
    set_cursor_by_id(cursor_watch, false);
    canvas* d = r->canvas;
    if (d == nullptr || r->kind < undo_kind_pixels || r->kind > undo_kind_canvas_flipped) return true;
    picture* layer = r->other_layer;
    switch (r->kind) {
    case undo_kind_pixels: {
        const uint8_t limited = d->drawing_limited;
        restore_undo_planes(r);
        // A removed selection comes back as it was drawn, by the drawing limit the document had before the
        // step was applied; applied again, the step removes it as the planes do.
        if (r->selection_copy != nullptr) {
            if (!r->selection_copy_put_back) {
                d->drawing_limited = limited;
                restore_saved_selection_as_drawn(r->selection_copy);
            }
            r->selection_copy_put_back = r->selection_copy_put_back ? 0 : 1;
        }
        if ((r->command == 46 || r->command == 45) && (has_list(r->steps) || has_list(r->shape_points))) {
            replay_steps(r, replay_direction::backward);
            apply_command_tail(r, true);
        }
        break;
    }
    case undo_kind_selection:
        exchange_selection(r, false, true);
        if (r->area.top < r->area.bottom && r->area.left < r->area.right) std::swap(r->area, d->op_rect);
        end_selection_drawing_if_empty();
        break;
    case undo_kind_layer_made:
        take_made_layer(r, d);
        break;
    case undo_kind_pixels_layer_made:
        restore_undo_planes(r);
        take_made_layer(r, d);
        break;
    case undo_kind_layer_deleted:
        put_back_layer(r, d);
        break;
    case undo_kind_pixels_layer_deleted:
        restore_undo_planes(r);
        put_back_layer(r, d);
        break;
    case undo_kind_layer_reordered:
        reorder_layer(r, d);
        break;
    case undo_kind_layer_replaced:
        replace_layer(r, d);
        break;
    case undo_kind_layers_dropped_again:
        restore_undo_planes(r);
        drop_layers_again(r, d);
        break;
    case undo_kind_layers_dropped:
        restore_undo_planes(r);
        lift_dropped_layers(r, d);
        break;
    case undo_kind_ungrouped:
        regroup(r, d);
        break;
    case undo_kind_grouped:
        ungroup(r, d);
        break;
    case undo_kind_layer_name_options:
        exchange_name_and_options(r);
        break;
    case undo_kind_layer_masking:
        if (layer == nullptr) break;
        exchange_bools(layer->preserve_transparency, r->value_a);
        exchange_bools(layer->pick_up_color, r->value_b);
        set_element_value(kElementFloaterMaskViewMode, masking_mode_of(d), true);
        break;
    case undo_kind_layer_opacity:
        if (layer == nullptr) break;
        {
            const uint16_t now = layer->opacity;
            layer->opacity = static_cast<uint16_t>(r->value_a);
            r->value_a = static_cast<int16_t>(now);
        }
        set_opacity_field(opacity_field_value(layer->opacity));
        break;
    case undo_kind_layer_feather:
        if (layer == nullptr) break;
        std::swap(layer->feather, r->saved_long);
        set_feather_field(layer->feather);
        feather_layer(layer, layer->feather, false);
        break;
    case undo_kind_layer_composite:
        if (layer == nullptr) break;
        std::swap(layer->composite_method, r->value_a);
        if (layer->composite_method <= 25)
            set_element_value(kElementFloaterCompositeMethod, layer->composite_method, true);
        std::swap(layer->depth_composite_method, r->value_b);
        if (layer->depth_composite_method <= 3)
            set_element_value(kElementFloaterCompositeDepth, layer->depth_composite_method, true);
        break;
    case undo_kind_canvas_size:
    case undo_kind_canvas_rotated:
    case undo_kind_canvas_flipped:
        exchange_geometry(r, d);
        redraw_element(kElementInfoDocinfo, false);
        break;
    case undo_kind_image_resized:
        exchange_resize(r, d);
        exchange_text_notes(r);
        refresh_view_after_resize_exchange(d);
        redraw_element(kElementInfoDocinfo, false);
        break;
    case undo_kind_resolution: {
        const double resolution = d->canvas_resolution;
        d->canvas_resolution = static_cast<float>(r->saved_resolution);
        r->saved_resolution = resolution;
        exchange_text_notes(r);
        redraw_element(kElementInfoDocinfo, false);
        break;
    }
    case undo_kind_mosaic_started:
        restore_undo_planes(r);
        apply_mosaic_undo(r);
        break;
    case undo_kind_mosaic_tiles_laid:
    case undo_kind_mosaic_tiles_erased:
    case undo_kind_mosaic_tiles_coloured:
    case undo_kind_grout_colour:
        apply_mosaic_undo(r);
        break;
    case undo_kind_command_steps:
        replay_steps(r, replay_direction::backward);
        apply_command_tail(r, true);
        r->kind = undo_kind_command_steps_undone;
        update_layers_palette();
        break;
    case undo_kind_command_steps_undone:
        replay_steps(r, replay_direction::forward);
        apply_command_tail(r, false);
        r->kind = undo_kind_command_steps;
        update_layers_palette();
        break;
    case undo_kind_shape_attributes:
        exchange_shape_attributes(r);
        exchange_layer_opacities(r);
        // The property bar's shape page and the layer fields show the look put back.
        refresh_layer_state(d->current_layer);
        break;
    case undo_kind_mask_added:
    case undo_kind_mask_deleted:
        exchange_mask_link(r);
        break;
    case undo_kind_mask_attributes:
        exchange_mask_attributes(r, d);
        break;
    case undo_kind_layer_mask_added:
        if (r->layer == nullptr) break;
        r->kind = undo_kind_layer_mask_deleted;
        r->saved_mask = r->layer->layer_mask;
        r->layer->layer_mask = nullptr;
        refresh_layer_state(d->current_layer);
        break;
    case undo_kind_layer_mask_deleted:
        if (r->layer == nullptr) break;
        r->kind = undo_kind_layer_mask_added;
        r->layer->layer_mask = r->saved_mask;
        r->saved_mask = nullptr;
        refresh_layer_state(d->current_layer);
        break;
    case undo_kind_mask_from_transparency:
        r->kind = undo_kind_mask_from_transparency_undone;
        return exchange_layer_copy(r, d);
    case undo_kind_mask_from_transparency_undone:
        r->kind = undo_kind_mask_from_transparency;
        return exchange_layer_copy(r, d);
    case undo_kind_layer_mask_applied:
        return exchange_layer_copy(r, d);
    default:
        break;
    }
    return true;
}
