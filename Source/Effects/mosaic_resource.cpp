/*
 * Packs a canvas's tile styles and tiles into one big-endian block and unpacks such a block again.
 * Writing measures both lists, allocates the block and fills it in the order marker, counts,
 * styles, tiles. Reading first walks the whole block with resource_whole, because the later reads
 * check no bounds, and then appends each record to the canvas's lists. Two layouts can be read,
 * one with a table of styles and one with the style values inside each tile; only the one with the
 * table is written.
 */
#include "Effects/mosaic_resource.h"

#include <algorithm>
#include <cmath>

#include "Base/ring_list.h"
#include "Controls/alerts.h"
#include "Controls/progress_display.h"
#include "Effects/mosaic_rendering.h"
#include "Effects/mosaic_tile_store.h"
#include "Effects/tile_polygon_geometry.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

// The stored mosaic cannot be read (a marker or a count the data does not match).
constexpr int16_t kMosaicDamagedMessage = 558;

// Marker 2 bytes, style count 2, tile count 4.
constexpr int32_t kHeaderV2 = 8;
constexpr int32_t kHeaderV1 = 6;
// A 2-byte id and eight 4-byte values.
constexpr int32_t kStyleBytes = 34;
// Colour 4 bytes, style id 2, and two corner counts of 2 each.
constexpr int32_t kTileHeadV2 = 10;
constexpr int32_t kTileHeadV1 = 40; // colour, eight style values, the two corner counts
constexpr int32_t kStoredPointBytes = 8;

// Reads big-endian values from a block, refusing to pass its end.
struct mosa_reader {
    const uint8_t* p;
    int32_t size;
    int32_t at = 0;
    // Subtracts instead of adding n to the position, so a huge n cannot overflow: at 10 of 50
    // bytes, only an n from 0 to 40 passes.
    bool has(int32_t n) const { return n >= 0 && size - at >= n; }
    // Does not check the end itself; has or resource_whole must have vouched for the bytes. The
    // bytes ff fe read as -2.
    int16_t i16() {
        const auto v = static_cast<int16_t>(p[at] << 8 | p[at + 1]);
        at += 2;
        return v;
    }
    int32_t i32() {
        const auto v = static_cast<int32_t>(static_cast<uint32_t>(p[at]) << 24 | p[at + 1] << 16 |
                                            p[at + 2] << 8 | p[at + 3]);
        at += 4;
        return v;
    }
};

// Knows no end, so the block must have been measured from the very records that are then written.
struct mosa_writer {
    uint8_t* p;
    int32_t at = 0;
    void i16(int32_t v) {
        p[at] = static_cast<uint8_t>(v >> 8);
        p[at + 1] = static_cast<uint8_t>(v);
        at += 2;
    }
    void i32(uint32_t v) {
        for (int s = 24; s >= 0; s -= 8)
            p[at++] = static_cast<uint8_t>(v >> s);
    }
};

void put_style_values(mosa_writer& w, const tile_style_values& v) {
    // This order is part of the stored format, and get_style_values must keep the same one.
    for (Fixed f : {v.width, v.length, v.pressure, v.grout, v.random_cut, v.random_width, v.random_length,
                    v.random_grout})
        w.i32(static_cast<uint32_t>(f));
}

tile_style_values get_style_values(mosa_reader& r) {
    tile_style_values v{};
    for (Fixed* f : {&v.width, &v.length, &v.pressure, &v.grout, &v.random_cut, &v.random_width,
                     &v.random_length, &v.random_grout})
        *f = r.i32();
    return v;
}

void put_stored_corners(mosa_writer& w, const tile_polygon* p) {
    const LongPoint* pts = tile_polygon_points(p);
    // The closing point that repeats the first corner is not stored; read_stored_polygon puts it
    // back.
    for (int16_t i = 0; i < p->count; ++i) {
        w.i32(static_cast<uint32_t>(pts[i].h));
        w.i32(static_cast<uint32_t>(pts[i].v));
    }
}

