// Opening and closing undo steps. Opening makes empty snapshot databases like the planes to be saved;
// tiles reach them either by aliasing a known rectangle at once or by a copy just before their first
// write, and the commit separates tiles still shared with the target.
#include "Scripts/undo_steps.h"

#include <algorithm>
#include <cstring>

#include "Base/current_document.h"
#include "Base/pending_change.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_sub_steps.h"
#include "Selections/channel_entry.h"
#include "Selections/mask_channel.h"
#include "Selections/selection_commands.h"
#include "Selections/selection_undo.h"

namespace {

// Null until a hook is set. notify_undo_event tests it before the call, so steps can open with no
// hook installed.
void (*g_undo_event_hook)() = nullptr;

// Width of one mask tile counted in mask columns. Mask planes pack several mask columns into a
// pixel, so horizontal tile numbers need this divisor, while rows still divide by kRipTileSide.
constexpr int kMaskTileColumns = kRipMaskTileBytesAcross;

// Decides whether an optional plane takes part in a snapshot. The slot, its block and the database
// are tested in that order, because each test dereferences what the one before it proved non-null.
bool slot_is_live(const picture_database& slot) {
    return slot.block != nullptr && slot.block->db != nullptr && slot.block->db->IsValid();
}

// The newest step sits right behind the list head. A null next means the list was never
// initialised, so it is tested before list_is_empty looks at the links. The cast relies on the
// list node being the first thing in undo_record.
undo_record* front_record(canvas* c) {
    if (c == nullptr || c->undo_list.next == nullptr || list_is_empty(&c->undo_list)) return nullptr;
    return reinterpret_cast<undo_record*>(c->undo_list.next);
}

// Has to run before the redo list is emptied or a record is inserted, since both follow the links
// of the heads. A head that is already linked is left alone, so existing steps survive.
void ensure_lists(canvas* c) {
    if (c->undo_list.next == nullptr) list_init(&c->undo_list);
    if (c->redo_list.next == nullptr) list_init(&c->redo_list);
}

// Takes the front record each time round instead of stepping along the list, because the node just
// visited is gone after the discard. The unlink comes first so that the list no longer refers to a
// record being released.
void drop_redo_list(canvas* c) {
    while (!list_is_empty(&c->redo_list)) {
        auto* r = reinterpret_cast<undo_record*>(c->redo_list.next);
        unlink_undo_record(r);
        discard_undo_record(r);
    }
}

// Commits, drops the redo list and puts a fresh record of the kind at the front of the undo list.
undo_record* open_record(canvas* c, int16_t kind, int16_t command) {
    // Comes before every test, so the previous step is separated and undo_failures restarts even
    // when no new step can be opened. The commit works on the newest step of current_canvas, which
    // need not be c.
    commit_undo_record();
    if (c == nullptr || c->undo_suspended) return nullptr;
    ensure_lists(c);
    // A new step starts a new line of changes, so the steps that could have been redone no longer
    // fit the document.
    drop_redo_list(c);
    undo_record* r = alloc_undo_record();
    if (r == nullptr) return nullptr;
    r->kind = kind;
    r->command = command;
    r->stamp = get_ticks();
    // Insertion right after the head is what makes front_record return this record to the
    // functions that go on filling it in.
    list_insert_after(&c->undo_list, as_node(r));
    // Empty lists must link to themselves: commit_undo_copies, for one, walks steps until it comes
    // back to the head.
    for (list_node* head : {&r->floaters, &r->layer_moves, &r->geometry, &r->mosaic_tiles, &r->mosaic_colours,
                            &r->shape_points, &r->steps, &r->shape_attributes})
        list_init(head);
    // The hook sees a record that has its kind, command and stamp and is already in the list, but
    // whose target and plane copies are still to be filled in by the caller.
    notify_undo_event();
    return r;
}

// Tile numbers, not pixels, with both ends included. A last row or column below the first one
// means no tiles at all.
struct tile_range {
    int first_row, first_column, last_row, last_column;
};

// Clips a pixel rectangle to the plane and turns it into the tiles it touches, partly covered ones
// included. The tile width is a parameter because mask planes and pixel planes count columns
// differently.
tile_range range_of(Rect rect, int16_t rows, int16_t columns, int tile_columns) {
    const int top = rect.top < 1 ? 0 : rect.top;
    const int left = rect.left < 1 ? 0 : rect.left;
    const int bottom = std::min<int>(rect.bottom, rows);
    const int right = std::min<int>(rect.right, columns);
    // An empty clipped rectangle gives a range that aliases nothing.
    if (top >= bottom || left >= right) return {0, 0, -1, -1};
    // Bottom and right are exclusive, hence the minus one. With a tile side of S, a rectangle from
    // 0 to S ends at (S - 1) / S = 0 and takes one tile, while one from 0 to S + 1 ends at tile 1
    // and takes two.
    return {top / kRipTileSide, left / tile_columns, (bottom - 1) / kRipTileSide, (right - 1) / tile_columns};
}

// Tiles go from the live plane to the step's copy, so the live database makes the call and the
// copy is its argument. A missing database on either side is reported as a failure.
bool alias_plane(const picture_database& plane, const picture_database& copy, bool share,
                 const tile_range& t) {
    IPictureDatabase* live = slot_database(plane);
    IPictureDatabase* undo = slot_database(copy);
    if (live == nullptr || undo == nullptr) return false;
    return live->alias_db(share, undo, t.first_row, t.first_column, t.last_row, t.last_column);
}

// The result is added to undo_failures by the commit. A slot without a database has nothing to
// separate and adds 0.
int32_t separate(picture_database& copy) {
    IPictureDatabase* db = slot_database(copy);
    return db == nullptr ? 0 : db->cleanup_aliased_pdb();
}

// Whether a channel entry names a mask that a snapshot of the target copies on its own.
mask_channel* snapshot_mask_of(canvas* c, picture* layer, channel_entry* entry) {
    // Without an entry the current channel decides. For the canvas both canvas masks and layer
    // masks qualify; for a layer only its own layer mask does. A null result makes open_snapshot
    // copy the image plane even for a mask-only step.
    if (entry == nullptr) entry = static_cast<channel_entry*>(c->current_channel);
    if (entry == nullptr || entry->mask == nullptr) return nullptr;
    if (layer == nullptr) {
        const bool own = entry->kind == channel_canvas_mask || entry->kind == channel_layer_mask;
        return own ? entry->mask : nullptr;
    }
    return (entry->kind == channel_layer_mask && layer->layer_mask == entry->mask) ? entry->mask : nullptr;
}

// Shared core of the canvas and layer snapshots. It prepares copies of the right size and notes
// where the target was; the tiles themselves follow through save_undo_rect_of or
// save_tile_for_undo.
bool open_snapshot(canvas* c, picture* target, bool mask_only, int16_t command, channel_entry* entry) {
    undo_record* r = open_record(c, undo_kind_pixels, command);
    if (r == nullptr) return false;
    int16_t h = target->height;
    int16_t w = target->width;
    picture* layer = target == c ? nullptr : target;
    if (mask_only) {
        r->mask = snapshot_mask_of(c, layer, entry);
        if (r->mask != nullptr) {
            // Four mask columns share one pixel of the plane, rounded up so that a partial group
            // still has room: a width of 10 gives (10 + 3) / 4 = 3.
            w = static_cast<int16_t>((w + 3) / 4);
            if (layer == nullptr && entry != nullptr && entry->kind == channel_layer_mask) {
                Rect mb;
                get_mask_bounds(r->mask, &mb);
                // A layer mask edited on the canvas has its own top left corner, so the copy
                // reaches from there to the canvas's bottom right. With a canvas height of 100, a
                // mask top of 20 gives 80 rows and a top of -20 gives 120.
                h = static_cast<int16_t>(c->height - mb.top);
                w = static_cast<int16_t>((c->width - mb.left + 3) / 4);
            }
        }
    }
    r->busy = 1;
    const picture_database& source = r->mask != nullptr ? r->mask->plane : target->image_plane;
    // A copy that cannot be made is counted but does not stop the step from opening. Callers that
    // need a complete step must look at undo_failures, as begin_kept_undo_rect does.
    if (!make_plane_slot_like(r->image_copy, source, c, w, h)) ++undo_failures;
    if (!mask_only) {
        // Ties each optional plane to its copy and to the flag that says the copy exists. Saving
        // and committing consult these flags, so a flag may be raised only after its copy was
        // made.
        struct plane_pair {
            picture_database* plane;
            picture_database* copy;
            uint8_t* flag;
        } pairs[] = {{&target->wet_plane, &r->wet_copy, &r->wet_saved},
                     {&target->extra_plane, &r->extra_copy, &r->extra_saved},
                     {&target->aux_plane, &r->plane4_copy, &r->plane4_saved},
                     {&target->spare_plane, &r->plane5_copy, &r->plane5_saved}};
        for (auto& p : pairs) {
            // A plane the target does not have is no failure; its flag simply stays unset.
            if (!slot_is_live(*p.plane)) continue;
            if (make_plane_slot_like(*p.copy, *p.plane, c, w, h))
                *p.flag = 1;
            else
                ++undo_failures;
        }
    }
    r->busy = 0;
    // Passed on as the share argument when tiles are aliased, and read again by the commit, which
    // separates copies only for a step that has it set.
    r->tiles_shared = RIP_instance().GetTileManager().GetTempFileOpen() ? 1 : 0;
    r->canvas = c;
    r->target = target;
    r->target_bounds = target->bounds;
    r->selection_saved = mask_only ? 1 : 0;
    r->last_point_h = last_stroke_point[0];
    r->last_point_v = last_stroke_point[1];
    if (layer != nullptr) {
        layer->thumbnails_dirty = 0;
        r->layer_snapshot = 1;
        r->rows = layer->height;
        r->columns = layer->width;
        r->content_x = layer->content_h;
        r->content_y = layer->content_v;
        r->origin_x = layer->origin_h;
        r->origin_y = layer->origin_v;
    }
    return true;
}

// Only these kinds get pixel steps through begin_layer_undo_for and begin_kept_undo_rect. A null
// layer gives false, so callers need no test of their own.
bool is_snapshot_layer_kind(const picture* layer) {
    return layer != nullptr &&
           (layer->kind == picture_kind_pixel || layer->kind == picture_kind_water_color ||
            layer->kind == picture_kind_liquid_ink);
}

} // namespace

