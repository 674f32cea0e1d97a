// The picture database record: building its grid of cells, releasing, clearing and resizing it.
#include "GessaryRIPLib/GessaryRIPLib.h"

#include "GessaryRIPLib/rip_internal.h"

#include <unordered_set>

namespace {

// Manages the life of a database's grid, an array of cells stored row by row in which each cell is
// a constant or stands for a tile. Building makes every cell the constant, releasing and clearing
// return cells to it, and resizing moves them into a new array. Tiles point back to their cell and
// database, so code that moves cells must renew those pointers. The set returned here holds the
// address of each constructed and not yet destroyed database, which lets alias links be tested
// before they are followed.
std::unordered_set<const IPictureDatabase*>& existing_databases() {
    // Allocated once and not deleted, so the set is still there for databases destroyed during
    // program exit.
    static auto* set = new std::unordered_set<const IPictureDatabase*>;
    return *set;
}

// Limits that new_database puts in when min and max are both 0 for integer or float data, used
// with either sign.
constexpr double kIntegerRange = 2147483647.0;
constexpr double kFloatRange = 3.4028234663852886e38;

// Cells across a width: a ceiling that cannot overflow, and never negative.
int16_t cells_for(short pixels) {
    // With a side of 240, 480 pixels give 719 / 240 = 2 cells and 481 give 3.
    int n = (static_cast<int>(pixels) + kRipTileSide - 1) / kRipTileSide;
    return static_cast<int16_t>(n > 0 ? n : 0);
}

// Leaves cell_tile alone, so a cell that has a tile must go through release_cell first.
void make_constant(ITileControl* cells, int count, uint32_t value) {
    for (int i = 0; i < count; ++i) {
        cells[i].cell_flags = cf_constant;
        cells[i].cell_value = value;
        cells[i].NoteChanged();
    }
}

} // namespace

bool IPictureDatabase::new_database(short width, short height, uint32_t constant, tile_data_type type,
                                    double min, double max) {
    // Building again must not leave tiles attached to a grid that is about to go.
    if (ready) free_database();
    ready = 0;
    alias_partner = nullptr;
    alias_source = nullptr;
    data_type = type;
    tiles_across = cells_for(width);
    tiles_down = cells_for(height);
    base_value = constant;
    if (type == tdt_integers && min == 0 && max == 0) {
        range_min = -kIntegerRange;
        range_max = kIntegerRange;
    } else if (type == tdt_floats && min == 0 && max == 0) {
        range_min = -kFloatRange;
        range_max = kFloatRange;
    } else {
        range_min = min;
        range_max = max;
    }
    int count = tiles_across * tiles_down;
    delete[] cells;
    cells = nullptr;
    cells = new ITileControl[count > 0 ? count : 0]();
    make_constant(cells, count, constant);
    ready = 1;
    return true;
}

// Takes over the constant, data type and range of the other database, but none of its pixels.
bool IPictureDatabase::new_database(short width, short height, IPictureDatabase* like) {
    return new_database(width, height, like->base_value, like->data_type, like->range_min, like->range_max);
}

// Gives up both the tile in memory and the cell's place in the temporary file. The flags and value
// stay as they were, so the caller must reset or discard the cell.
void IPictureDatabase::release_cell(ITileControl& cell) {
    ITileManager& tm = ITileManager::instance();
    if (ITile* tile = cell.cell_tile) {
        rip::make_free(tile);
        tm.MoveToListFront(tile);
        cell.cell_tile = nullptr;
    }
    tm.free_tile_in_temp_file(&cell);
}

// Compares the address without following it, so it may be asked about a database that is already
// gone.
bool rip::database_exists(const IPictureDatabase* db) {
    return db != nullptr && existing_databases().count(db) != 0;
}

IPictureDatabase::IPictureDatabase() {
    existing_databases().insert(this);
}

// The copy shares the cell array with the original and does not duplicate it. Only one of the two
// may go through dispose_database, which deletes that array.
IPictureDatabase::IPictureDatabase(const IPictureDatabase& other)
    : ready(other.ready), data_type(other.data_type), tiles_across(other.tiles_across),
      tiles_down(other.tiles_down), range_min(other.range_min), range_max(other.range_max),
      base_value(other.base_value), cells(other.cells), alias_partner(other.alias_partner),
      alias_source(other.alias_source) {
    existing_databases().insert(this);
}