int16_t stored_corners_of(const tile_polygon* p) {
    // A missing polygon counts as 0 corners, in step with the writer, which then puts no points
    // for it.
    return p != nullptr ? p->count : 0;
}

bool corner_count_in(int16_t n, const int16_t range[2]) {
    return n >= range[0] && n <= range[1];
}

// Walks the whole resource as reading would, only checking that every count lies in range and every
// record lies within the data.
bool resource_whole(mosa_reader r) {
    // r is a copy, so the caller's reader still stands at the marker after this walk.
    if (!r.has(2)) return false;
    const int16_t marker = r.i16();
    if (marker != kMosaicMarkerV1 && marker != kMosaicMarkerV2) return false;
    const bool v2 = marker == kMosaicMarkerV2;
    int32_t styles = 0;
    if (v2) {
        if (!r.has(2)) return false;
        styles = r.i16();
        if (styles < 0) return false;
    }
    if (!r.has(4)) return false;
    const int32_t tiles = r.i32();
    if (tiles < 0 ||
        !r.has(static_cast<int32_t>(std::min<int64_t>(int64_t(styles) * kStyleBytes, INT32_MAX))))
        return false;
    r.at += styles * kStyleBytes;
    const int32_t head = v2 ? kTileHeadV2 : kTileHeadV1;
    for (int32_t i = 0; i < tiles; ++i) {
        if (!r.has(head)) return false;
        // Skips to the two corner counts that end either head: 6 bytes on in the layout with a
        // style table, 36 in the other.
        r.at += head - 4;
        const int16_t pn = r.i16(), qn = r.i16();
        if (!corner_count_in(pn, kStoredVisibleCorners) || !corner_count_in(qn, kStoredReservedCorners))
            return false;
        // Four visible and four reserved corners need 8 * 8 = 64 bytes.
        if (!r.has((pn + qn) * kStoredPointBytes)) return false;
        r.at += (pn + qn) * kStoredPointBytes;
    }
    // Bytes left over after the last tile are not looked at.
    return true;
}

tile_polygon* read_stored_polygon(mosa_reader& r, int16_t n) {
    tile_polygon* p = new_tile_polygon(n);
    if (p == nullptr) {
        // Steps over the corners all the same, so the reader stands at the next record.
        r.at += n * kStoredPointBytes;
        return nullptr;
    }
    LongPoint* pts = tile_polygon_points(p);
    for (int16_t i = 0; i < n; ++i) {
        pts[i].h = r.i32();
        pts[i].v = r.i32();
    }
    pts[n] = pts[0];
    // The bounds are not stored, and repainting picks its tiles by them.
    update_polygon_bounds(p);
    return p;
}

} // namespace

Handle write_mosaic_resource(canvas* c) {
    if (c == nullptr) return nullptr;
    list_node* styles = mosaic_style_list(c);
    list_node* tiles = mosaic_tile_list(c);
    // 64 bits, so that the sum can pass 2 GB and be caught below. One style and one tile with four
    // corners in each polygon come to 8 + 34 + 10 + 64 = 116 bytes.
    int64_t size = kHeaderV2;
    int32_t style_count = 0, tile_count = 0;
    for (list_node* n = styles->next; n != styles; n = n->next, ++style_count)
        size += kStyleBytes;
    for (list_node* n = tiles->next; n != tiles; n = n->next, ++tile_count) {
        const auto* t = reinterpret_cast<const mosaic_tile*>(n);
        size += kTileHeadV2 +
                kStoredPointBytes * (stored_corners_of(t->visible) + stored_corners_of(t->reserved));
    }
    // The style count is stored in 16 bits; a block past 2 GB cannot be made.
    if (style_count > INT16_MAX || size > INT32_MAX) return nullptr;
    if (!RIP_instance().GetTileManager().memory_prep(static_cast<uint64_t>(size))) return nullptr;
    Handle h = NewHandle(static_cast<int32_t>(size));
    if (h == nullptr) return nullptr;
    // The writer keeps the block's raw address, so the handle must not be resized while it is
    // being filled.
    mosa_writer w{reinterpret_cast<uint8_t*>(*h)};
    w.i16(kMosaicMarkerV2);
    w.i16(style_count);
    w.i32(static_cast<uint32_t>(tile_count));
    for (list_node* n = styles->next; n != styles; n = n->next) {
        const auto* s = reinterpret_cast<const tile_style*>(n);
        w.i16(s->id);
        put_style_values(w, s->values);
    }
    for (list_node* n = tiles->next; n != tiles; n = n->next) {
        const auto* t = reinterpret_cast<const mosaic_tile*>(n);
        w.i32(t->colour);
        w.i16(t->style);
        w.i16(stored_corners_of(t->visible));
        w.i16(stored_corners_of(t->reserved));
        if (t->visible != nullptr) put_stored_corners(w, t->visible);
        if (t->reserved != nullptr) put_stored_corners(w, t->reserved);
    }
    return h;
}