void set_undo_event_hook(void (*hook)()) {
    g_undo_event_hook = hook;
}

void notify_undo_event() {
    if (g_undo_event_hook != nullptr) g_undo_event_hook();
}

undo_record* newest_undo_record() {
    return front_record(current_canvas);
}

// Separates the copies held by the record itself and then those in its list of smaller steps.
// Failures add up in undo_failures and do not end the walk, so one bad plane does not keep the
// others from being separated.
void commit_undo_copies(undo_record* r) {
    if (is_pixel_kind(r)) undo_failures += separate(r->image_copy);
    if (r->wet_saved) undo_failures += separate(r->wet_copy);
    if (r->extra_saved) undo_failures += separate(r->extra_copy);
    if (r->plane4_saved) undo_failures += separate(r->plane4_copy);
    if (r->plane5_saved) undo_failures += separate(r->plane5_copy);
    if (r->steps.next == nullptr) return;
    for (list_node* n = r->steps.next; n != &r->steps; n = n->next) {
        auto* s = reinterpret_cast<undo_step*>(n);
        // Other step types are passed over before their plane flags are read.
        if (s->type != step_layer_planes) continue;
        if (s->image_saved) undo_failures += separate(s->image);
        if (s->extra_saved) undo_failures += separate(s->extra);
        if (s->plane4_saved) undo_failures += separate(s->plane4);
    }
}

