#pragma once
// The kit's scan converter: straight edges in, exact anti-aliased area coverage out, row by row, by the
// nonzero or the even-odd rule. Every filled or stroked figure of the kit ends up here.
//
// Edges arrive in 16.16 pixels relative to the target's top-left corner and are kept in 17.15 (one bit
// shifted off): a cell is 0x8000 units wide and tall. A span procedure sees 16.16 values where 0x10000 is
// a fully covered pixel; rounding may put a value slightly outside 0 .. 0x10000.
//
// Each row is cut into bands at every end point and every crossing of its edges, so that within a band
// the edges keep their order; walking them left to right by the rule finds the edges that bound the
// filled area, and each of those adds the area to its right, cell by cell, as signed area and cover
// summed along the row. Outlines that neither cross nor touch, whose inside has one winding (a letter, a
// shape with holes wound against it), need none of that: every piece bounds the fill by itself and adds
// its area straight away. The coverage is the exact area of the filled region in every pixel, whichever
// way the outlines run and however they overlap.
#include <cstdint>

#include "DrawKit/growable_array.h"

// Receives the coverage of one row: count 16.16 values for columns x .. x + count - 1.
using ScanSpanProc = void (*)(void* context, int32_t row, int32_t x, int32_t count, const int32_t* coverage);

class CScanConverterBase {
  public:
    // Starts a drawing of width by height cells by the nonzero rule (1) or the even-odd rule (0).
    virtual bool Begin(uint8_t nonzero, int16_t width, int16_t height) = 0;
    // AddLine with pixel coordinates, each rounded to the nearest 16.16 value.
    virtual bool AddLineFloat(float x0, float y0, float x1, float y1) = 0;
    // Adds the edge from (x0, y0) to (x1, y1), 16.16; false when it misses every row (it is then only kept
    // aside to close its outline) or the table is full.
    virtual bool AddLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) = 0;
    // Hands every row with coverage to proc, top row first; false, with nothing drawn, when fewer than
    // two edges were added or the room for one row's edges cannot be had.
    virtual bool Render(void* context, ScanSpanProc proc) = 0;
    virtual ~CScanConverterBase() = default;
};

// One edge, its end points ordered top to bottom.
struct ScanEdge {
    int32_t next;       // next edge of the same row bucket, or of the active list; kNoScanEdge for none
    int16_t top_row;    // top y >> 15
    int16_t bottom_row; // bottom y >> 15
    int16_t direction;  // 1 when given top to bottom (y1 >= y0), 0 when given bottom to top
    int16_t aside;      // 1 for an edge missing every row, kept only for its outline
    int32_t top_x, top_y, bottom_x, bottom_y; // 17.15
    int32_t current_x; // x of the edge's line at the top of the current row, from its end points
    // The line's x at a row's bottom, top_x + dx (y - top_y) / dy to nearest, is stepped from row to row
    // without dividing: remainder is what the division left (0 .. dy - 1, or -1 before the first row's),
    // and each row adds dx 0x8000 / dy as step_x and what that division leaves as step_remainder (-1 until
    // the second row's step divides it out). An edge stepped at all is at least a row tall, so its step is
    // no wider than the edge and all fit 32 bits.
    int32_t remainder;
    int32_t step_remainder;
    int32_t step_x;
};

// A line of a run RenderLines remembered that crosses rows, as its fill takes it: 17.15, top to bottom
// where the run lies, with up -1 for a line given bottom to top (0 otherwise). An edge more than a row tall
// keeps its step from row to row, dx 0x8000 / dy and what that division leaves: moving the line does not
// change it.
struct ScanRunEdge {
    int32_t top_x, top_y, bottom_x, bottom_y;
    int32_t up;
    int32_t step_x, step_remainder;
};

// The part of an edge inside the current row, top to bottom: x in 17.15, y from the row's top (0 ..
// 0x8000), the winding it adds (1 or -1; 0 for a piece running along the row), and its edge.
struct ScanPiece {
    int32_t x0, y0, x1, y1;
    int32_t winding;
    int32_t edge;
};

// A piece crossing the whole of a band: its x at the band's top and bottom.
struct ScanBandEdge {
    int32_t x_top, x_bottom;
    const ScanPiece* piece;
};

