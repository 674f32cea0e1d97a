// Pixel runs of one row or one column between a database and the caller's buffer of 32-bit values,
// rectangles, and single pixels.
#include "GessaryRIPLib/GessaryRIPLib.h"

#include <algorithm>
#include <cstring>

#include "GessaryRIPLib/run_walk.h"

using rip::walk_column;
using rip::walk_row;

// Copies 32-bit pixels between the grid and the caller's buffer as rows, columns, rectangles or
// single values. Plain runs leave the splitting at tile edges to walk_row and walk_column, whose
// handlers get the tile, the offset in it, the elements already done and the length of the share.
// The extended reads split the run themselves and supply base_value for whatever lies off the
// grid. Reads of runs and single pixels answer constant cells from the cell's value, while
// rectangles go through a loaded tile for every cell they touch.
void IPictureDatabase::pb_get(short v, short h, short count, uint32_t* buffer) {
    walk_row<false, true>(*this, v, h, count, kRipTileSide,
                          [&](ITile* tile, uint32_t value, int at, int done, int n) {
                              if (tile == nullptr)
                                  rip::fill_words(buffer + done, value, static_cast<size_t>(n));
                              else
                                  memcpy(buffer + done, tile->pixel_data + at, static_cast<size_t>(n) * 4);
                          });
}

// Overwrites all four bytes of each pixel; pb_put_alpha and pb_put_nomask are the variants that
// spare some of them.
void IPictureDatabase::pb_put(short v, short h, short count, const uint32_t* buffer) {
    walk_row<true, false>(*this, v, h, count, kRipTileSide,
                          [&](ITile* tile, uint32_t, int at, int done, int n) {
                              memcpy(tile->pixel_data + at, buffer + done, static_cast<size_t>(n) * 4);
                          });
}

// Merges the buffer into the tile under a mask of the bits that come from the buffer.
static void put_merged(IPictureDatabase& db, short v, short h, short count, const uint32_t* buffer,
                       uint32_t keep_new) {
    // With a pixel of 0x80112233 and a buffer value of 0xFF445566, the mask 0xFF000000 gives
    // 0xFF112233 and the mask 0x00FFFFFF gives 0x80445566.
    walk_row<true, false>(db, v, h, count, kRipTileSide, [&](ITile* tile, uint32_t, int at, int done, int n) {
        uint32_t* dst = tile->pixel_data + at;
        const uint32_t* src = buffer + done;
        for (int i = 0; i < n; ++i)
            dst[i] = (dst[i] & ~keep_new) | (src[i] & keep_new);
    });
}

void IPictureDatabase::pb_put_alpha(short v, short h, short count, const uint32_t* buffer) {
    put_merged(*this, v, h, count, buffer, 0xFF000000u);
}

void IPictureDatabase::pb_put_nomask(short v, short h, short count, const uint32_t* buffer) {
    put_merged(*this, v, h, count, buffer, 0x00FFFFFFu);
}

// Pixels of a column lie kRipTileSide words apart in the tile but side by side in the buffer, so a
// tile share needs a loop where pb_get can copy a block.
void IPictureDatabase::pb_get_column(short v, short h, short count, uint32_t* buffer) {
    walk_column<false, true>(*this, v, h, count, kRipTileSide,
                             [&](ITile* tile, uint32_t value, int at, int done, int n) {
                                 if (tile == nullptr) {
                                     rip::fill_words(buffer + done, value, static_cast<size_t>(n));
                                     return;
                                 }
                                 const uint32_t* src = tile->pixel_data + at;
                                 for (int i = 0; i < n; ++i)
                                     buffer[done + i] = src[i * kRipTileSide];
                             });
}

void IPictureDatabase::pb_put_column(short v, short h, short count, const uint32_t* buffer) {
    walk_column<true, false>(*this, v, h, count, kRipTileSide,
                             [&](ITile* tile, uint32_t, int at, int done, int n) {
                                 uint32_t* dst = tile->pixel_data + at;
                                 for (int i = 0; i < n; ++i)
                                     dst[i * kRipTileSide] = buffer[done + i];
                             });
}