// Opens a step of any kind on the canvas. Pixel kinds also get an image copy with no tiles saved
// yet; other kinds get a bare record for the caller to fill in. A null canvas is turned away
// inside open_record, before c is used here.
bool begin_undo_record(canvas* c, int16_t kind, int16_t command, bool with_wet_paint) {
    undo_record* r = open_record(c, kind, command);
    if (r == nullptr) return false;
    if (is_pixel_kind(r)) {
        r->busy = 1;
        if (!make_plane_slot_like(r->image_copy, c->image_plane, c, c->width, c->height)) ++undo_failures;
        r->busy = 0;
    }
    r->tiles_shared = RIP_instance().GetTileManager().GetTempFileOpen() ? 1 : 0;
    r->canvas = c;
    r->target = c;
    r->target_bounds = c->bounds;
    if (with_wet_paint && c->wet_paint != nullptr && slot_is_live(c->aux_plane) &&
        make_plane_slot_like(r->plane4_copy, c->aux_plane, c, c->width, c->height))
        r->plane4_saved = 1;
    return true;
}

// A null canvas returns before open_record, so the previous step is not committed in that case.
// With undo suspended the result is also false, but the previous step has been committed.
bool begin_undo_snapshot(canvas* c, bool mask_only, int16_t command, channel_entry* entry) {
    if (c == nullptr) return false;
    return open_snapshot(c, c, mask_only, command, entry);
}

