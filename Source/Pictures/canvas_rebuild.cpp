/*
 * Empties the current canvas so that new content can be loaded into it, and gives it a new image
 * database when the size changes. The undo and redo steps go first, then the layers, masks and
 * channels, then the planes are replaced, and last a new composite channel is made. The steps work
 * on the canvas in place, so pointers to it stay valid, while pointers to its layers or undo
 * records do not.
 */
#include "Pictures/canvas_rebuild.h"

#include "AppShell/document_zoom.h"
#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Pictures/thumbnails.h"
#include "Scripts/undo_record.h"
#include "Selections/channel_list.h"
#include "Selections/frisket.h"
#include "Selections/mask_channel.h"
#include "Selections/selection_outline.h"
#include "Strokes/impasto_depth.h"
#include "Platform/DAR32_14/dar_memory.h"

uint32_t g_canvas_fill_color = 0x00FFFFFF;

namespace {


// A head with a null next pointer was never set up; it becomes an empty list here so that the
// loops over it can start.
void ensure_list(list_node& head) {
    if (head.next == nullptr) list_init(&head);
}

void free_records(list_node& head, void (*free_one)(list_node*)) {
    ensure_list(head);
    while (!list_is_empty(&head)) {
        list_node* n = head.next;
        // The node is unlinked before it is freed, because free_one may release the memory that
        // holds its links.
        list_remove(n);
        free_one(n);
    }
    list_init(&head);
}

void free_layer(list_node* n) {
    dispose_layer(as_picture(as_layer(n)));
}

// Layers, masks, channels, annotations and the selection state go; what is left is a bare canvas.
void clear_canvas_contents(canvas* c) {
    c->selection_from_friskets = 0;
    ensure_list(c->friskets);
    free_frisket_list(&c->friskets);
    free_annotations(c);
    // The current layer is cleared before the layers are freed, so that it never points to a
    // disposed one.
    set_current_layer(c, nullptr);
    free_records(c->children, free_layer);
    ensure_list(c->masks);
    ensure_list(c->channels);
    free_canvas_masks(c);
    list_init(&c->masks);
    list_init(&c->channels);
    free_span_blocks(c);
    c->selection_outline.next = c->selection_outline.prev = nullptr;
    c->selection_active = 0;
    c->selection_mask_present = 0;
    c->drawing_limited = 0;
    c->selection_is_rect = 0;
    c->next_mask_number = 1;
}

// A new image database of the new size made like the old one; the depth plane follows when there was
// a valid one.
bool resize_planes(canvas* c, int16_t height, int16_t width) {
    picture_database fresh{};
    // The new database is made before the old one is disposed, so a failure here leaves the planes
    // and the size as they were.
    if (!make_plane_slot_like(fresh, c->image_plane, c, width, height)) return false;
    const bool had_depth = database_is_valid(c->extra_plane);
    dispose_database_ref(c->image_plane);
    c->image_plane = fresh;
    c->image_plane.owner = c;
    if (had_depth) dispose_database_ref(c->extra_plane);
    c->height = height;
    c->width = width;
    // Runs after the new height and width are stored, since it is given only the canvas to work
    // from.
    if (had_depth) ensure_depth_database(c);
    free_all_thumbnails(); // the current canvas's cache: every thumbnail shows the old size
    return true;
}

} // namespace

void empty_undo_lists(canvas* c) {
    if (c == nullptr) return;
    for (list_node* head : {&c->undo_list, &c->redo_list}) {
        ensure_list(*head);
        const bool redo = head == &c->redo_list;
        while (!list_is_empty(head)) {
            // The cast relies on the list node lying at the very start of undo_record.
            auto* r = reinterpret_cast<undo_record*>(head->next);
            unlink_undo_record(r);
            if (redo)
                discard_undo_record(r);
            else
                release_undo_record(r);
        }
    }
}

canvas* rebuild_current_canvas(int16_t height, int16_t width, const file_reference* file, bool clear) {
    (void)file;
    canvas* c = current_canvas;
    if (c == nullptr) return nullptr;
    empty_undo_lists(c);
    const bool resized = height != c->height || width != c->width;
    if (resized) clear = true;
    if (clear) clear_canvas_contents(c);
    if (resized) {
        // The undo steps and the contents are already gone here, so a null return leaves an
        // emptied canvas of its old size.
        if (height < 1 || width < 1 || height > max_canvas_side || width > max_canvas_side) {
            report_error(message_no_memory_for_document);
            return nullptr;
        }
        set_cursor_by_id(cursor_watch, false);
        const bool made = resize_planes(c, height, width);
        set_cursor_by_id(cursor_arrow, false);
        if (!made) {
            report_error(message_no_memory_for_document);
            return nullptr;
        }
        // The scroll space and the visible part follow the new size.
        set_document_zoom(c->zoom, nullptr);
    }
    // Clearing emptied the channel list, so the composite channel has to be made again, also when
    // the size stayed the same.
    if (clear && !make_composite_channel(c)) {
        report_error(message_no_memory_for_document);
        return nullptr;
    }
    return c;
}

void fill_beyond_picture(canvas* c) {
    if (c == nullptr) return;
    IPictureDatabase* db = slot_database(c->image_plane);
    if (db == nullptr) return;
    // Only the low 24 bits of the colour count: 0x00FFFFFF is written as 0xFFFFFFFF.
    db->FillExtraData(c->width, c->height,
                      static_cast<int>(0xFF000000u | (g_canvas_fill_color & 0x00FFFFFFu)));
}
