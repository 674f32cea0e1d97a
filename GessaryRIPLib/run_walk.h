#pragma once
// The walk shared by every row and column run: the run is cut at tile boundaries and each share is
// handed to a small copy step. Constant cells answer reads without a load; each loaded tile is locked
// while the next cell along the run is read ahead.
#include <algorithm>

#include "GessaryRIPLib/GessaryRIPLib.h"

#include "GessaryRIPLib/rip_internal.h"

namespace rip {

constexpr uint32_t kReadInFlight = tf_reading | tf_locked;

// The cell's tile for a run: taken from the cell when no read is in flight into it, else loaded.
inline ITile* tile_for_run(IPictureDatabase& db, ITileControl& cell, int column, int row, bool write) {
    ITile* tile = cell.cell_tile;
    if (tile != nullptr && (tile->tile_flags & kReadInFlight) != kReadInFlight) {
        stamp(tile);
        if (write) cell.DirtyTile(tile);
        return tile;
    }
    return db.load_tile(static_cast<short>(column), static_cast<short>(row), write, false);
}

// Frees, in one batch, as many tiles as the run's cells will need loads.
inline void reserve_for_run(IPictureDatabase& db, int c0, int r0, int c1, int r1) {
    int missing = 0;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            const ITileControl& cell = db.cells[c + r * db.tiles_across];
            if (cell.cell_tile == nullptr && !(cell.cell_flags & cf_constant)) ++missing;
        }
    if (missing > 0) ITileManager::instance().virtual_reserve_pages(static_cast<int16_t>(missing));
}

// Locks the tile while the cell after it is read ahead, leaving a caller's own lock in place.
inline void read_ahead(IPictureDatabase& db, ITile* tile, int column, int row) {
    const uint32_t was_locked = tile->tile_flags & tf_locked;
    tile->tile_flags |= tf_locked;
    db.preload_tile(static_cast<short>(column), static_cast<short>(row));
    if (!was_locked) tile->tile_flags &= ~tf_locked;
}

// read_ahead for a run along a row, whose next cell usually holds its tile already: that cell is
// stamped here, as preload_tile would stamp it, without the call; any other cell takes read_ahead.
// `reading_ahead` is async_mode() && db.ready, asked once for the run.
inline void read_ahead_along(IPictureDatabase& db, ITile* tile, int column, int row, bool reading_ahead) {
    if (!reading_ahead || column >= db.tiles_across) return;
    if (ITile* next = db.cells[column + row * db.tiles_across].cell_tile) {
        stamp(next);
        return;
    }
    read_ahead(db, tile, column, row);
}

// A tile row is the same 960 bytes whatever the unit (240 words or 960 mask bytes).
constexpr int kTileRowBytes = kRipTileSide * 4;
static_assert(kRipMaskTileBytesAcross == kTileRowBytes);
// How many tile rows ahead a row run fetches its share. Callers go down the rows, and the shares of one
// row lie in as many tiles as the run crosses: more separate streams than the processor follows alone.
constexpr int kRowsAhead = 1;

// Starts fetching the bytes of the share kRowsAhead rows below this one in the same tile, if the tile
// has them, into the outer cache (the row buffers the caller fills keep the inner one busy). Called
// once the step has taken this row's share, so that its own loads are not queued behind the fetches.
template <bool kWrite>
[[gnu::always_inline]] inline void fetch_rows_ahead(const ITile* tile, int y, int at, int n, int unit) {
    if (y + kRowsAhead >= kRipTileSide) return;
    const int unit_bytes = kTileRowBytes / unit;
    const char* first =
        reinterpret_cast<const char*>(tile->pixel_data) + (at + kRowsAhead * unit) * unit_bytes;
    const char* last = first + n * unit_bytes - 1;
    for (const char* p = first; p < last; p += 64)
        __builtin_prefetch(p, kWrite ? 1 : 0, 2);
    __builtin_prefetch(last, kWrite ? 1 : 0, 2);
}

// Starts bringing the next cell's share of this row into the inner cache while the step works on this
// one: the share was fetched to the outer cache a row earlier, and the step would otherwise meet it
// line by line.
template <bool kWrite>
[[gnu::always_inline]] inline void fetch_next_share(const ITileControl& next, int at, int n, int unit) {
    const ITile* tile = next.cell_tile;
    if (tile == nullptr || (tile->tile_flags & kReadInFlight) == kReadInFlight) return;
    const int unit_bytes = kTileRowBytes / unit;
    const char* first = reinterpret_cast<const char*>(tile->pixel_data) + at * unit_bytes;
    const char* last = first + n * unit_bytes - 1;
    for (const char* p = first; p < last; p += 64)
        __builtin_prefetch(p, kWrite ? 1 : 0, 3);
    __builtin_prefetch(last, kWrite ? 1 : 0, 3);
}