// A run of one outline's edges that all go down or all go up, or one edge along a row: the parts that the
// check for outlines which neither cross nor touch compares two by two.
struct ScanOutlinePart {
    int32_t first_edge, last_edge;        // in the order added
    int32_t top_y, bottom_y, left, right; // 17.15
    int32_t outline_first;                // the outline's first part
    int32_t outline_count;                // and how many it has
    int32_t kind;                         // 1 down, -1 up, 0 along a row
    int32_t first_corner;                 // its corners in the outline's order, one more than its edges
};

// A corner of an outline, 17.15.
struct ScanCorner {
    int32_t x, y;
};

// One closed outline of the drawing: its edges and its parts.
struct ScanOutline {
    int32_t first_edge, end_edge;
    int32_t first_part, end_part;
    int32_t own;    // the winding inside it, alone
    int32_t around; // the winding of the outlines around it
};

// The edges that start in one row, and whether any edge starts or ends there.
struct ScanRow {
    int32_t first_edge; // the most recently added edge starting in this row, or kNoScanEdge
    int32_t event;      // 1 when an edge starts or ends in this row
};

// A straight edge as AddLine takes it, 16.16.
struct ScanLine {
    int32_t x0, y0, x1, y1;
};

// A row of cells being written: area and cover, one value per column and one more past the last, and
// the columns written.
struct ScanCellRow {
    int32_t* cells;
    int32_t dirty_first; // the cells written; empty when first >= end
    int32_t dirty_end;
    int32_t span_end; // one past the last column handed out
};

// Edges are counted in 32 bits, but their links are 24-bit numbers with this one meaning none.
constexpr int32_t kNoScanEdge = 0xffffff;

class CScanConverter : public CScanConverterBase {
  public:
    CScanConverter();

    bool Begin(uint8_t nonzero, int16_t width, int16_t height) override;
    bool AddLineFloat(float x0, float y0, float x1, float y1) override;
    bool AddLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override;
    bool Render(void* context, ScanSpanProc proc) override;
    ~CScanConverter() override;

    // Adds each line moved by (dx, dy), 16.16, as AddLine would one after another; false when one of
    // them could not be kept for want of room.
    bool AddLines(const ScanLine* lines, uint32_t count, int32_t dx, int32_t dy);
    // After Begin, adds the lines moved by (dx, dy) as AddLines does and renders them as Render does. A
    // run of lines drawn again and again at other places (the characters of a text) has the answer of the
    // look at its outlines remembered by where the run lies and what it holds, so that the same run moved
    // by whole 17.15 steps is not looked at again and, its outlines apart, is filled straight from the
    // lines.
    bool RenderLines(const ScanLine* lines, uint32_t count, int32_t dx, int32_t dy, void* context,
                     ScanSpanProc proc);

    // The winding inside the drawing's outlines (1 or -1) when they are closed, none was refused, none
    // crosses or touches another or itself (but for an outline's corners), and every point inside them has
    // that winding; otherwise 0. Each such outline bounds the fill by itself, whatever the rule.
    int32_t OneWindingSign();

    growable_array<ScanEdge> edges;
    growable_array<ScanRow> rows; // one bucket per row of the target
    int32_t first_row;            // lowest row any edge touches
    int32_t end_row;              // one past the highest
    int32_t current_row;
    int32_t active_list; // edges started and not yet ended, linked through next
    ScanRow* row_cursor;
    // The current row's area and cover, one value per column and one more past the last: summed from the
    // left they give the coverage, handed out from a row of its own.
    growable_array<int32_t> cells;
    growable_array<int32_t> coverage;
    growable_array<ScanPiece> pieces;    // the current row's pieces
    growable_array<ScanBandEdge> band;   // the pieces crossing the current band
    growable_array<int32_t> band_limits; // the current row's band limits (0 .. 0x8000)
    int16_t height;
    int16_t width;
    uint8_t nonzero;
    uint8_t started;
    ScanCellRow line;                 // the current row's cells
    uint32_t edges_in_rows;           // the edges not kept aside
    int64_t edge_rows;                // and the rows they cross, in all
    uint8_t all_edges_kept;           // no edge of the drawing was refused for want of room
    const ScanLine* remembered_lines; // the run of lines the drawing is, when RenderLines made it
    int32_t lines_winding;            // and its remembered answer, when it has one
    // Rendering: the winding inside outlines that bound the fill by themselves, or 0 for the general way.
    int32_t one_winding;
    // Drawings of one winding small enough are filled edge by edge, each row's cells a row of this block.
    growable_array<int32_t> cell_block; // zero but while filling
    growable_array<ScanCellRow> block_rows;
    growable_array<ScanOutlinePart> outline_parts;
    growable_array<ScanOutline> outlines;
    growable_array<int32_t> part_order;
    growable_array<ScanCorner> part_corners;