IPictureDatabase::~IPictureDatabase() {
    existing_databases().erase(this);
}

void IPictureDatabase::unlink_alias_partners() {
    // A registered address shows only that some database lives there, so the back pointer must
    // also name this one before the link is acted on.
    if (rip::database_exists(alias_source) && alias_source->alias_partner == this) cleanup_aliased_pdb();
    alias_source = nullptr;
    if (rip::database_exists(alias_partner) && alias_partner->alias_source == this)
        alias_partner->alias_source = nullptr;
    alias_partner = nullptr;
}

// Ends in delete this, so the database must come from new and must not be touched after the call.
void IPictureDatabase::dispose_database() {
    if (!ready) return;
    unlink_alias_partners();
    free_database();
    delete[] cells;
    cells = nullptr;
    ready = 0;
    delete this;
}

// Empties the grid but keeps its array, its size and the ready state, so the database can be used
// again at once.
void IPictureDatabase::free_database() {
    if (!ready) return;
    ITileManager::instance().FinishPendingReads();
    int count = tiles_across * tiles_down;
    for (int i = 0; i < count; ++i)
        release_cell(cells[i]);
    make_constant(cells, count, base_value);
}

void IPictureDatabase::ClearTiles() {
    if (!ready) return;
    ITileManager::instance().FinishPendingReads();
    int count = tiles_across * tiles_down;
    for (int i = 0; i < count; ++i) {
        ITileControl& cell = cells[i];
        // Cells already at the constant are skipped, so they are not noted as changed;
        // free_database resets every cell regardless.
        if ((cell.cell_flags & cf_constant) && cell.cell_value == base_value) continue;
        release_cell(cell);
        cell.cell_flags = cf_constant;
        cell.cell_value = base_value;
        cell.NoteChanged();
    }
}

// The four amounts count tiles, not pixels; positive ones add cells at that edge and negative ones
// cut them off. With 3 columns, left 1 and right -1, the width stays 3, old column 0 moves to 1
// and old column 2 is released.
bool IPictureDatabase::resize_database(short top, short left, short bottom, short right) {
    int across = tiles_across + left + right;
    int down = tiles_down + top + bottom;
    // Tested before anything changes, so a refused resize leaves the database as it was; the upper
    // limit is what the int16_t counts can hold.
    if (across <= 0 || down <= 0 || across > INT16_MAX || down > INT16_MAX) return false;
    ITileControl* old_cells = cells;
    int old_across = tiles_across;
    int old_down = tiles_down;
    ITileControl* fresh = new ITileControl[across * down]();
    make_constant(fresh, across * down, base_value);
    cells = fresh;
    tiles_across = static_cast<int16_t>(across);
    tiles_down = static_cast<int16_t>(down);

    ITileManager::instance().FinishPendingReads();
    for (int i = 0; i < old_down; ++i) {
        for (int k = 0; k < old_across; ++k) {
            ITileControl& from = old_cells[k + i * old_across];
            int ni = i + top;
            int nk = k + left;
            if (ni < 0 || ni >= down || nk < 0 || nk >= across) {
                release_cell(from);
                continue;
            }
            ITileControl& to = fresh[nk + ni * across];
            to = from;
            // The tile still points at its cell in the old array, which is deleted below, so it
            // must be tied to the new cell and given its new bounds.
            if (ITile* tile = to.cell_tile)
                attach_tile(tile, to, static_cast<short>(nk), static_cast<short>(ni), false);
            from.Clear();
        }
    }
    delete[] old_cells;
    return true;
}

// Tiles in a shared cell array may still name another database as owner; this makes the current
// one the owner of all of them.
void IPictureDatabase::database_new_picture() {
    int count = tiles_across * tiles_down;
    for (int i = 0; i < count; ++i)
        if (ITile* tile = cells[i].cell_tile) tile->owner_db = this;
}

// With fresh set, the tile is new to the cell: it records the cell's value, is stamped and is
// entered in the cell. Without it, the tile has only moved, and the caller has already set
// cell_tile.
void IPictureDatabase::attach_tile(ITile* tile, ITileControl& cell, short column, short row, bool fresh) {
    tile->owner_cell = &cell;
    tile->owner_db = this;
    tile->pixel_bounds = rip::tile_rect(column, row);
    if (fresh) {
        tile->fill_value = cell.cell_value;
        rip::stamp(tile);
        cell.cell_tile = tile;
    }
}