// Keeps a run to the database's cells: its units outside them (a row or column that lies off the cells, or
// a run that reaches past an edge, as a caller that did not clip to the picture asks) read as the
// database's constant and take no writes, rather than indexing memory that holds no cell. On return
// [*first, *first + *count) is the part inside (*count 0 for none); the result is where that part starts in
// the caller's buffer.
template <bool kWrite, class Step>
inline int keep_to_cells(const IPictureDatabase& db, bool line_inside, int extent, int* first, int* count,
                         Step& step) {
    const int lo = *first, hi = *first + *count;
    int in_lo = line_inside ? std::max(lo, 0) : hi;
    int in_hi = line_inside ? std::min(hi, extent) : hi;
    if (in_hi <= in_lo) in_lo = in_hi = hi;
    if (!kWrite) {
        // In shares no longer than a tile side, as a constant cell gives them: steps rely on that.
        auto constant = [&](int from, int to) {
            for (int at = from; at < to; at += kRipTileSide)
                step(static_cast<ITile*>(nullptr), db.base_value, 0, at - lo,
                     std::min(kRipTileSide, to - at));
        };
        constant(lo, in_lo);
        constant(in_hi, hi);
    }
    *first = in_lo;
    *count = in_hi - in_lo;
    return in_lo - lo;
}

// Row run of `count` units from unit column h of row v; `unit` is 240 for words, 960 for mask bytes.
// step(tile or null for a constant cell, constant value, offset of the share in the tile in units,
// offset in the caller's buffer, length).
template <bool kWrite, bool kReserve, class Step>
inline void walk_row(IPictureDatabase& db, int v, int h, int count, int unit, Step&& step) {
    if (count <= 0) return;
    const bool row_inside = v >= 0 && v < db.tiles_down * kRipTileSide;
    const int lead = keep_to_cells<kWrite>(db, row_inside, db.tiles_across * unit, &h, &count, step);
    if (count <= 0) return;
    const int r = v / kRipTileSide;
    const int y = v % kRipTileSide;
    const int c0 = h / unit;
    const int c1 = (h + count - 1) / unit;
    if (kReserve && c1 > c0) reserve_for_run(db, c0, r, c1, r);
    const bool reading_ahead = async_mode() && db.ready;
    int done = lead;
    for (int c = c0; c <= c1; ++c) {
        const int x0 = c == c0 ? h - c * unit : 0;
        const int x1 = c == c1 ? h + count - 1 - c * unit : unit - 1;
        const int n = x1 - x0 + 1;
        ITileControl& cell = db.cells[c + r * db.tiles_across];
        if (!kWrite && (cell.cell_flags & cf_constant)) {
            step(static_cast<ITile*>(nullptr), cell.cell_value, 0, done, n);
        } else if (ITile* tile = tile_for_run(db, cell, c, r, kWrite)) {
            read_ahead_along(db, tile, c + 1, r, reading_ahead);
            if (c < c1) {
                const int next_n = c + 1 == c1 ? h + count - (c + 1) * unit : unit;
                fetch_next_share<kWrite>(db.cells[c + 1 + r * db.tiles_across], y * unit, next_n, unit);
            }
            step(tile, 0u, y * unit + x0, done, n);
            fetch_rows_ahead<kWrite>(tile, y, y * unit + x0, n, unit);
        }
        done += n;
    }
}

// Column run of `count` rows from row v at unit column h; the share's units are `unit` apart.
template <bool kWrite, bool kReserve, class Step>
inline void walk_column(IPictureDatabase& db, int v, int h, int count, int unit, Step&& step) {
    if (count <= 0) return;
    const bool column_inside = h >= 0 && h < db.tiles_across * unit;
    const int lead = keep_to_cells<kWrite>(db, column_inside, db.tiles_down * kRipTileSide, &v, &count, step);
    if (count <= 0) return;
    const int c = h / unit;
    const int x = h % unit;
    const int r0 = v / kRipTileSide;
    const int r1 = (v + count - 1) / kRipTileSide;
    if (kReserve && r1 > r0) reserve_for_run(db, c, r0, c, r1);
    int done = lead;
    for (int r = r0; r <= r1; ++r) {
        const int y0 = r == r0 ? v - r * kRipTileSide : 0;
        const int y1 = r == r1 ? v + count - 1 - r * kRipTileSide : kRipTileSide - 1;
        const int n = y1 - y0 + 1;
        ITileControl& cell = db.cells[c + r * db.tiles_across];
        if (!kWrite && (cell.cell_flags & cf_constant)) {
            step(static_cast<ITile*>(nullptr), cell.cell_value, 0, done, n);
        } else if (ITile* tile = tile_for_run(db, cell, c, r, kWrite)) {
            read_ahead(db, tile, c, r + 1);
            step(tile, 0u, y0 * unit + x, done, n);
        }
        done += n;
    }
}

} // namespace rip
