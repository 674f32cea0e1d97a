#pragma once
// The cover record of the stroke in progress. A cover method holds a stroke at its opacity: where the
// stroke's dabs overlap, a pixel shows the highest coverage any of them laid, of that dab's colour over
// the pixel as it was before the stroke, rather than each dab laying its opacity again over the last.
// The record keeps both (the highest coverage so far and the pixel before the stroke) for the cells of
// the target that the stroke's cover dabs have reached, and lets them go when the stroke ends; their
// memory is kept for the next strokes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"

// Side of a cell in pixels: small enough that a stroke holds little more than the band it paints (a
// cell costs 8 bytes a pixel), large enough that a dab finds its cells with a few look-ups, a multiple
// of four pixels for the vector rows, and a divisor of the tile side, so that a cell's share of a row
// lies in one tile.
constexpr int kCoverCellSide = 24;
static_assert(kRipTileSide % kCoverCellSide == 0, "a cell must not straddle two tiles");

struct CoverCell {
    // Row by row, kCoverCellSide to a row; parts outside the target are never read.
    uint32_t before[kCoverCellSide * kCoverCellSide]; // the pixels as they were before the stroke
    float held[kCoverCellSide * kCoverCellSide];      // the highest coverage laid so far, 0 .. 1
};

// A stroke's record opens at its first point and closes, releasing its cells, at its end; opening
// again closes the last one first. While none is open, dabs lay their opacity over the pixels as they
// are.
void stroke_cover_open();
void stroke_cover_close();
bool stroke_cover_is_open();
// Cells the open record holds (0 when none is open).
size_t stroke_cover_cell_count();

// The cells under one dab.
class CoverWindow {
  public:
    // Target columns x0 .. x1 and rows y0 .. y1 (ends outside) of a target of width by height pixels
    // whose pixels are db's. Cells the record lacks are made, holding the target's pixels as they are
    // now. False when no record is open or a cell cannot be had; the window is then empty. A record
    // kept for another database is let go first: the stroke starts afresh on its new target.
    bool reach(IPictureDatabase* db, int width, int height, int x0, int y0, int x1, int y1);
    // The cell holding target pixel (x, y), which must lie inside the reached rectangle.
    CoverCell* cell(int x, int y) const {
        return cells_[static_cast<size_t>((y / kCoverCellSide - row0_) * columns_ + x / kCoverCellSide -
                                          column0_)];
    }

  private:
    int column0_ = 0, row0_ = 0, columns_ = 0;
    std::vector<CoverCell*> cells_;
};