  private:
    bool GrowEdges(uint32_t more);
    bool StoreLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void LinkRows();
    // Produces the next row into the cells; false once every row is done.
    bool NextRow(int32_t& row);
    // Room for every edge crossing one row; false when it cannot be had.
    bool MakeRoomForRows();
    template <class EdgeOf> void RelinkActive(uint32_t n, EdgeOf edge_of);
    // The active edges' parts in this row, as pieces, or, accumulating, added straight to the cells.
    template <bool kAccumulate> void CollectPieces(bool& banded);
    bool OutlinePartsApart(uint32_t a, uint32_t b, int64_t& budget) const;
    bool SharedCorner(uint32_t a, uint32_t b, int64_t x, int64_t y) const;
    // A part's corners from its top down, stride 1 or -1 apart: a part going up has them the other way round.
    const ScanCorner* CornersFromTop(const ScanOutlinePart& p, int32_t& stride) const;
    // The pieces of a banded row in clusters apart along it; false, with nothing drawn, when the row is
    // to be filled whole.
    bool FillClusters();
    void DropFlatPieces();
    void CutIntoBands(ScanPiece* row_pieces, uint32_t n, int32_t winding);
    // Fills between the band's edges by the rule, cutting the band again where two of them cross; the
    // edges come nearly in order or in any order, and winding is the winding left of them all.
    void FillBand(int32_t y_top, int32_t y_bottom, ScanBandEdge* edges_in_band, uint32_t n,
                  bool nearly_sorted, int32_t winding);
    void AddBoundaries(int32_t y_top, int32_t y_bottom, const ScanBandEdge* edges_in_band, uint32_t n,
                       int32_t winding);
    // The area right of the line from (x0, y0) to (x1, y1) in each column, y0 < y1, sign 1 or -1.
    void AddBoundary(ScanCellRow& row, int64_t x0, int32_t y0, int64_t x1, int32_t y1, int32_t sign);
    void AddAcrossColumns(ScanCellRow& row, int64_t ox0, int64_t oy0, int64_t rise, int64_t run, int64_t x0,
                          int32_t y0, int64_t x1, int32_t y1, int32_t sign);
    void AddCellArea(ScanCellRow& row, int32_t column, int32_t dy, int32_t f_left, int32_t f_right,
                     int32_t sign);
    void AddLeftOfTarget(ScanCellRow& row, int32_t dy, int32_t sign);
    // A piece of an edge within one row, y0 < y1, to that row's cells.
    void AddPiece(ScanCellRow& row, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t sign);
    // Fills a drawing of one winding edge by edge; false, with nothing done, when its block of cells
    // would be too large or cannot be had.
    bool FillEdgeByEdge(void* context, ScanSpanProc proc);
    // Room and rows for a block of cells; false when it would be too large or cannot be had.
    bool BeginBlock(int32_t rows_in_block);
    // An edge's pieces into the block whose first row is block_top.
    void FillEdgePieces(ScanEdge& e, ScanCellRow* block, int32_t block_top);
    // A piece within one row of the block and inside the target's sides, y0 <= y1.
    void AddPieceInBlock(ScanCellRow& row, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t sign);
    // A remembered run's edges moved by (dx, dy), 17.15, into the block, every one inside the target.
    void FillRunWithin(const ScanRunEdge* run, uint32_t count, int32_t dx, int32_t dy);
    void EmitBlock(int32_t block_top, int32_t rows_in_block, void* context, ScanSpanProc proc);
    bool MakeEdge(int32_t x0, int32_t y0, int32_t x1, int32_t y1, ScanEdge& e) const;
    void RememberRun(const ScanLine* run, uint32_t count, int32_t winding);
    void ClearDirtyCells();
    // Sums the row's cells from the left into out and clears them.
    void SumCells(ScanCellRow& row, int32_t* out);
};

// Forgets every run of lines RenderLines remembered.
void forget_remembered_windings();

// Makes a scan converter; null when memory is short.
CScanConverter* new_scan_converter();

// The program's one scan converter, made by the palette start-up and used by every drawing of the kit;
// null until then.
extern CScanConverter* scan_converter;
