/*
 * Moves rows, columns and tiles of pixels between picture databases, mixing old and new pixels
 * where the selection limits drawing. The selection functions take the selection from
 * current_canvas: a layer's position is moved by its origin to find the matching canvas pixels,
 * while the canvas itself is mixed by its own mask. They keep intermediate pixels in the shared
 * view row buffers, so a call may overwrite what those held. The rectangle copy and the undo read
 * leave the selection out; the undo read holds references to its databases while it works.
 */
#include "Pictures/row_writes.h"

#include "Base/current_document.h"
#include "DocumentWindows/view_row_buffers.h"
#include "GessaryRIPLib/GessaryRIPLib.h"

#include <algorithm>
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/undo_record.h"
#include "Selections/selection_mix.h"

namespace {

// Having no current canvas counts as unlimited, so c may be used without a null check once this is
// true.
bool limited(const canvas* c) {
    return c && c->drawing_limited;
}

IPictureDatabase* image(picture* p) {
    return slot_database(p->image_plane);
}

} // namespace

// When drawing is limited, new_pixels is handed to the mix and then written, so the caller's row
// must be writable and may hold the mixed result afterwards. It must not lie in view row buffers a
// or b, which can be overwritten here before the mix. The result is 0 on every path, also when
// nothing was written, and so tells the caller nothing.
int32_t put_row_through_selection(picture* target, int16_t v, int16_t h, int16_t count, uint32_t* new_pixels,
                                  const uint32_t* old_pixels) {
    if (target == nullptr || image(target) == nullptr || count <= 0) return 0;
    canvas* c = current_canvas;
    if (!limited(c)) {
        image(target)->pb_put_nomask(v, h, count, new_pixels);
        return 0;
    }
    if (!alloc_view_row_buffers(count)) return 0;
    uint32_t* a = view_row_buffer(view_row_a);
    uint32_t* b = view_row_buffer(view_row_b);
    if (target == c) {
        if (!old_pixels) {
            image(target)->pb_get(v, h, count, a);
            old_pixels = a;
        }
        mix_by_own_mask(new_pixels, old_pixels, count);
    } else {
        // Layer positions count from the layer's own corner: with origin_v 20, layer row 5 is
        // matched with canvas row 25.
        image(c)->pb_get(static_cast<short>(v + target->origin_v), static_cast<short>(h + target->origin_h),
                         count, b);
        if (!old_pixels) {
            image(target)->pb_get(v, h, count, a);
            old_pixels = a;
        }
        mix_by_selection_rgb(new_pixels, old_pixels, b, count);
    }
    image(target)->pb_put(v, h, count, new_pixels);
    return 0;
}

void put_column_through_selection(picture* target, int16_t v, int16_t h, int16_t count, uint32_t* new_pixels,
                                  const uint32_t* old_pixels) {
    if (target == nullptr || image(target) == nullptr || count <= 0) return;
    // The buffers are needed before the selection is looked at, because the unlimited path uses
    // one as well.
    if (!alloc_view_row_buffers(count)) return;
    uint32_t* a = view_row_buffer(view_row_a);
    uint32_t* b = view_row_buffer(view_row_b);
    canvas* c = current_canvas;
    if (!limited(c)) {
        image(target)->pb_get_column(v, h, count, a);
        // The top byte stays the target's and the lower three come from the new pixel: old
        // 0x80112233 and new 0xFF445566 give 0x80445566.
        for (int i = 0; i < count; ++i)
            a[i] = (a[i] & 0xff000000u) | (new_pixels[i] & 0x00FFFFFFu);
        image(target)->pb_put_column(v, h, count, a);
        return;
    }
    if (!old_pixels) {
        image(target)->pb_get_column(v, h, count, a);
        old_pixels = a;
    }
    if (target == c) {
        mix_by_own_mask(new_pixels, old_pixels, count);
    } else {
        image(c)->pb_get_column(static_cast<short>(v + target->origin_v),
                                static_cast<short>(h + target->origin_h), count, b);
        mix_by_selection_rgb(new_pixels, old_pixels, b, count);
    }
    image(target)->pb_put_column(v, h, count, new_pixels);
}

// Tests selection_active, not drawing_limited as the two functions above do. old_pixels goes to
// the mix as given, with no reading of the target's row in its place, and count is not checked
// here. On false nothing has been mixed, so the caller should not take new_pixels as masked.
bool mask_row_by_selection(picture* target, int16_t v, int16_t h, int16_t count, uint32_t* new_pixels,
                           const uint32_t* old_pixels, bool all_channels) {
    if (target == nullptr) return false;
    canvas* c = current_canvas;
    if (c == nullptr || target == c || !c->selection_active) {
        mix_by_own_mask(new_pixels, old_pixels, count);
        return true;
    }
    if (!alloc_view_row_buffers(count)) return false;
    uint32_t* a = view_row_buffer(view_row_a);
    image(c)->pb_get_extended(static_cast<short>(v + target->origin_v),
                              static_cast<short>(h + target->origin_h), count, a);
    if (all_channels)
        mix_by_selection_argb(new_pixels, old_pixels, a, count);
    else
        mix_by_selection_rgb(new_pixels, old_pixels, a, count);
    return true;
}