// One row of an extended read: runs from column h >= 0 of row v, base_value beyond the grid.
static void extended_row(IPictureDatabase& db, int v, int h, int count, uint32_t* buffer) {
    // The caller must have checked that v is inside the grid and h is not negative: r indexes the
    // cells without a test, and only the right edge is watched below.
    const int r = v / kRipTileSide;
    const int y = v % kRipTileSide;
    int done = 0;
    while (done < count) {
        const int column = h + done;
        const int c = column / kRipTileSide;
        // Columns only grow from here, so once one is past the last cell the whole remainder is
        // the constant.
        if (c >= db.tiles_across) {
            rip::fill_words(buffer + done, db.base_value, static_cast<size_t>(count - done));
            return;
        }
        const int x0 = column - c * kRipTileSide;
        // Stops at the tile's edge or the end of the run, whichever comes first. With a side of
        // 240, h 230 and count 30, the first share is 10 pixels and the second 20.
        const int n = std::min(kRipTileSide - x0, count - done);
        const ITileControl& cell = db.cells[c + r * db.tiles_across];
        if (cell.cell_flags & cf_constant) {
            rip::fill_words(buffer + done, cell.cell_value, static_cast<size_t>(n));
        } else if (ITile* tile = db.load_tile(static_cast<short>(c), static_cast<short>(r), false, false)) {
            memcpy(buffer + done, tile->pixel_data + y * kRipTileSide + x0, static_cast<size_t>(n) * 4);
        }
        // Advances even when the tile could not be loaded; that stretch of the buffer then keeps
        // its earlier content.
        done += n;
    }
}

// Reads a row that may start left of the grid, end right of it or miss it altogether. Each part
// outside becomes base_value, so the result lines up with the request.
void IPictureDatabase::pb_get_extended(short v, short h, short count, uint32_t* buffer) {
    int start = h;
    int left = count;
    if (start < 0) {
        // For h -10 and count 30, lead is 10: ten constants are written and 20 pixels remain from
        // column 0. For count 5 lead is 5 and nothing remains. A negative count writes nothing and
        // leaves left at 0.
        const int lead = std::min(left, -start);
        rip::fill_words(buffer, base_value, static_cast<size_t>(std::max(lead, 0)));
        buffer += std::max(lead, 0);
        left -= lead;
        start = 0;
    }
    if (left <= 0) return;
    // The sign of v needs its own test, because division rounds towards zero and -5 / kRipTileSide
    // would pass as tile row 0.
    if (v < 0 || v / kRipTileSide >= tiles_down || start / kRipTileSide >= tiles_across) {
        rip::fill_words(buffer, base_value, static_cast<size_t>(left));
        return;
    }
    extended_row(*this, v, start, left, buffer);
}

// The counterpart of pb_get_extended for a column: v may run off the top or bottom, and a column h
// outside the grid gives constants throughout.
void IPictureDatabase::pb_get_column_extended(short v, short h, short count, uint32_t* buffer) {
    int start = v;
    int left = count;
    if (start < 0) {
        const int lead = std::min(left, -start);
        rip::fill_words(buffer, base_value, static_cast<size_t>(std::max(lead, 0)));
        buffer += std::max(lead, 0);
        left -= lead;
        start = 0;
    }
    if (left <= 0) return;
    if (h < 0 || h / kRipTileSide >= tiles_across || start / kRipTileSide >= tiles_down) {
        rip::fill_words(buffer, base_value, static_cast<size_t>(left));
        return;
    }
    // The tile column and the offset x within it hold for the whole run; only the tile row changes
    // in the loop.
    const int c = h / kRipTileSide;
    const int x = h % kRipTileSide;
    int done = 0;
    while (done < left) {
        const int row = start + done;
        const int r = row / kRipTileSide;
        // Past the last tile row nothing but the constant can follow, so the rest is filled in one
        // go.
        if (r >= tiles_down) {
            rip::fill_words(buffer + done, base_value, static_cast<size_t>(left - done));
            return;
        }
        const int y0 = row - r * kRipTileSide;
        const int n = std::min(kRipTileSide - y0, left - done);
        const ITileControl& cell = cells[c + r * tiles_across];
        if (cell.cell_flags & cf_constant) {
            rip::fill_words(buffer + done, cell.cell_value, static_cast<size_t>(n));
        } else if (ITile* tile = load_tile(static_cast<short>(c), static_cast<short>(r), false, false)) {
            const uint32_t* src = tile->pixel_data + y0 * kRipTileSide + x;
            for (int i = 0; i < n; ++i)
                buffer[done + i] = src[i * kRipTileSide];
        }
        done += n;
    }
}