bool begin_layer_undo_snapshot(canvas* c, picture* layer, bool mask_only, int16_t command,
                               channel_entry* entry) {
    if (c == nullptr || layer == nullptr) return false;
    return open_snapshot(c, layer, mask_only, command, entry);
}

// Works on the newest step, whichever that is, and does not compare pic with the step's target.
// The caller must therefore have just opened a step for the same picture.
bool save_undo_rect_of(canvas* c, picture* pic, const Rect* rect, bool mask_only) {
    if (c == nullptr || c->undo_suspended || pic == nullptr || rect == nullptr) return false;
    undo_record* r = front_record(c);
    if (r == nullptr) return false;
    const bool share = r->tiles_shared != 0;
    // A mask-only step that found no mask holds the image plane instead and goes on to the pixel
    // path below.
    if (mask_only && r->mask != nullptr) {
        Rect clip = *rect;
        auto* entry = static_cast<channel_entry*>(c->current_channel);
        if (entry != nullptr && entry->kind == channel_layer_mask) {
            Rect mb;
            get_mask_bounds(r->mask, &mb);
            clip.bottom = static_cast<int16_t>(clip.bottom - mb.top);
            clip.right = static_cast<int16_t>(clip.right - mb.left);
        }
        // The image_copy slot holds the mask's tiles in this case. Columns are divided by the mask
        // tile width, since the rectangle counts mask columns and not packed pixels.
        return alias_plane(r->mask->plane, r->image_copy, share,
                           range_of(clip, pic->height, pic->width, kMaskTileColumns));
    }
    const tile_range t = range_of(*rect, pic->height, pic->width, kRipTileSide);
    // Every plane is saved as far as it can be; one that could not be makes the whole save a failure.
    bool ok = alias_plane(pic->image_plane, r->image_copy, share, t);
    // alias_plane stands to the left of the && on purpose: with ok first, an earlier failure would
    // skip the call and leave this plane's tiles unsaved.
    if (r->wet_saved) ok = alias_plane(pic->wet_plane, r->wet_copy, share, t) && ok;
    if (r->extra_saved) ok = alias_plane(pic->extra_plane, r->extra_copy, share, t) && ok;
    if (r->plane4_saved) ok = alias_plane(pic->aux_plane, r->plane4_copy, share, t) && ok;
    if (r->plane5_saved) ok = alias_plane(pic->spare_plane, r->plane5_copy, share, t) && ok;
    return ok;
}