void copy_picture_rect(const Rect* source, int16_t dest_h, int16_t dest_v, uint32_t mask, picture* from,
                       picture* to) {
    if (source == nullptr || from == nullptr || to == nullptr || image(from) == nullptr ||
        image(to) == nullptr)
        return;
    Rect r = *source;
    // Clipping may move the destination as well as shrink the rectangle, so sizes are taken from r
    // only after this.
    if (!clip_copy_rects(&r, &dest_h, &dest_v, from->height, from->width, to->height, to->width)) return;
    const int w = r.right - r.left, rows = r.bottom - r.top;
    auto* src = reinterpret_cast<uint32_t*>(alloc_ptr(w * 4));
    auto* dst = reinterpret_cast<uint32_t*>(alloc_ptr(w * 4));
    if (src == nullptr || dst == nullptr) {
        free_ptr(reinterpret_cast<Ptr>(src));
        free_ptr(reinterpret_cast<Ptr>(dst));
        return;
    }
    // Within one picture, a destination below an overlapping source is copied from the last row up.
    const bool overlap = from == to && dest_v > r.top && dest_h < r.right && dest_h + w > r.left;
    // Copying rows 0 to 9 onto row 3 from the top would overwrite row 3 before it was read. A
    // sideways overlap needs no such care, as a whole row is read into src before any of it is
    // written.
    for (int i = 0; i < rows; ++i) {
        const int k = overlap ? rows - 1 - i : i;
        image(from)->pb_get(static_cast<short>(r.top + k), r.left, static_cast<short>(w), src);
        // Set mask bits come from the source and clear ones stay as in the destination, which
        // therefore has to be read first. With mask 0x00FFFFFF, source 0xFF102030 over 0x80AABBCC
        // gives 0x80102030. A mask of all ones skips that read.
        if (mask != 0xFFFFFFFFu) {
            image(to)->pb_get(static_cast<short>(dest_v + k), dest_h, static_cast<short>(w), dst);
            for (int j = 0; j < w; ++j)
                src[j] = (src[j] & mask) | (dst[j] & ~mask);
        }
        image(to)->pb_put(static_cast<short>(dest_v + k), dest_h, static_cast<short>(w), src);
    }
    free_ptr(reinterpret_cast<Ptr>(src));
    free_ptr(reinterpret_cast<Ptr>(dst));
}

// An empty slot is passed over.
void rebind_plane_tiles(picture_database plane) {
    if (IPictureDatabase* db = slot_database(plane)) db->database_new_picture();
}

// out needs room for the square of kRipTileSide / step: step 4 gives 60 * 60 = 3600 values. The
// quotient is rounded down, so step 7 gives 34 per row and its last sample is at 231; a step
// larger than the side writes nothing.
void subsample_tile(const uint32_t* tile, uint32_t* out, int16_t step) {
    if (tile == nullptr || out == nullptr || step <= 0) return;
    const int n = kRipTileSide / step;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            *out++ = tile[(i * step) * kRipTileSide + j * step];
}

void read_row_before_undo_step(canvas* c, int16_t v, int16_t h, int16_t count, uint32_t* out) {
    if (c == nullptr || out == nullptr || count <= 0) return;
    // Clearing the whole row first lets the later code skip pixels that lie outside the databases.
    std::fill(out, out + count, 0u);
    undo_record* r = nullptr;
    // The first entry of the list is taken as the newest step. The cast relies on the list link
    // standing at the start of undo_record.
    if (c->undo_list.next != nullptr && !list_is_empty(&c->undo_list))
        r = reinterpret_cast<undo_record*>(c->undo_list.next);
    picture* target = (r != nullptr && r->target != nullptr) ? r->target : c;
    const bool wet = target->kind == picture_kind_water_color;
    // The references taken here are given back at the end, and no return may be placed in between
    // without releasing them.
    picture_database live = acquire_database_ref(wet ? target->wet_plane : target->image_plane);
    picture_database snapshot{};
    if (r != nullptr) snapshot = acquire_database_ref(wet && r->wet_saved ? r->wet_copy : r->image_copy);
    IPictureDatabase* live_db = slot_database(live);
    IPictureDatabase* snap_db = slot_database(snapshot);
    if (live_db != nullptr) {
        // Both databases are indexed by tile: the read stays inside the smaller grid of the two, so a
        // target that grew after its snapshot was taken is never read past the snapshot's cells.
        int rows = live_db->GetYTiles() * kRipTileSide;
        int columns = live_db->GetXTiles() * kRipTileSide;
        if (snap_db != nullptr) {
            rows = std::min(rows, snap_db->GetYTiles() * kRipTileSide);
            columns = std::min(columns, snap_db->GetXTiles() * kRipTileSide);
        }
        // Cuts the row to the columns that exist and keeps each pixel at its own place in out.
        // With h = -3 and count = 10 in a wide enough plane, first is 3 and last is 10, so 7
        // pixels from column 0 go to out[3] onward. With h = 235 and 240 columns, last is 5 and
        // the other five stay 0.
        const int first = std::max(0, -static_cast<int>(h));
        const int last = std::min(static_cast<int>(count), columns - h);
        if (v >= 0 && v < rows && last > first) {
            const auto hh = static_cast<short>(h + first);
            const auto n = static_cast<short>(last - first);
            if (snap_db != nullptr)
                snap_db->pb_get_combined(live_db, v, hh, n, out + first);
            else
                live_db->pb_get(v, hh, n, out + first);
        }
    }
    release_database_ref(snapshot);
    release_database_ref(live);
}
