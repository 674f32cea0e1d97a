// The cover record of the stroke in progress: cells of the target made as the stroke's cover dabs
// reach them, found by their cell column and row.
#include "Platform/Daubery/stroke_cover.h"

#include <algorithm>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

namespace {

// Cells kept from ended strokes for the next ones, up to about 9 MB: quick sketching is many short
// strokes, and making and giving back the cells at every stroke cost more than the stroke's dabs (the C
// library handed the memory back to the system at each end). A stroke larger than that gives the rest
// back.
constexpr size_t kSpareCellLimit = 2048;

struct CoverRecord {
    bool open = false;
    IPictureDatabase* db = nullptr; // the target the cells were taken from
    std::unordered_map<uint32_t, std::unique_ptr<CoverCell>> cells;
    std::vector<std::unique_ptr<CoverCell>> spare; // no longer part of any stroke; filled afresh on use

    void release() {
        for (auto& [key, cell] : cells)
            if (cell && spare.size() < kSpareCellLimit) spare.push_back(std::move(cell));
        cells.clear();
        db = nullptr;
    }
};

CoverRecord g_record;

uint32_t cell_key(int column, int row) {
    return static_cast<uint32_t>(row) << 16 | static_cast<uint32_t>(column);
}

// A cell holding the target's pixels as they are now, coverage 0 throughout; null without memory.
std::unique_ptr<CoverCell> take_cell(IPictureDatabase* db, int width, int height, int column, int row) {
    // Only held starts at 0: before is filled from the target wherever the target has pixels, and
    // nothing reads it elsewhere.
    std::unique_ptr<CoverCell> cell;
    if (!g_record.spare.empty()) {
        cell = std::move(g_record.spare.back());
        g_record.spare.pop_back();
    } else {
        cell.reset(new (std::nothrow) CoverCell);
        if (!cell) return nullptr;
    }
    std::fill(std::begin(cell->held), std::end(cell->held), 0.0f);
    const int x0 = column * kCoverCellSide, y0 = row * kCoverCellSide;
    const int n = std::min(kCoverCellSide, width - x0), rows = std::min(kCoverCellSide, height - y0);
    // The cell lies in one tile: its rows are read straight from that tile (a run read per row would
    // look the tile up again for each of them), or from the tile's one value.
    const int tile_column = x0 / kRipTileSide, tile_row = y0 / kRipTileSide;
    const ITileControl* control = db->GetTileControl(tile_column + tile_row * db->GetXTiles());
    if (control->IsConstant()) {
        for (int r = 0; r < rows; ++r)
            std::fill_n(cell->before + r * kCoverCellSide, n, control->GetConstValue());
    } else if (const ITile* tile = db->load_tile(static_cast<short>(tile_column),
                                                 static_cast<short>(tile_row), false, false)) {
        const uint32_t* from = tile->pixel_data + (y0 - tile_row * kRipTileSide) * kRipTileSide +
                               (x0 - tile_column * kRipTileSide);
        for (int r = 0; r < rows; ++r)
            std::copy_n(from + r * kRipTileSide, n, cell->before + r * kCoverCellSide);
    }
    return cell;
}

} // namespace

void stroke_cover_open() {
    g_record.release();
    g_record.open = true;
}

void stroke_cover_close() {
    g_record.release();
    g_record.open = false;
}

bool stroke_cover_is_open() {
    return g_record.open;
}

size_t stroke_cover_cell_count() {
    return g_record.cells.size();
}

bool CoverWindow::reach(IPictureDatabase* db, int width, int height, int x0, int y0, int x1, int y1) {
    cells_.clear();
    columns_ = 0;
    if (!g_record.open || !db || x0 < 0 || y0 < 0 || x0 >= x1 || y0 >= y1 || x1 > width || y1 > height)
        return false;
    if (g_record.db != db) {
        g_record.release();
        g_record.db = db;
    }
    column0_ = x0 / kCoverCellSide;
    row0_ = y0 / kCoverCellSide;
    const int column1 = (x1 - 1) / kCoverCellSide, row1 = (y1 - 1) / kCoverCellSide;
    columns_ = column1 - column0_ + 1;
    cells_.reserve(static_cast<size_t>(columns_) * static_cast<size_t>(row1 - row0_ + 1));
    for (int row = row0_; row <= row1; ++row) {
        for (int column = column0_; column <= column1; ++column) {
            std::unique_ptr<CoverCell>& slot = g_record.cells[cell_key(column, row)];
            if (!slot) slot = take_cell(db, width, height, column, row);
            if (!slot) {
                g_record.cells.erase(cell_key(column, row));
                cells_.clear();
                columns_ = 0;
                return false;
            }
            cells_.push_back(slot.get());
        }
    }
    return true;
}