bool begin_kept_undo_rect(canvas* c, picture* target, const Rect* rect, bool mask_only, int16_t command) {
    if (c == nullptr || target == nullptr || rect == nullptr) return false;
    const bool on_canvas = target == c;
    if (!on_canvas && !is_snapshot_layer_kind(target)) return false;
    // Opening runs the commit, which zeroes undo_failures. The count tested below therefore covers
    // just the commit of the previous step and the copies made here.
    const bool opened = on_canvas ? begin_undo_snapshot(c, mask_only, command, nullptr)
                                  : begin_layer_undo_snapshot(c, target, mask_only, command, nullptr);
    if (!opened) return false;
    // Opening counts the planes it could not make a copy of; the step keeps every plane or is no step.
    if (undo_failures == 0 && save_undo_rect_of(c, target, rect, mask_only)) return true;
    // A step that does not hold the area would give back something other than what was there: it goes.
    undo_record* r = front_record(c);
    // The opening succeeded, so the front record is the new step and not an older one. Redo steps
    // were dropped by the opening and do not come back with its removal.
    unlink_undo_record(r);
    free_undo_record(r);
    return false;
}

void save_undo_rect(canvas* c, const Rect* rect, bool mask_only) {
    save_undo_rect_of(c, c, rect, mask_only);
}

// Saves only when a step was opened; otherwise the rectangle would be put into the step before it.
void begin_undo_with_rect(canvas* c, const Rect* rect, bool mask_only, int16_t command) {
    if (begin_undo_snapshot(c, mask_only, command, nullptr)) save_undo_rect(c, rect, mask_only);
}

void begin_undo_rect(canvas* c, const Rect* rect, int16_t command) {
    begin_undo_with_rect(c, rect, false, command);
}

// A null rectangle stands for the whole layer, in the layer's own coordinates from 0, 0 to its
// height and width. Layers of other kinds get no step, and the caller is not told.
void begin_layer_undo_for(canvas* c, picture* layer, const Rect* rect, bool mask_only, int16_t command) {
    if (c == nullptr || !is_snapshot_layer_kind(layer)) return;
    const Rect whole{0, 0, layer->height, layer->width};
    if (rect == nullptr) rect = &whole;
    if (begin_layer_undo_snapshot(c, layer, mask_only, command, nullptr))
        save_undo_rect_of(c, layer, rect, mask_only);
}

void begin_layer_undo_for_rect(canvas* c, picture* layer, const Rect* rect, int16_t command) {
    begin_layer_undo_for(c, layer, rect, false, command);
}

// Takes the layer that is current at the time of the call. The canvas is tested here because
// current_layer is read from it.
void begin_layer_undo(canvas* c, const Rect* rect, bool mask_only, int16_t command) {
    if (c == nullptr) return;
    begin_layer_undo_for(c, c->current_layer, rect, mask_only, command);
}

void begin_layer_undo_rect(canvas* c, const Rect* rect, int16_t command) {
    begin_layer_undo(c, rect, false, command);
}

// More than a question: it commits the newest step first, which also resets undo_failures.
bool newest_undo_step_is(int16_t kind, int16_t command) {
    commit_undo_record();
    undo_record* r = newest_undo_record();
    return r != nullptr && r->kind == kind && r->command == command;
}

// The counter is zeroed after the pending change has ended and before the copies are separated, so
// afterwards it holds the failures of this commit alone. With no step, or one whose tiles are not
// shared, the reset is all that remains.
void commit_undo_record() {
    end_pending_change();
    undo_failures = 0;
    undo_record* r = newest_undo_record();
    if (r == nullptr || !r->tiles_shared) return;
    commit_undo_copies(r);
    // Makes a second commit of the same step do nothing to its copies.
    r->tiles_shared = 0;
}

