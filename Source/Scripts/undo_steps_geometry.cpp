/*
 * Copies the pixels of a mask, a layer or a whole canvas, lets the document go on with the copies
 * and hands the original planes to the open undo step. Each snapshot becomes a
 * bounds_change_record in the step's geometry list, together with the bounds, origin and size of
 * that moment. A step must already be open on the canvas, as nothing here opens one. New databases
 * are made before any plane changes hands, so a failed snapshot leaves its target with its own
 * planes. The canvas snapshot goes on to the canvas's masks, each in an entry of its own.
 */
#include "Scripts/undo_steps_geometry.h"

#include <algorithm>
#include <utility>

#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/undo_record.h"
#include "Selections/mask_channel.h"

namespace {

// Gives null both for a list that was never initialised and for an empty one. The snapshots then
// do nothing and count no failure.
undo_record* open_step_of(canvas* c) {
    if (c == nullptr || c->undo_list.next == nullptr || list_is_empty(&c->undo_list)) return nullptr;
    return reinterpret_cast<undo_record*>(c->undo_list.next);
}

} // namespace

// Adds at the tail, so the entries stay in the order in which they were made. The memory is
// cleared, which leaves the plane slots empty; the snapshots rely on this to tell planes that were
// copied from planes the target lacks.
bounds_change_record* append_bounds_change_record(undo_record* r) {
    auto* g = reinterpret_cast<bounds_change_record*>(alloc_ptr_clear(sizeof(bounds_change_record)));
    if (g == nullptr) return nullptr;
    for (list_node* head : {&g->saved_annotations, &g->saved_friskets, &g->saved_mosaic_tiles, &g->saved_mosaic_list})
        list_init(head);
    list_insert_after(r->geometry.prev, as_node(g));
    return g;
}

namespace {

// The buffer belongs to the caller and must hold at least one row of the given number of columns.
void copy_rows(IPictureDatabase* from, IPictureDatabase* to, int16_t rows, int16_t columns, uint32_t* row) {
    for (int16_t y = 0; y < rows; ++y) {
        from->pb_get(y, 0, columns, row);
        to->pb_put(y, 0, columns, row);
    }
}

} // namespace

// Returns true only when the mask already works on its copy. Allocation failures are also counted
// in undo_failures; a missing step or a mask without a database just gives false.
bool snapshot_mask_for_undo(canvas* c, mask_channel* mask) {
    undo_record* r = open_step_of(c);
    IPictureDatabase* source = mask != nullptr ? slot_database(mask->plane) : nullptr;
    if (r == nullptr || source == nullptr) return false;
    // A canvas's mask covers the canvas; a layer's mask may reach past it.
    const int16_t rows = std::max(c->height, mask->bounds.bottom);
    // The larger extent wins in each direction: a canvas 200 wide with a mask whose right edge is
    // 260 gives 260, and with a right edge of 150 it gives 200.
    const int16_t columns = std::max(c->width, mask->bounds.right);
    auto* row = reinterpret_cast<uint32_t*>(alloc_ptr(static_cast<int32_t>((columns + 1) * sizeof(uint32_t))));
    bounds_change_record* g = row != nullptr ? append_bounds_change_record(r) : nullptr;
    if (g == nullptr) {
        // The caller changes the mask only after its copy is kept: counted, so that it stops.
        free_ptr(reinterpret_cast<Ptr>(row));
        ++undo_failures;
        return false;
    }
    g->target = c;
    g->mask = mask;
    // These are the canvas's bounds; the mask's own rectangle goes to saved_mask_rect.
    g->saved_bounds = c->bounds;
    g->saved_origin[0] = mask->origin_h;
    g->saved_origin[1] = mask->origin_v;
    g->saved_mask_rect = mask->bounds;
    g->height = c->height;
    g->width = c->width;
    r->busy = 1;
    picture_database copy{};
    // The new database takes over the source's constant value, and the slot gets the same owner
    // and ownership setting as the plane it will replace.
    const bool made = wrap_plane_slot(
        copy,
        RIP_instance().CreatePictureDatabase(columns, rows, source->GetConstValue(), tdt_pixels, 0, 0),
        mask->plane.owner, mask->plane.owns);
    r->busy = 0;
    if (!made) {
        // The entry is already in the step's list, so it has to be taken out before its memory is
        // released.
        list_remove(as_node(g));
        free_ptr(reinterpret_cast<Ptr>(g));
        free_ptr(reinterpret_cast<Ptr>(row));
        ++undo_failures;
        return false;
    }
    IPictureDatabase* to = slot_database(copy);
    for (int16_t y = 0; y < rows; ++y) {
        source->pb_get_mask(y, 0, columns, row, 3, false);
        to->pb_put_mask(y, 0, columns, row, 3, false);
    }
    // The original must reach the entry before the mask's slot is overwritten, or the step would
    // lose it.
    g->image_plane = mask->plane;
    mask->plane = copy;
    free_ptr(reinterpret_cast<Ptr>(row));
    return true;
}

