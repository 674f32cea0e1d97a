// The scanline iterator: segments that point straight into the tiles of one row run, with parts
// outside the grid taken from the caller's fill buffer. Its tiles stay locked while it holds them.
#include "GessaryRIPLib/GessaryRIPLib.h"

#include <algorithm>

#include "GessaryRIPLib/run_walk.h"

namespace {
constexpr int kInlineSegments = 20;
}

ScanLineIter::ScanLineIter() = default;

ScanLineIter::~ScanLineIter() {
    // The locks go first, while held_tiles can still be read; only arrays from the heap are
    // deleted, as the inline ones belong to the object.
    prepare(0);
    if (on_heap) {
        delete[] seg_begin;
        delete[] seg_end;
        delete[] held_tiles;
    }
}

// Unlocks the tiles of the previous run, then makes room for `capacity` segments; 0 only unlocks.
// The held list ends at a null entry or, when full, at seg_capacity. Arrays only grow, and old
// segments are not carried over.
void ScanLineIter::prepare(int32_t capacity) {
    if (held_tiles != nullptr) {
        for (int32_t i = 0; i < seg_capacity && held_tiles[i] != nullptr; ++i)
            held_tiles[i]->Unlock();
    }
    if (capacity == 0) return;
    if (seg_capacity < capacity) {
        if (on_heap) {
            delete[] seg_begin;
            delete[] seg_end;
            delete[] held_tiles;
            on_heap = false;
        }
        if (capacity <= kInlineSegments) {
            seg_begin = inline_begin;
            seg_end = inline_end;
            held_tiles = inline_tiles;
        } else {
            seg_begin = new uint32_t*[capacity]();
            seg_end = new uint32_t*[capacity]();
            held_tiles = new ITile*[capacity]();
            on_heap = true;
        }
        seg_capacity = capacity;
    }
    held_tiles[0] = nullptr;
}

void IPictureDatabase::pb_get_scanline(short v, short h, short count, uint32_t* fill, ScanLineIter& iter) {
    const int n = std::max<int>(count, 0);
    // The most segments a run can need: 300 pixels from column 230 split into 10, 240 and 50, and
    // 300 / 240 + 2 = 3.
    iter.prepare(n / kRipTileSide + 2);
    int segments = 0;
    int held = 0;
    int start = h;
    int left = n;
    uint32_t* fill_at = fill;
    auto add = [&](uint32_t* begin, uint32_t* end) {
        iter.seg_begin[segments] = begin;
        iter.seg_end[segments] = end;
        ++segments;
    };
    // From column -10, a run of 300 takes 10 pixels from the fill buffer and goes on at column 0
    // with 290 left.
    if (start < 0) {
        const int lead = std::min(left, -start);
        rip::fill_words(fill_at, base_value, static_cast<size_t>(lead));
        add(fill_at, fill_at + lead);
        fill_at += lead;
        left -= lead;
        start = 0;
    }
    if (left > 0) {
        // The sign of v is tested apart because division truncates towards zero: row -5 would pass
        // as tile row 0.
        if (v < 0 || v / kRipTileSide >= tiles_down || start / kRipTileSide >= tiles_across) {
            // The whole run comes from the fill buffer.
            rip::fill_words(fill, base_value, static_cast<size_t>(n));
            // Drops the lead segment, since the single one added next covers all n pixels.
            segments = 0;
            add(fill, fill + n);
        } else {
            const int grid_right = tiles_across * kRipTileSide;
            const int inside = std::min(left, grid_right - start);
            const int past = left - inside;
            uint32_t* trail = fill_at;
            if (past > 0) rip::fill_words(trail, base_value, static_cast<size_t>(past));
            const int r = v / kRipTileSide;
            const int y = v % kRipTileSide;
            int done = 0;
            bool complete = true;
            while (done < inside) {
                const int column = start + done;
                const int c = column / kRipTileSide;
                const int x0 = column - c * kRipTileSide;
                const int len = std::min(kRipTileSide - x0, inside - done);
                ITileControl& cell = cells[c + r * tiles_across];
                ITile* tile = nullptr;
                // A segment needs pixels in memory, so a constant cell is loaded here rather than
                // answered from cell_value.
                if (cell.cell_flags & cf_constant)
                    tile = load_tile(static_cast<short>(c), static_cast<short>(r), true, false);
                else
                    tile = rip::tile_for_run(*this, cell, c, r, false);
                if (tile == nullptr) {
                    complete = false;
                    break;
                }
                // Held until the next prepare or the destructor, because the segments point into
                // this tile's pixels.
                tile->Lock();
                iter.held_tiles[held++] = tile;
                if (held < iter.seg_capacity) iter.held_tiles[held] = nullptr;
                uint32_t* p = tile->pixel_data + y * kRipTileSide + x0;
                add(p, p + len);
                done += len;
            }
            // After a failed load the trail is left out, as it would otherwise follow the gap
            // directly and be read at the wrong columns.
            if (complete && past > 0) add(trail, trail + past);
        }
    }
    iter.seg_count = segments;
    iter.seg_index = 0;
    // Without segments both pointers equal fill, which reads as an empty range.
    iter.read_ptr = segments > 0 ? iter.seg_begin[0] : fill;
    iter.seg_limit = segments > 0 ? iter.seg_end[0] : fill;
}