// With undo off the tile is only loaded and the call succeeds. With undo on, a missing step or
// database is counted in undo_failures and also returned as 1.
int16_t save_tile_for_undo(IPictureDatabase* db, int16_t column, int16_t row, bool undo_on,
                           IPictureDatabase* undo_db) {
    if (!undo_on) {
        if (db != nullptr) db->load_tile(column, row, true, false);
        return 0;
    }
    undo_record* r = newest_undo_record();
    if (r == nullptr) {
        ++undo_failures;
        return 1;
    }
    // Each further plane of the target keeps its old tiles in the step's copy of that plane (the depth
    // plane, a watercolour layer's water and pigment).
    if (undo_db == nullptr && r->target != nullptr && db != nullptr) {
        const struct {
            uint8_t saved;
            const picture_database& live;
            const picture_database& copy;
        } planes[] = {{r->extra_saved, r->target->extra_plane, r->extra_copy},
                      {r->wet_saved, r->target->wet_plane, r->wet_copy},
                      {r->plane4_saved, r->target->aux_plane, r->plane4_copy}};
        // The plane is recognised by its database pointer, so db must be the very database the
        // step's target uses now.
        for (const auto& p : planes)
            if (p.saved && slot_database(p.live) == db) undo_db = slot_database(p.copy);
    }
    // Anything not matched above belongs to image_copy. That covers the image plane and also a
    // mask, since a mask-only snapshot keeps its mask's tiles in that slot.
    if (undo_db == nullptr) undo_db = slot_database(r->image_copy);
    if (undo_db == nullptr || !undo_db->IsValid() || db == nullptr) {
        ++undo_failures;
        return 1;
    }
    db->TouchTile(undo_db, column, row);
    return 0;
}

// The canvas is returned whether or not a step was opened, so a result that is not null does not
// prove that there is one.
canvas* begin_command_undo(int16_t command) {
    canvas* c = current_canvas;
    if (!begin_undo_record(c, undo_kind_command_steps, command, false)) return c;
    undo_record* r = front_record(c);
    r->canvas = c;
    r->other_layer = c->current_layer;
    return c;
}

bool begin_layer_copy_undo(canvas* c, picture* layer, int16_t command, int16_t kind) {
    if (c == nullptr || layer == nullptr || !begin_undo_record(c, kind, command, false))
        return false;
    undo_record* r = front_record(c);
    r->layer = layer;
    r->saved_mask = layer->layer_mask;
    IPictureDatabase* source = slot_database(layer->image_plane);
    if (source == nullptr) return false;
    // Sizes come from whole tiles and not from the layer's height and width, so pixels in the
    // outer tiles beyond the layer's edge are copied too.
    const int w = source->GetXTiles() * kRipTileSide;
    const int h = source->GetYTiles() * kRipTileSide;
    auto* row = reinterpret_cast<uint32_t*>(alloc_ptr(static_cast<int32_t>(w * sizeof(uint32_t))));
    if (row == nullptr) return false;
    if (!make_plane_slot_like(r->layer_copy, layer->image_plane, nullptr, static_cast<int16_t>(w),
                        static_cast<int16_t>(h))) {
        free_ptr(reinterpret_cast<Ptr>(row));
        return false;
    }
    IPictureDatabase* copy = slot_database(r->layer_copy);
    // Pixels are copied through the row buffer and not aliased, so the copy is complete at once
    // and needs no separating at commit.
    for (int y = 0; y < h; ++y) {
        source->pb_get(static_cast<short>(y), 0, static_cast<short>(w), row);
        copy->pb_put(static_cast<short>(y), 0, static_cast<short>(w), row);
    }
    free_ptr(reinterpret_cast<Ptr>(row));
    return true;
}