// One mask that fails does not stop the rest. The results are dropped because failed allocations
// show up in undo_failures.
void snapshot_masks_for_undo(canvas* c) {
    if (open_step_of(c) == nullptr || c->masks.next == nullptr) return;
    for (list_node* n = c->masks.next; n != &c->masks; n = n->next)
        (void)snapshot_mask_for_undo(c, reinterpret_cast<mask_channel*>(n));
}

// Returns nothing, so a caller learns of a failure only through undo_failures. An empty canvas or
// one without an open step is left as it is.
void snapshot_canvas_for_undo(canvas* c) {
    undo_record* r = open_step_of(c);
    if (r == nullptr || c->height <= 0 || c->width <= 0) return;
    auto* row = reinterpret_cast<uint32_t*>(alloc_ptr(static_cast<int32_t>(c->width * sizeof(uint32_t))));
    bounds_change_record* g = row != nullptr ? append_bounds_change_record(r) : nullptr;
    if (g == nullptr) {
        free_ptr(reinterpret_cast<Ptr>(row));
        ++undo_failures;
        return;
    }
    g->whole_canvas = 1;
    g->target = c;
    g->height = c->height;
    g->width = c->width;
    set_cursor_by_id(cursor_watch, false);

    IPictureDatabase* image = slot_database(c->image_plane);
    r->busy = 1;
    // The image plane is required, while the planes below may be absent. The new image starts out
    // in the paper colour with its top byte set to ff: 0x00f0e0d0 becomes 0xfff0e0d0.
    bool made =
        image != nullptr && wrap_plane_slot(g->image_plane,
                                            RIP_instance().CreatePictureDatabase(
                                                c->width, c->height, c->paper_color | 0xff000000u,
                                                image->GetType(), image->GetMinVal(), image->GetMaxVal()),
                                            c, c->image_plane.owns);
    struct plane_pair {
        picture_database* plane;
        picture_database* copy;
    } extras[] = {{&c->extra_plane, &g->extra_plane},
                  {&c->aux_plane, &g->wet_paint_plane},
                  {&c->spare_plane, &g->fifth_plane}};
    // Goes on after a failure and only notes it in made; the branch below then releases whatever
    // was created.
    for (auto& p : extras) {
        IPictureDatabase* like = slot_database(*p.plane);
        if (like == nullptr) continue;
        if (!wrap_plane_slot(*p.copy, RIP_instance().CreatePictureDatabase(c->width, c->height, like), c,
                             p.plane->owns))
            made = false;
    }
    r->busy = 0;
    g->saved_bounds = c->bounds;
    g->saved_origin[0] = c->origin_h;
    g->saved_origin[1] = c->origin_v;
    if (!made) {
        // Without every copy the document keeps its own planes; the entry holds nothing to put back.
        release_database_ref(g->image_plane);
        release_database_ref(g->extra_plane);
        release_database_ref(g->wet_paint_plane);
        release_database_ref(g->fifth_plane);
        list_remove(as_node(g));
        free_ptr(reinterpret_cast<Ptr>(g));
        ++undo_failures;
        free_ptr(reinterpret_cast<Ptr>(row));
        return;
    }
    // Nothing from here on allocates for the canvas's own planes. After each swap the entry holds
    // the original plane and the canvas the copy with the same pixels.
    copy_rows(image, slot_database(g->image_plane), c->height, c->width, row);
    std::swap(g->image_plane, c->image_plane);
    for (auto& p : extras) {
        if (slot_database(*p.copy) == nullptr) continue;
        copy_rows(slot_database(*p.plane), slot_database(*p.copy), c->height, c->width, row);
        std::swap(*p.copy, *p.plane);
    }
    free_ptr(reinterpret_cast<Ptr>(row));
    // Has to come before the bounds are reset: each mask's entry stores c->bounds as it finds
    // them, and the old position would otherwise be missing from those entries.
    snapshot_masks_for_undo(c);
    c->bounds = Rect{0, 0, c->height, c->width};
}

