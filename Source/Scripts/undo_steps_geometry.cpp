#include "Scripts/undo_steps_geometry.h"

#include <utility>

#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/undo_record.h"
#include "Selections/mask_channel.h"

namespace {

undo_record* open_step_of(canvas* c) {
    if (c == nullptr || c->undo_list.next == nullptr || list_is_empty(&c->undo_list)) return nullptr;
    return reinterpret_cast<undo_record*>(c->undo_list.next);
}

// A zero-filled entry with its lists made, at the back of the step's geometry list.
geometry_snapshot* new_entry(undo_record* r) {
    auto* g = reinterpret_cast<geometry_snapshot*>(alloc_ptr_clear(sizeof(geometry_snapshot)));
    if (g == nullptr) return nullptr;
    for (list_node* head : {&g->item_blocks, &g->friskets, &g->mosaic_items, &g->mosaic_extras})
        list_init(head);
    list_insert_after(r->geometry.prev, as_node(g));
    return g;
}

void copy_rows(IPictureDatabase* from, IPictureDatabase* to, int16_t rows, int16_t columns, uint32_t* row) {
    for (int16_t y = 0; y < rows; ++y) {
        from->pb_get(y, 0, columns, row);
        to->pb_put(y, 0, columns, row);
    }
}

} // namespace

void snapshot_masks_for_undo(canvas* c) {
    undo_record* r = open_step_of(c);
    if (r == nullptr || c->masks.next == nullptr) return;
    auto* row = reinterpret_cast<uint32_t*>(alloc_ptr(static_cast<int32_t>(c->width * sizeof(uint32_t))));
    if (row == nullptr) return;
    for (list_node* n = c->masks.next; n != &c->masks; n = n->next) {
        auto* mask = reinterpret_cast<mask_channel*>(n);
        geometry_snapshot* g = new_entry(r);
        if (g == nullptr) {
            free_ptr(reinterpret_cast<Ptr>(row));
            report_error(message_out_of_memory);
            return;
        }
        g->picture = c;
        g->mask = mask;
        g->bounds = c->bounds;
        g->origin_x = c->origin_h;
        g->origin_y = c->origin_v;
        g->rows = c->height;
        g->columns = c->width;
        IPictureDatabase* source = slot_database(mask->plane);
        if (source == nullptr) continue;
        r->busy = 1;
        picture_database copy{};
        const bool made = wrap_plane_slot(copy,
                                          RIP_instance().CreatePictureDatabase(
                                              c->width, c->height, source->GetConstValue(), tdt_pixels, 0, 0),
                                          c, mask->plane.owns);
        r->busy = 0;
        if (!made) {
            ++undo_failures;
            continue;
        }
        IPictureDatabase* to = slot_database(copy);
        for (int16_t y = 0; y < c->height; ++y) {
            source->pb_get_mask(y, 0, c->width, row, 3, false);
            to->pb_put_mask(y, 0, c->width, row, 3, false);
        }
        g->image = mask->plane;
        mask->plane = copy;
    }
    free_ptr(reinterpret_cast<Ptr>(row));
}

void snapshot_canvas_for_undo(canvas* c) {
    undo_record* r = open_step_of(c);
    if (r == nullptr || c->height <= 0 || c->width <= 0) return;
    auto* row = reinterpret_cast<uint32_t*>(alloc_ptr(static_cast<int32_t>(c->width * sizeof(uint32_t))));
    if (row == nullptr) return;
    geometry_snapshot* g = new_entry(r);
    if (g == nullptr) {
        free_ptr(reinterpret_cast<Ptr>(row));
        return;
    }
    g->is_document = 1;
    g->picture = c;
    g->rows = c->height;
    g->columns = c->width;
    set_cursor_by_id(cursor_watch, false);

    IPictureDatabase* image = slot_database(c->image_plane);
    r->busy = 1;
    bool made =
        image != nullptr && wrap_plane_slot(g->image,
                                            RIP_instance().CreatePictureDatabase(
                                                c->width, c->height, c->paper_color | 0xff000000u,
                                                image->GetType(), image->GetMinVal(), image->GetMaxVal()),
                                            c, c->image_plane.owns);
    struct plane_pair {
        picture_database* plane;
        picture_database* copy;
    } extras[] = {{&c->extra_plane, &g->extra}, {&c->aux_plane, &g->plane4}};
    for (auto& p : extras) {
        IPictureDatabase* like = slot_database(*p.plane);
        if (like == nullptr) continue;
        if (!wrap_plane_slot(*p.copy, RIP_instance().CreatePictureDatabase(c->width, c->height, like), c,
                             p.plane->owns))
            made = false;
    }
    r->busy = 0;
    g->bounds = c->bounds;
    g->origin_x = c->origin_h;
    g->origin_y = c->origin_v;
    if (!made) {
        // Without every copy the document keeps its own planes; the entry holds nothing to put back.
        release_database_ref(g->image);
        release_database_ref(g->extra);
        release_database_ref(g->plane4);
        ++undo_failures;
        free_ptr(reinterpret_cast<Ptr>(row));
        return;
    }
    copy_rows(image, slot_database(g->image), c->height, c->width, row);
    std::swap(g->image, c->image_plane);
    for (auto& p : extras) {
        if (slot_database(*p.copy) == nullptr) continue;
        copy_rows(slot_database(*p.plane), slot_database(*p.copy), c->height, c->width, row);
        std::swap(*p.copy, *p.plane);
    }
    free_ptr(reinterpret_cast<Ptr>(row));
    snapshot_masks_for_undo(c);
    if (database_is_valid(c->spare_plane)) dispose_database_ref(c->spare_plane);
    c->spare_plane = picture_database{};
    c->bounds = Rect{0, 0, c->height, c->width};
}

bool snapshot_layer_for_undo(canvas* c, picture* layer) {
    undo_record* r = open_step_of(c);
    IPictureDatabase* image = layer ? slot_database(layer->image_plane) : nullptr;
    if (r == nullptr || image == nullptr) return false;
    const int16_t rows = static_cast<int16_t>(image->GetYTiles() * kRipTileSide);
    const int16_t columns = static_cast<int16_t>(image->GetXTiles() * kRipTileSide);
    auto* row = reinterpret_cast<uint32_t*>(alloc_ptr(static_cast<int32_t>(columns * sizeof(uint32_t))));
    if (row == nullptr) return false;
    geometry_snapshot* g = new_entry(r);
    if (g == nullptr) {
        free_ptr(reinterpret_cast<Ptr>(row));
        return false;
    }
    g->picture = layer;
    g->rows = layer->height;
    g->columns = layer->width;
    g->bounds = layer->bounds;
    g->origin_x = layer->origin_h;
    g->origin_y = layer->origin_v;
    struct plane_pair {
        picture_database* plane;
        picture_database* copy;
    } planes[] = {{&layer->image_plane, &g->image},
                  {&layer->extra_plane, &g->extra},
                  {&layer->aux_plane, &g->plane4},
                  {&layer->wet_plane, &g->wet}};
    r->busy = 1;
    bool made = true;
    for (auto& p : planes) {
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