namespace {

// The rectangle spans the whole canvas, so every tile of the mask within the clipped range is kept
// before its values change.
bool open_mask_values_step(canvas* c, channel_entry* entry, int16_t command) {
    if (!begin_undo_snapshot(c, true, command, entry)) return false;
    const Rect all{0, 0, c->height, c->width};
    save_undo_rect(c, &all, true);
    return true;
}

bool open_mask_added_step(canvas* c, mask_channel* mask, int16_t command) {
    if (!begin_undo_record(c, undo_kind_mask_added, command, false)) return false;
    undo_record* r = front_record(c);
    if (r == nullptr) return false;
    r->canvas = c;
    r->mask_link = mask;
    return true;
}

// Keeps the removed mask itself and not a copy of its pixels. mask_link holds the before argument
// here, whereas a mask-added step keeps the new mask in that field.
bool open_mask_deleted_step(canvas* c, mask_channel* mask, mask_channel* before, int16_t command) {
    if (!begin_undo_record(c, undo_kind_mask_deleted, command, false)) return false;
    undo_record* r = front_record(c);
    if (r == nullptr) return false;
    r->canvas = c;
    r->removed_mask = mask;
    r->mask_link = before;
    return true;
}

// Only settings are kept, no pixels. Layer masks and other masks use separate fields of the
// record, and just one of the two mask pointers is set here. The name is kept only for masks that
// are not layer masks.
bool open_mask_attributes_step(canvas* c, mask_channel* m, bool layer_mask, int16_t command) {
    if (!begin_undo_record(c, undo_kind_mask_attributes, command, false)) return false;
    undo_record* r = front_record(c);
    if (r == nullptr) return false;
    r->canvas = c;
    if (layer_mask) {
        r->attribute_layer_mask = m;
        r->layer_mask_view = m->active;
        r->layer_mask_opacity = static_cast<uint16_t>(m->value16);
        r->layer_mask_colour = static_cast<uint32_t>(m->value32);
    } else {
        r->attribute_mask = m;
        r->mask_inverted = m->view_masked;
        r->mask_opacity = static_cast<uint16_t>(m->value16);
        r->mask_colour = static_cast<uint32_t>(m->value32);
        // The copy takes the whole array, so both arrays must have the same size; a change to one
        // of them stops the build here.
        static_assert(sizeof r->mask_name == sizeof m->name);
        std::memcpy(r->mask_name, m->name, sizeof r->mask_name);
    }
    return true;
}

void open_layer_pixels_step(canvas* c, const Rect* rect, int16_t command) {
    begin_layer_undo(c, rect, false, command);
}

// The step the last selection step's opening made, null when it made none.
const undo_record* g_selection_step = nullptr;

// begin_undo_with_selection returns nothing, so a changed front record is the sign that a step was
// opened. With undo suspended the front stays the same and the pointer becomes null.
void open_selection_step(canvas* c, int16_t command) {
    const Rect all{0, 0, c->height, c->width};
    const undo_record* before = front_record(c);
    begin_undo_with_selection(c, &all, command);
    const undo_record* now = front_record(c);
    g_selection_step = now != before ? now : nullptr;
}

// Takes over the copy in every case: it is either stored in the step or freed here, so the caller
// must not use it afterwards. A step that already has a selection copy keeps the first one.
void keep_selection_copy(canvas* c, saved_selection* copy) {
    undo_record* r = front_record(c);
    // Only the step the command itself opened takes the copy, never an older one.
    if (r == nullptr || r != g_selection_step || r->selection_copy != nullptr) {
        free_selection_copy(copy);
        return;
    }
    r->selection_copy = copy;
}

} // namespace

// Only assigns function pointers, so a second call changes nothing. The initialiser at the end
// runs it once by itself.
void install_selection_undo_steps() {
    selection_undo.mask_values = open_mask_values_step;
    selection_undo.mask_added = open_mask_added_step;
    selection_undo.mask_deleted = open_mask_deleted_step;
    selection_undo.mask_attributes = open_mask_attributes_step;
    selection_undo.layer_pixels = open_layer_pixels_step;
    selection_undo.canvas_pixels = begin_undo_rect;
    selection_undo.selection = open_selection_step;
    selection_undo.selection_copy = keep_selection_copy;
    selection_undo.commit = commit_undo_record;
}

namespace {

// The hooks are in place before any code runs: the selection operations never find them empty, whether
// or not the script commands registered first.
[[maybe_unused]] const bool selection_undo_installed = (install_selection_undo_steps(), true);

} // namespace
