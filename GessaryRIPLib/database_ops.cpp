// Operations over a whole database: filling the margin past a picture's size, and finding the tiles
// that hold anything but the database constant.
#include "GessaryRIPLib/GessaryRIPLib.h"

#include "GessaryRIPLib/run_walk.h"

// Paints or measures a database by whole tiles: one method fills everything right of and below a
// given size with one value, the other finds the smallest block of cells holding something other
// than the constant. The fill loads each margin tile for writing and passes over one it cannot
// get. The search reads cell records alone and loads no tile, so a cell not flagged constant
// counts as occupied whatever its pixels are.
void IPictureDatabase::FillExtraData(int width, int height, int value) {
    const int grid_width = tiles_across * kRipTileSide;
    const int grid_height = tiles_down * kRipTileSide;
    if (width == grid_width && height == grid_height) return;
    const uint32_t fill = static_cast<uint32_t>(value);
    // Columns from width to the right edge, over every row of the grid.
    if (width < grid_width) {
        const int first = width < 0 ? 0 : width;
        const int c0 = first / kRipTileSide;
        for (int r = 0; r < tiles_down; ++r) {
            for (int c = c0; c < tiles_across; ++c) {
                ITile* tile = load_tile(static_cast<short>(c), static_cast<short>(r), true, false);
                if (tile == nullptr) continue;
                rip::read_ahead(*this, tile, c + 1, r);
                // Only the first tile column is cut. With a side of 240 and a width of 500, c0 is
                // 2 and x0 is 500 - 480 = 20, so 220 words of each row are filled; column 3 starts
                // at 0.
                const int x0 = c == c0 ? first - c * kRipTileSide : 0;
                for (int y = 0; y < kRipTileSide; ++y)
                    rip::fill_words(tile->pixel_data + y * kRipTileSide + x0, fill,
                                    static_cast<size_t>(kRipTileSide - x0));
            }
        }
    }
    // Rows from height to the bottom edge, over every column of the grid.
    if (height < grid_height) {
        const int first = height < 0 ? 0 : height;
        const int r0 = first / kRipTileSide;
        for (int r = r0; r < tiles_down; ++r) {
            for (int c = 0; c < tiles_across; ++c) {
                ITile* tile = load_tile(static_cast<short>(c), static_cast<short>(r), true, false);
                if (tile == nullptr) continue;
                rip::read_ahead(*this, tile, c + 1, r);
                const int y0 = r == r0 ? first - r * kRipTileSide : 0;
                // Tile rows lie end to end, so one fill covers everything from y0 down.
                rip::fill_words(tile->pixel_data + y0 * kRipTileSide, fill,
                                static_cast<size_t>(kRipTileSide - y0) * kRipTileSide);
            }
        }
    }
}

bool IPictureDatabase::FindDatabaseTileBounds(int& first_row, int& first_column, int& last_row,
                                              int& last_column, int32_t channel_mask) {
    const uint32_t mask = static_cast<uint32_t>(channel_mask);
    auto empty = [&](int c, int r) {
        const ITileControl& cell = cells[c + r * tiles_across];
        // The mask picks the bits that count: under 0x00FFFFFF a constant that differs from
        // base_value only in its top byte is still empty.
        return (cell.cell_flags & cf_constant) && (cell.cell_value & mask) == (base_value & mask);
    };
    auto row_empty = [&](int r) {
        for (int c = 0; c < tiles_across; ++c)
            if (!empty(c, r)) return false;
        return true;
    };
    int top = 0;
    while (top < tiles_down && row_empty(top))
        ++top;
    if (top == tiles_down) {
        // Only first_row is set here; the other three outputs keep what the caller had in them.
        first_row = tiles_down;
        return false;
    }
    int bottom = tiles_down - 1;
    while (bottom > top && row_empty(bottom))
        --bottom;
    auto column_empty = [&](int c) {
        for (int r = top; r <= bottom; ++r)
            if (!empty(c, r)) return false;
        return true;
    };
    // Row top has an occupied cell, so this scan stops inside the grid.
    int left = 0;
    while (left < tiles_across && column_empty(left))
        ++left;
    int right = tiles_across - 1;
    while (right > left && column_empty(right))
        --right;
    first_row = top;
    last_row = bottom;
    first_column = left;
    last_column = right;
    return true;
}