// Failures are reported by the return value alone and not added to undo_failures, so the caller
// has to test it.
bool snapshot_layer_for_undo(canvas* c, picture* layer) {
    undo_record* r = open_step_of(c);
    IPictureDatabase* image = layer ? slot_database(layer->image_plane) : nullptr;
    if (r == nullptr || image == nullptr) return false;
    // Whole tiles are copied, so pixels kept in the outer tiles past the layer's edge survive. The
    // entry still records the layer's own height and width.
    const int16_t rows = static_cast<int16_t>(image->GetYTiles() * kRipTileSide);
    const int16_t columns = static_cast<int16_t>(image->GetXTiles() * kRipTileSide);
    auto* row = reinterpret_cast<uint32_t*>(alloc_ptr(static_cast<int32_t>(columns * sizeof(uint32_t))));
    if (row == nullptr) return false;
    bounds_change_record* g = append_bounds_change_record(r);
    if (g == nullptr) {
        free_ptr(reinterpret_cast<Ptr>(row));
        return false;
    }
    g->target = layer;
    g->height = layer->height;
    g->width = layer->width;
    g->saved_bounds = layer->bounds;
    g->saved_origin[0] = layer->origin_h;
    g->saved_origin[1] = layer->origin_v;
    struct plane_pair {
        picture_database* plane;
        picture_database* copy;
    } planes[] = {{&layer->image_plane, &g->image_plane},
                  {&layer->extra_plane, &g->extra_plane},
                  {&layer->aux_plane, &g->wet_paint_plane},
                  {&layer->wet_plane, &g->wet_plane},
                  {&layer->spare_plane, &g->fifth_plane}};
    r->busy = 1;
    bool made = true;
    for (auto& p : planes) {
        // A plane the layer does not have leaves its slot in the entry empty, and the copying loop
        // passes over it for that reason.
        IPictureDatabase* like = slot_database(*p.plane);
        if (like == nullptr) continue;
        if (!wrap_plane_slot(*p.copy, RIP_instance().CreatePictureDatabase(columns, rows, like), layer,
                             p.plane->owns))
            made = false;
    }
    r->busy = 0;
    if (!made) {
        // An entry without its planes would take the layer's planes away when applied: none is kept.
        for (auto& p : planes)
            release_database_ref(*p.copy);
        list_remove(as_node(g));
        free_ptr(reinterpret_cast<Ptr>(g));
        free_ptr(reinterpret_cast<Ptr>(row));
        return false;
    }
    // The layer goes on with the copies, so that the step keeps the planes as they were.
    for (auto& p : planes) {
        if (slot_database(*p.copy) == nullptr) continue;
        copy_rows(slot_database(*p.plane), slot_database(*p.copy), rows, columns, row);
        std::swap(*p.copy, *p.plane);
    }
    free_ptr(reinterpret_cast<Ptr>(row));
    return true;
}
