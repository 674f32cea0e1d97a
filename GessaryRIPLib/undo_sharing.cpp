// Tile sharing for undo. An undo database U holds the old content of exactly the cells an operation
// changed: either copied on first write (TouchTile), or handed over without copying (alias_db), where
// the live database L reads its unwritten cells from U until the operation ends and they are handed
// back (cleanup_aliased_pdb). Temp-file slots change owner instead of being copied.
#include "GessaryRIPLib/GessaryRIPLib.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "GessaryRIPLib/rip_internal.h"
#include "Platform/DAR32_14/dar_rect_ops.h"

namespace {

// The cf_undone bit in a cell of U says that it holds old content, and cf_aliased in a cell of L
// says that its content must be fetched from U at the same position. Writing to a cell of L clears
// cf_aliased through DirtyTile, which is how cleanup_aliased_pdb tells changed cells, whose old
// content stays in U, from unchanged ones, whose slots go back. SwapTileArrays then exchanges the
// undone cells between the two databases, and pb_get_combined reads the old picture without
// exchanging anything. Cells are paired by grid position, so both grids need the same width.
constexpr uint32_t kSwappedCellBits = cf_constant | cf_on_disk;

// Takes the undo cell's tile out of U, storing it first when dirty.
bool take_out_undo_tile(ITileManager& tm, ITileControl* undo) {
    ITile* tile = undo->cell_tile;
    if (tile == nullptr) return true;
    // A tile without an owner cell has nowhere to be stored, so the caller must give up on this
    // cell.
    if (tile->owner_cell == nullptr) return false;
    if (tile->tile_flags & tf_reading) tm.finish_read_tile(tile);
    if (tile->tile_flags & tf_dirty) {
        if (!tm.write_tile(tile, tile->owner_cell)) return false;
    }
    // The owner is read again because storing can call back into the program, which may have
    // released the tile in the meantime.
    if (tile->owner_cell != nullptr) tile->owner_cell->cell_tile = nullptr;
    rip::make_free(tile);
    return true;
}

// The flag and the offset must move together, or a slot would have two owners or none. If a owns
// the slot at 4096 and b owns none, then afterwards b has cf_on_disk with 4096 and a has neither
// the flag nor that offset.
void swap_slot_ownership(ITileControl* a, ITileControl* b) {
    const uint32_t a_disk = a->cell_flags & cf_on_disk;
    const uint32_t b_disk = b->cell_flags & cf_on_disk;
    a->cell_flags = (a->cell_flags & ~cf_on_disk) | b_disk;
    b->cell_flags = (b->cell_flags & ~cf_on_disk) | a_disk;
    std::swap(a->slot_offset, b->slot_offset);
}

// Exchanges the content of two cells; their tiles follow them, and both cells change.
void swap_cells(IPictureDatabase* da, ITileControl& a, int ca, int ra, IPictureDatabase* db, ITileControl& b,
                int cb, int rb) {
    std::swap(a.cell_tile, b.cell_tile);
    std::swap(a.cell_value, b.cell_value);
    std::swap(a.slot_offset, b.slot_offset);
    // Only the bits that describe content travel. cf_undone, cf_aliased and cf_lost stay with the
    // cell's position.
    const uint32_t a_bits = a.cell_flags & kSwappedCellBits;
    const uint32_t b_bits = b.cell_flags & kSwappedCellBits;
    a.cell_flags = (a.cell_flags & ~kSwappedCellBits) | b_bits;
    b.cell_flags = (b.cell_flags & ~kSwappedCellBits) | a_bits;
    a.NoteChanged();
    b.NoteChanged();
    auto follow = [](ITile* tile, ITileControl& cell, IPictureDatabase* owner, int c, int r) {
        if (tile == nullptr) return;
        tile->owner_cell = &cell;
        tile->owner_db = owner;
        tile->pixel_bounds = rip::tile_rect(c, r);
    };
    // Runs after the exchange, when each cell already points to its new tile. A tile still naming
    // its former owner would later have its dirty pixels stored into the wrong cell's slot.
    follow(a.cell_tile, a, da, ca, ra);
    follow(b.cell_tile, b, db, cb, rb);
}

} // namespace

// Hands the live cell's slot to the undo cell without copying pixels. Each refusal comes before
// the swap, so after a false result the slots are still with their former owners.
bool ITileControl::alias_tile_for_undo(ITileControl* live, ITileControl* undo) {
    ITileManager& tm = ITileManager::instance();
    if (!tm.GetTempFileOpen()) return false;
    if ((live->cell_flags | undo->cell_flags) & cf_lost) return false;
    if (!take_out_undo_tile(tm, undo)) return false;
    // The slot must hold the newest pixels before it changes hands, since the undo cell will know
    // the content only through it. The live tile itself stays attached and usable.
    if (ITile* tile = live->cell_tile; tile != nullptr && (tile->tile_flags & tf_dirty)) {
        if (tile->owner_cell == nullptr || !tm.write_tile(tile, tile->owner_cell)) return false;
    }
    // Tested a second time because the stores above can have changed the flags.
    if ((live->cell_flags | undo->cell_flags) & cf_lost) return false;
    swap_slot_ownership(live, undo);
    // For a constant cell the value is what counts. The live cell keeps cf_constant beside
    // cf_aliased, and load_tile tests the constant first, so it needs no partner.
    undo->cell_flags = (undo->cell_flags & ~cf_constant) | (live->cell_flags & cf_constant);
    undo->cell_value = live->cell_value;
    live->cell_flags |= cf_aliased;
    return true;
}