// Visits every tile of the rectangle that lies in the grid; stops at the first that cannot be had.
template <class Copy> static void walk_rect(IPictureDatabase& db, const Rect& rect, bool dirty, Copy&& copy) {
    // The right and bottom edges are exclusive, so a rectangle whose edges meet or cross is empty
    // and touches nothing.
    if (rect.bottom <= rect.top || rect.right <= rect.left) return;
    // The tile range is clamped to the grid, so buffer elements for parts of the rectangle outside
    // it are neither read nor written.
    const int r0 = std::max(rect.top / kRipTileSide, 0);
    const int r1 = std::min((rect.bottom - 1) / kRipTileSide, db.tiles_down - 1);
    const int c0 = std::max(rect.left / kRipTileSide, 0);
    const int c1 = std::min((rect.right - 1) / kRipTileSide, db.tiles_across - 1);
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const int top = std::max<int>(rect.top, r * kRipTileSide);
            const int bottom = std::min<int>(rect.bottom, r * kRipTileSide + kRipTileSide);
            const int left = std::max<int>(rect.left, c * kRipTileSide);
            const int right = std::min<int>(rect.right, c * kRipTileSide + kRipTileSide);
            // Needed for a rectangle wholly above or left of the grid: with top -10 and bottom -3
            // both tile rows come out as 0, but the clipped span runs from 0 to -3.
            if (top >= bottom || left >= right) continue;
            ITile* tile = db.load_tile(static_cast<short>(c), static_cast<short>(r), dirty, false);
            // Tiles handled before this one stay copied and the remaining ones are left out; the
            // caller is not told.
            if (tile == nullptr) return;
            const int width = rect.right - rect.left;
            for (int y = top; y < bottom; ++y) {
                uint32_t* in_tile =
                    tile->pixel_data + (y - r * kRipTileSide) * kRipTileSide + (left - c * kRipTileSide);
                // Positions in the buffer count from the rectangle's own corner, not from the
                // clipped part. For left 230 and right 250 with a side of 240, the second tile
                // starts at element 10 of each 20 element row.
                const size_t at = static_cast<size_t>(y - rect.top) * width + (left - rect.left);
                copy(in_tile, at, static_cast<size_t>(right - left));
            }
        }
    }
}

// The buffer needs room for the full width times height, even where the rectangle leaves the grid;
// those elements keep their old values.
void IPictureDatabase::pb_get_rect(Rect* rect, uint32_t* buffer) {
    walk_rect(*this, *rect, false,
              [&](uint32_t* in_tile, size_t at, size_t n) { memcpy(buffer + at, in_tile, n * 4); });
}

// Asks for the tiles as dirty, since their pixels are about to change.
void IPictureDatabase::pb_put_rect(Rect* rect, const uint32_t* buffer) {
    walk_rect(*this, *rect, true,
              [&](uint32_t* in_tile, size_t at, size_t n) { memcpy(in_tile, buffer + at, n * 4); });
}

// Looks at the cell first, so a constant one is answered without loading a tile. A tile that
// cannot be loaded reads as 0, not as base_value.
uint32_t IPictureDatabase::GetPixel(short v, short h) {
    // A pixel off the cells is the constant, as a run there reads it.
    if (v < 0 || h < 0 || v >= tiles_down * kRipTileSide || h >= tiles_across * kRipTileSide)
        return base_value;
    const int r = v / kRipTileSide;
    const int c = h / kRipTileSide;
    const ITileControl& cell = cells[c + r * tiles_across];
    if (cell.cell_flags & cf_constant) return cell.cell_value;
    ITile* tile = load_tile(static_cast<short>(c), static_cast<short>(r), false, false);
    if (tile == nullptr) return 0;
    // With a side of 240, v 250 and h 500 select the cell at row 1, column 2 and the word 10 * 240
    // + 20 = 2420 in its tile.
    return tile->pixel_data[(v % kRipTileSide) * kRipTileSide + h % kRipTileSide];
}
