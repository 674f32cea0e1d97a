// Loading a database's cells into pool tiles: on demand, ahead of use, as unaligned blocks, and
// writing a database's dirty tiles in slot order.
#include "GessaryRIPLib/GessaryRIPLib.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "GessaryRIPLib/rip_internal.h"

namespace {

// Content reaches a tile in one of three ways: a constant cell is filled with its value, an
// aliased cell takes its partner's pixels or slot, and other cells are read from their own slot.
// load_tile waits for the read, while preload_tile only starts it and leaves the tile with both
// bits of kReadInFlight set, which a later load_tile completes. A failed read detaches the tile,
// so the cell does not keep a buffer without content. load_unaligned_tile builds its blocks on top
// of load_tile, and flush_database works on the tiles these loads have left attached and dirty.
constexpr uint32_t kReadInFlight = tf_reading | tf_locked;

// Rounds toward minus infinity, for b above zero, so that positions left of or above the grid fall
// into cell -1 and not into cell 0: floor_div(-1, 64) is -((1 + 63) / 64) = -1, where plain
// division gives 0.
int floor_div(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Only the link between cell and tile goes; the cell's flags and slot offset stay, so a later load
// can try again.
void detach(ITileControl& cell, ITile* tile) {
    rip::make_free(tile);
    cell.cell_tile = nullptr;
}

} // namespace

// Takes a tile for a cell that has none and attaches it; fills it when the cell is constant.
ITile* IPictureDatabase::attach_new_tile(ITileControl& cell, short column, short row, bool dirty,
                                         bool no_read, gft_types kind) {
    ITileManager& tm = ITileManager::instance();
    const bool constant = cell.cell_flags & cf_constant;
    ITile* tile = nullptr;
    // A tile that already holds this value needs no fill. A cell about to be written skips this
    // search, since its pixels will soon differ from the value.
    if (constant && !dirty) tile = tm.get_free_tile(gft_constant, cell.cell_value);
    if (tile != nullptr) {
        tile->tile_flags = tf_constant;
    } else {
        tile = tm.get_free_tile(kind, 0);
        if (tile == nullptr) return nullptr;
        // With no_read the pixels stay undefined even for a constant cell, so such a caller must
        // overwrite the whole tile.
        const bool filled = constant && !no_read;
        if (filled) rip::fill_words(tile->pixel_data, cell.cell_value, kRipTileWords);
        // Only a tile that really holds the value may be offered again as a constant tile.
        tile->tile_flags = filled && !dirty ? tf_constant : 0;
    }
    attach_tile(tile, cell, column, row, true);
    return tile;
}

// An aliased cell whose partner is gone cannot be read: it becomes a lost cell.
void IPictureDatabase::load_lost_alias(ITile* tile, ITileControl& cell) {
    uint32_t lost = rip::lost_value(this);
    rip::fill_words(tile->pixel_data, lost, kRipTileWords);
    cell.cell_value = lost;
    // Being constant, the cell no longer needs a partner on later loads. Without cf_aliased it is
    // not handed back by cleanup_aliased_pdb, and cf_lost keeps alias_tile_for_undo from sharing
    // it.
    cell.cell_flags = (cell.cell_flags & ~cf_aliased) | cf_constant | cf_lost;
    cell.NoteChanged();
    tile->fill_value = lost;
    tile->tile_flags |= tf_constant | tf_lost;
}

// Content of an aliased cell from the partner's cell at the same position. With wait false the read
// of the partner's slot is only started.
bool IPictureDatabase::fill_from_partner(ITile* tile, ITileControl& cell, int index, bool wait) {
    ITileManager& tm = ITileManager::instance();
    IPictureDatabase* partner = alias_partner;
    // The index was computed with this grid's width and is used unchanged in the partner, so both
    // grids must have the same tiles_across.
    if (partner == nullptr || !partner->ready || index >= partner->tiles_across * partner->tiles_down) {
        load_lost_alias(tile, cell);
        return true;
    }
    ITileControl& other = partner->cells[index];
    if (ITile* source = other.cell_tile) {
        // When the partner's pending read fails, its tile is dropped and the code below goes back
        // to the partner's cell value or slot.
        if ((source->tile_flags & kReadInFlight) == kReadInFlight && !tm.finish_read_tile(source)) {
            detach(other, source);
        } else {
            memcpy(tile->pixel_data, source->pixel_data, kRipTileBytes);
            return true;
        }
    }
    if ((other.cell_flags & cf_constant) && !(other.cell_flags & cf_on_disk)) {
        rip::fill_words(tile->pixel_data, other.cell_value, kRipTileWords);
        return true;
    }
    return wait ? tm.read_tile(tile, static_cast<int32_t>(other.slot_offset))
                : tm.preread_tile(tile, static_cast<int32_t>(other.slot_offset));
}

ITile* IPictureDatabase::load_tile(short column, short row, bool dirty, bool no_read) {
    // The column is checked by itself because a bad one can still give a valid index: in a grid 10
    // wide, column 10 of row 0 would address column 0 of row 1.
    if (!ready || column < 0 || row < 0 || column >= tiles_across || row >= tiles_down) return nullptr;
    const int index = column + row * tiles_across;
    ITileControl& cell = cells[index];
    ITileManager& tm = ITileManager::instance();
    if (ITile* tile = cell.cell_tile) {
        // Both bits are needed here: a tile with tf_locked alone is merely held by some caller,
        // and its pixels are complete.
        if ((tile->tile_flags & kReadInFlight) == kReadInFlight && !tm.finish_read_tile(tile)) {
            detach(cell, tile);
            return nullptr;
        }
        rip::stamp(tile);
        if (dirty) cell.DirtyTile(tile);
        return tile;
    }
    ITile* tile = attach_new_tile(cell, column, row, dirty, no_read, gft_normal);
    if (tile == nullptr) return nullptr;
    bool ok = true;
    if ((cell.cell_flags & cf_constant) || no_read) {
        // Nothing to read.
    } else if (cell.cell_flags & cf_aliased) {
        ok = fill_from_partner(tile, cell, index, true);
    } else {
        ok = tm.read_tile(tile, static_cast<int32_t>(cell.slot_offset));
    }
    if (!ok) {
        detach(cell, tile);
        return nullptr;
    }
    // This must come after the fill, because DirtyTile clears cf_constant and cf_aliased, the
    // flags that chose the source above.
    if (dirty) cell.DirtyTile(tile);
    return tile;
}

// Takes the row before the column, unlike load_tile, and indexes the grid unchecked, so the
// position must lie inside it.
ITile* IPictureDatabase::GetLoadTile(short row, short column, bool dirty, ITile* keep) {
    ITileControl& cell = cells[column + row * tiles_across];
    if (ITile* tile = cell.cell_tile;
        tile != nullptr && (tile->tile_flags & kReadInFlight) != kReadInFlight) {
        rip::stamp(tile);
        if (dirty) cell.DirtyTile(tile);
        return tile;
    }
    const bool was_locked = keep != nullptr && (keep->tile_flags & tf_locked);
    // get_free_tile passes over locked tiles; without the lock, this load could take away the very
    // tile the caller is still using. A lock that was there before is left in place.
    if (keep != nullptr) keep->Lock();
    ITile* tile = load_tile(column, row, dirty, false);
    if (keep != nullptr && !was_locked) keep->Unlock();
    return tile;
}

void IPictureDatabase::preload_tile(short column, short row) {
    if (!rip::async_mode() || !ready || column < 0 || row < 0 || column >= tiles_across || row >= tiles_down)
        return;
    const int index = column + row * tiles_across;
    ITileControl& cell = cells[index];
    if (ITile* tile = cell.cell_tile) {
        // A fresh stamp makes the tile a late choice for eviction, so it is likely to be still
        // there when it is wanted.
        rip::stamp(tile);
        return;
    }
    ITileManager& tm = ITileManager::instance();
    if (!tm.GetTempFileOpen() && !(cell.cell_flags & cf_constant)) return;
    // With gft_no_wait the tile manager gives up when no tile can be had, where other kinds would
    // first finish all pending reads.
    ITile* tile = attach_new_tile(cell, column, row, false, false, gft_no_wait);
    if (tile == nullptr) return;
    bool ok = true;
    if (cell.cell_flags & cf_constant) {
        // Complete already.
    } else if (cell.cell_flags & cf_aliased) {
        ok = fill_from_partner(tile, cell, index, false);
    } else {
        ok = tm.preread_tile(tile, static_cast<int32_t>(cell.slot_offset));
    }
    if (!ok) detach(cell, tile);
}

void IPictureDatabase::preload_tile(short first_column, short first_row, short last_column, short last_row) {
    // The counters are int because a short one could not get past a last row or column of 32767.
    // Positions outside the grid are skipped by the single-cell version.
    for (int r = first_row; r <= last_row; ++r)
        for (int c = first_column; c <= last_column; ++c)
            preload_tile(static_cast<short>(c), static_cast<short>(r));
}

// Only left and top of the rectangle are used. The result is either the cell's own attached tile,
// when aligned and no copy is asked for, or a scratch block that belongs to no cell.
ITile* IPictureDatabase::load_unaligned_tile(IPictureDatabase* db, Rect* where, bool copy) {
    if (db == nullptr || !db->ready || where == nullptr) return nullptr;
    const int c = floor_div(where->left, kRipTileSide);
    const int r = floor_div(where->top, kRipTileSide);
    const int dx = where->left - c * kRipTileSide;
    const int dy = where->top - r * kRipTileSide;
    if (dx == 0 && dy == 0 && !copy)
        return db->load_tile(static_cast<short>(c), static_cast<short>(r), false, false);

    ITileManager& tm = ITileManager::instance();
    ITile* block = tm.get_free_tile(gft_normal, 0);
    if (block == nullptr) return nullptr;
    // The lock keeps the half-built block from being taken by the loads below. The block is
    // returned unlocked, so a caller that needs it across further loads must lock it.
    block->tile_flags = tf_scratch | tf_locked;
    uint32_t* out = block->pixel_data;

    // Up to four parts: (source cell, rows and columns inside it, place in the block).
    const int part_rows[2] = {kRipTileSide - dy, dy};
    // With a side of 64, left = -10 gives c = -1 and dx = 54: the first part takes 10 columns from
    // column 54 of cell -1, the second takes 54 columns of cell 0 and puts them at column 10.
    const int part_cols[2] = {kRipTileSide - dx, dx};
    for (int pr = 0; pr < 2; ++pr) {
        for (int pc = 0; pc < 2; ++pc) {
            const int rows = part_rows[pr];
            const int cols = part_cols[pc];
            if (rows == 0 || cols == 0) continue;
            const int cell_c = c + pc;
            const int cell_r = r + pr;
            const int src_y = pr == 0 ? dy : 0;
            const int src_x = pc == 0 ? dx : 0;
            const int dst_y = pr == 0 ? 0 : kRipTileSide - dy;
            const int dst_x = pc == 0 ? 0 : kRipTileSide - dx;
            const bool inside =
                cell_c >= 0 && cell_r >= 0 && cell_c < db->tiles_across && cell_r < db->tiles_down;
            const ITileControl* cell = inside ? &db->cells[cell_c + cell_r * db->tiles_across] : nullptr;
            // Constant cells are filled in without using up a pool tile, and places outside the
            // grid show the database's base value.
            if (cell == nullptr || (cell->cell_flags & cf_constant)) {
                const uint32_t value = cell == nullptr ? db->base_value : cell->cell_value;
                for (int y = 0; y < rows; ++y)
                    rip::fill_words(out + (dst_y + y) * kRipTileSide + dst_x, value,
                                    static_cast<size_t>(cols));
                continue;
            }
            ITile* source =
                db->load_tile(static_cast<short>(cell_c), static_cast<short>(cell_r), false, false);
            if (source == nullptr) {
                block->Unlock();
                return nullptr;
            }
            for (int y = 0; y < rows; ++y)
                memcpy(out + (dst_y + y) * kRipTileSide + dst_x,
                       source->pixel_data + (src_y + y) * kRipTileSide + src_x,
                       static_cast<size_t>(cols) * 4);
        }
    }
    const uint32_t first = out[0];
    bool uniform = true;
    // Stops at the first word that differs. A uniform block is marked constant with its value, so
    // get_free_tile can offer it for a constant cell.
    for (int i = 0; i < kRipTileWords && uniform; ++i)
        uniform = out[i] == first;
    block->fill_value = first;
    block->tile_flags = tf_scratch | (uniform ? tf_constant : 0);
    return block;
}

void IPictureDatabase::flush_database() {
    ITileManager& tm = ITileManager::instance();
    if (!tm.GetTempFileOpen()) return;
    const int count = tiles_across * tiles_down;
    // A pool with more tiles than the grid has cells skips the flush: 60 cells and 100 tiles write
    // nothing here.
    if (count < tm.get_n_tiles()) return;
    std::vector<std::pair<uint32_t, ITile*>> dirty;
    for (int i = 0; i < count; ++i) {
        ITile* tile = cells[i].cell_tile;
        if (tile == nullptr || !(tile->tile_flags & tf_dirty)) continue;
        // A tile that names another cell as its owner ends the whole flush, before anything has
        // been written.
        if (tile->owner_cell != &cells[i]) return;
        dirty.emplace_back(cells[i].slot_offset, tile);
    }
    // Front to back through the file; cells without a slot first.
    std::stable_sort(dirty.begin(), dirty.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [offset, tile] : dirty) {
        // A callback of an earlier store may have released this tile meanwhile. A store that fails
        // leaves its cause in the flags the program polls, and the others are still written.
        if ((tile->tile_flags & tf_dirty) && tile->owner_cell != nullptr)
            static_cast<void>(tm.write_tile(tile, tile->owner_cell));
    }
}