// The reverse of alias_tile_for_undo: any tile of the undo cell is stored and released while that
// cell still owns the slot, and then the slot returns to the live cell.
bool ITileControl::unalias_tile_for_undo(ITileControl* live, ITileControl* undo) {
    ITileManager& tm = ITileManager::instance();
    if (!tm.GetTempFileOpen() || !(live->cell_flags & cf_aliased)) return false;
    if (!take_out_undo_tile(tm, undo)) return false;
    swap_slot_ownership(live, undo);
    live->cell_flags &= ~cf_aliased;
    return true;
}

// With share the slots are handed over, otherwise the pixels are copied. A false result stops
// midway, and the cells handled so far keep their new state.
bool IPictureDatabase::alias_db(bool share, IPictureDatabase* undo, int first_row, int first_column,
                                int last_row, int last_column) {
    ITileManager& tm = ITileManager::instance();
    if (share) {
        // Set before the first cell becomes aliased, because load_tile turns an aliased cell
        // without a partner into a lost one.
        alias_partner = undo;
        // Rows 2 to 4 and columns 1 to 5 give 3 * 5 = 15 cells, so a pool of fewer than 45 tiles
        // is flushed first. That writes dirty tiles in slot order, where the loop below would
        // store them cell by cell. An empty range counts as 0.
        const int64_t range = static_cast<int64_t>(std::max(last_row - first_row + 1, 0)) *
                              std::max(last_column - first_column + 1, 0);
        if (tm.get_n_tiles() < 3 * range) flush_database();
    }
    undo->alias_source = this;
    if (last_row < first_row) return true;
    for (int r = first_row; r <= last_row; ++r) {
        for (int c = first_column; c <= last_column; ++c) {
            if (r < 0 || c < 0 || r >= tiles_down || c >= tiles_across) continue;
            const int index = c + r * tiles_across;
            ITileControl& undo_cell = undo->cells[index];
            if (share) {
                if (!ITileControl::alias_tile_for_undo(&cells[index], &undo_cell)) return false;
            } else {
                ITile* live_tile = load_tile(static_cast<short>(c), static_cast<short>(r), false, false);
                if (live_tile == nullptr) return false;
                const bool was_locked = live_tile->tile_flags & tf_locked;
                // Loading the undo tile may evict another tile, and the lock keeps that from being
                // the one about to be copied.
                live_tile->Lock();
                ITile* undo_tile = undo->load_tile(static_cast<short>(c), static_cast<short>(r), true, true);
                if (!was_locked) live_tile->Unlock();
                if (undo_tile == nullptr || (undo_tile->tile_flags & tf_lost)) return false;
                memcpy(undo_tile->pixel_data, live_tile->pixel_data, kRipTileBytes);
            }
            // Marked only once the old content is in place, so a cell that failed is not taken for
            // a saved one.
            undo_cell.SetUndone();
        }
    }
    return true;
}

// Returns the number of cells whose slot could not be handed back. A second call finds no partner
// in the live database and returns 0.
int32_t IPictureDatabase::cleanup_aliased_pdb() {
    IPictureDatabase* live = alias_source;
    // The live database may have gone while this copy was kept: its tiles are then this copy's alone.
    if (!rip::database_exists(live) || live->alias_partner == nullptr) return 0;
    live->alias_partner = nullptr;
    int32_t failures = 0;
    int32_t kept = 0;
    const int count = std::min(tiles_across * tiles_down, live->tiles_across * live->tiles_down);
    for (int i = 0; i < count; ++i) {
        // Still aliased means not written since the hand-over, so the undo copy has nothing to
        // remember for this cell.
        if (live->cells[i].cell_flags & cf_aliased) {
            cells[i].ClearUndone();
            if (!ITileControl::unalias_tile_for_undo(&live->cells[i], &cells[i])) ++failures;
        } else {
            ++kept;
        }
    }
    // Cells that were never shared count as kept too. With 60 kept cells, a pool of fewer than 120
    // tiles leads to a flush.
    if (ITileManager::instance().get_n_tiles() < 2 * kept) live->flush_database();
    return failures;
}