bool read_mosaic_resource(canvas* c, Handle data, int32_t position, double progress_scale) {
    if (c == nullptr || data == nullptr) return false;
    mosa_reader r{reinterpret_cast<const uint8_t*>(*data), get_handle_size(data)};
    if (!resource_whole(r)) {
        // Nothing has been added to the canvas at this point, so damaged data leaves its lists as
        // they were.
        report_error(kMosaicDamagedMessage);
        return false;
    }
    const bool v2 = r.i16() == kMosaicMarkerV2;
    const int32_t style_count = v2 ? r.i16() : 0;
    const int32_t tile_count = r.i32();
    list_node* styles = mosaic_style_list(c);
    list_node* tiles = mosaic_tile_list(c);
    bool stopped = false;
    for (int32_t i = 0; i < style_count; ++i) {
        tile_style* s = new_tile_style_record();
        if (s == nullptr) {
            // Without a record for a style no tile can be read reliably either: stop here.
            report_error(message_out_of_memory);
            // Also keeps the tile loop from starting; the styles read so far stay and the function
            // still returns true.
            stopped = true;
            break;
        }
        s->next = s->prev = nullptr;
        s->id = r.i16();
        s->values = get_style_values(r);
        // The node before the head is the last of the ring, so this appends and keeps the stored
        // order. For the tiles below that order is also the order of painting.
        list_insert_after(styles->prev, as_node(s));
    }
    for (int32_t i = 0; !stopped && i < tile_count; ++i) {
        if (progress_scale > 0.0) {
            // position is where this block starts in the caller's count: position 1000, 500 bytes
            // read and a scale of 2 show 3000.
            const double done = std::trunc((double(position) + r.at) * progress_scale);
            // Ends the read with false, but the tiles already linked stay in the canvas's list for
            // the caller to deal with.
            if (set_progress(static_cast<uint16_t>(std::clamp(done, 0.0, 65535.0)), true)) return false;
        }
        mosaic_tile* tile = new_mosaic_tile();
        if (tile == nullptr) break;
        tile->colour = static_cast<uint32_t>(r.i32());
        if (v2) {
            tile->style = r.i16();
        } else {
            const tile_style_values v = get_style_values(r);
            // The layout without a style table gives each tile its eight values, and the canvas's
            // style list supplies the id to keep.
            tile->style =
                find_or_add_tile_style(c, tile, v.width, v.length, v.pressure, v.grout, v.random_cut,
                                       v.random_width, v.random_length, v.random_grout);
        }
        const int16_t pn = r.i16(), qn = r.i16();
        tile->visible = read_stored_polygon(r, pn);
        tile->reserved = tile->visible != nullptr ? read_stored_polygon(r, qn) : nullptr;
        if (tile->visible == nullptr || tile->reserved == nullptr) {
            report_error(message_out_of_memory);
            // The tile is not linked yet, so it can be freed without touching the list; the tiles
            // before it are kept.
            free_mosaic_tile(tile);
            break;
        }
        list_insert_after(tiles->prev, as_node(tile));
    }
    // The result is not looked at, since rerender_mosaic_rect tries again when the plane is still
    // missing.
    if (!list_is_empty(tiles)) ensure_coverage_plane(c);
    return true;
}