// Must run before the caller changes any pixel: it marks the live tile dirty but copies it while
// it still shows the old content.
void IPictureDatabase::TouchTile(IPictureDatabase* undo, short column, short row) {
    // A cell still holding one value is kept as that value: no tile to fill and copy.
    const bool in_grid = column >= 0 && row >= 0 && column < tiles_across && row < tiles_down;
    const ITileControl* live_cell = in_grid ? &cells[column + row * tiles_across] : nullptr;
    // Noted before the load below, which clears cf_constant as it marks the cell dirty. A lost
    // cell does not count as constant and takes the copying path.
    const bool was_constant =
        live_cell != nullptr && (live_cell->cell_flags & (cf_constant | cf_lost)) == cf_constant;
    const uint32_t constant = live_cell != nullptr ? live_cell->cell_value : 0;
    ITile* live_tile = load_tile(column, row, true, false);
    if (live_tile == nullptr) return;
    const int index = column + row * undo->tiles_across;
    if (index < 0 || index >= undo->tiles_across * undo->tiles_down) return;
    ITileControl& undo_cell = undo->cells[index];
    // Only the first touch saves anything; a later one would overwrite the old content with newer
    // pixels. Cells shared by alias_db are marked already and also end here.
    if (undo_cell.cell_flags & cf_undone) return;
    if (was_constant) {
        undo->release_cell(undo_cell);
        undo_cell.cell_flags = cf_constant | cf_undone;
        undo_cell.cell_value = constant;
        undo_cell.NoteChanged();
        return;
    }
    const bool was_locked = live_tile->tile_flags & tf_locked;
    live_tile->Lock();
    ITile* undo_tile = undo->load_tile(column, row, true, true);
    if (!was_locked) live_tile->Unlock();
    if (undo_tile == nullptr || (undo_tile->tile_flags & tf_lost)) return;
    undo_cell.SetUndone();
    memcpy(undo_tile->pixel_data, live_tile->pixel_data, kRipTileBytes);
}

// The undone marks stay in the undo database, so a second call swaps the same cells back. The
// rectangle is only widened, so the caller must set its starting value.
void IPictureDatabase::SwapTileArrays(IPictureDatabase* undo, bool mask, Rect& changed) {
    const int width = mask ? kRipMaskTileBytesAcross : kRipTileSide;
    for (int i = 0; i < undo->tiles_down; ++i) {
        for (int k = 0; k < undo->tiles_across; ++k) {
            ITileControl& undo_cell = undo->cells[k + i * undo->tiles_across];
            if (!(undo_cell.cell_flags & cf_undone)) continue;
            swap_cells(this, cells[k + i * tiles_across], k, i, undo, undo_cell, k, i);
            changed.top = rip::clamp16(std::min<int>(changed.top, i * kRipTileSide));
            changed.bottom = rip::clamp16(std::max<int>(changed.bottom, i * kRipTileSide + kRipTileSide));
            changed.left = rip::clamp16(std::min<int>(changed.left, k * width));
            changed.right = rip::clamp16(std::max<int>(changed.right, k * width + width));
        }
    }
}

Rect IPictureDatabase::GetUndoneRect() {
    // Starts inside out, so that the first tile's bounds can replace it; it is returned that way
    // when no cell is undone.
    Rect r{32767, 32767, -32767, -32767};
    for (int i = 0; i < tiles_down; ++i) {
        for (int k = 0; k < tiles_across; ++k) {
            if (!(cells[k + i * tiles_across].cell_flags & cf_undone)) continue;
            ITile* tile = load_tile(static_cast<short>(k), static_cast<short>(i), false, false);
            if (tile == nullptr) continue;
            r = rect_union_of_edges(r, tile->pixel_bounds);
        }
    }
    return r;
}

// Reads count pixels of row v from column h on, taking undone cells from this database and the
// rest from the live one. The range is not checked and must lie inside both grids.
void IPictureDatabase::pb_get_combined(IPictureDatabase* live, short v, short h, short count,
                                       uint32_t* buffer) {
    if (count <= 0) return;
    const int r = v / kRipTileSide;
    const int y = v % kRipTileSide;
    int done = 0;
    while (done < count) {
        const int column = h + done;
        const int c = column / kRipTileSide;
        const int x0 = column - c * kRipTileSide;
        // Each step ends at a cell border: with a side of 64, h = 60 and count = 10, it takes 4
        // pixels from cell 0 and then 6 from cell 1.
        const int n = std::min(kRipTileSide - x0, count - done);
        const int index = c + r * tiles_across;
        IPictureDatabase* source = (cells[index].cell_flags & cf_undone) ? this : live;
        const ITileControl& cell = source->cells[c + r * source->tiles_across];
        if (cell.cell_flags & cf_constant) {
            rip::fill_words(buffer + done, cell.cell_value, static_cast<size_t>(n));
        } else if (ITile* tile =
                       source->load_tile(static_cast<short>(c), static_cast<short>(r), false, false)) {
            memcpy(buffer + done, tile->pixel_data + y * kRipTileSide + x0, static_cast<size_t>(n) * 4);
        }
        // Moves on even when a tile could not be loaded; that part of the buffer keeps its former
        // content.
        done += n;
    }
}

// Both positions must be valid, as neither is checked. Content, slot and tile change places, while
// marks such as cf_undone stay where they are.
void IPictureDatabase::swap_tile_identities(short column, short row, IPictureDatabase* other,
                                            short other_column, short other_row) {
    swap_cells(this, cells[column + row * tiles_across], column, row, other,
               other->cells[other_column + other_row * other->tiles_across], other_column, other_row);
}
