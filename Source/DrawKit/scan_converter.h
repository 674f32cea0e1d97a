#pragma once
// The kit's scan converter: straight edges in, exact anti-aliased area coverage out, row by row, by the
// nonzero or the even-odd rule. Every filled or stroked figure of the kit ends up here.
//
// Edges arrive in 16.16 pixels relative to the target's top-left corner and are kept in 17.15 (one bit
// shifted off): a cell is 0x8000 units wide and tall. Coverage is summed per cell in 1/32768 of a pixel
// and doubled before it is handed out, so a span procedure sees 16.16 values where 0x10000 is a fully
// covered pixel; rounding may put a value slightly outside 0 .. 0x10000.
//
// Partial coverage along an edge is signed by the edge's direction. It is exact when outer outlines run
// clockwise on the screen (y down) and holes counter-clockwise; the opposite orientation still fills the
// interior but gets the partial coverage along its edges wrong.
#include <cstdint>

#include "DrawKit/grow_array.h"

// Receives the coverage of one row: count 16.16 values for columns x .. x + count - 1.
using ScanSpanProc = void (*)(void* context, int32_t row, int32_t x, int32_t count, const int32_t* coverage);

class CScanConverterBase {
  public:
    // Starts a drawing of width by height cells by the nonzero rule (1) or the even-odd rule (0).
    virtual bool Begin(uint8_t nonzero, int16_t width, int16_t height) = 0;
    // AddLine with pixel coordinates, each rounded to the nearest 16.16 value.
    virtual bool AddLineFloat(float x0, float y0, float x1, float y1) = 0;
    // Adds the edge from (x0, y0) to (x1, y1), 16.16; false when it misses every row or the table is full.
    virtual bool AddLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) = 0;
    // Hands every row with coverage to proc, top row first; false, with nothing drawn, when fewer than
    // two edges were added.
    virtual bool Render(void* context, ScanSpanProc proc) = 0;
    virtual ~CScanConverterBase() = default;
};

// One edge, its end points ordered top to bottom.
struct ScanEdge {
    int32_t next;       // next edge of the same row bucket, or of the active list; kNoScanEdge for none
    int16_t top_row;    // top y >> 15
    int16_t bottom_row; // bottom y >> 15
    int16_t direction;  // 1 when given top to bottom (y1 >= y0), 0 when given bottom to top
    int16_t kind;       // in the current row: bit 0 the edge starts here, bit 1 it ends here
    int32_t top_x, top_y, bottom_x, bottom_y; // 17.15
    int32_t x_step;                           // change of x per row; 0 for a horizontal edge
    int32_t y_step;                           // change of y per column; 0 for a vertical edge
    int32_t current_x;                        // x of the edge's line at the top of the current row
};

// The edges that start in one row, and whether any edge starts or ends there.
struct ScanRow {
    int32_t first_edge; // the most recently added edge starting in this row, or kNoScanEdge
    int32_t event;      // 1 when an edge starts or ends in this row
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

    CGrowArray<ScanEdge> edges;
    CGrowArray<ScanEdge*> crossings; // edges crossing the top of the current row, sorted by x to fill
    CGrowArray<ScanRow> rows;        // one bucket per row of the target
    int32_t first_row;               // lowest row any edge touches
    int32_t end_row;                 // one past the highest
    int32_t current_row;
    int32_t active_list; // edges started and not yet ended, linked through next
    ScanRow* row_cursor;
    CGrowArray<int32_t> cells; // coverage of the current row, one value per column
    int16_t height;
    int16_t width;
    uint8_t nonzero;
    uint8_t started;
    int16_t dirty_first; // the columns written in the current row; empty when first >= end
    int16_t dirty_end;
    // The last row's crossings in x order, and for each edge the last row that counted it a crossing:
    // rows whose crossings keep nearly the same order are sorted from it.
    CGrowArray<ScanEdge*> previous_order;
    CGrowArray<int32_t> crossing_row_of;
    uint8_t order_usable; // the marks could be had for this drawing

  private:
    // Produces the next row into the cells; false once every row is done.
    bool NextRow(int32_t& row);
    // sign -1 takes back what sign 1 added.
    void AddEdgeCoverage(const ScanEdge& edge, int32_t sign = 1);
    void FillSpans();
    void SortCrossings();
    bool SortByPreviousOrder();
    void AddSpan(int32_t x_left, int32_t x_right);
    void ResetRows(int32_t from, int32_t to);
    void ClearDirtyCells();
    void AddCell(int32_t column, int64_t value);
    void AddRun(int32_t first_column, int32_t last_column, int64_t value, int64_t step, int32_t sign);
};

// Makes a scan converter; null when memory is short.
CScanConverter* new_scan_converter();

// The program's one scan converter, made by the palette start-up and used by every drawing of the kit;
// null until then.
extern CScanConverter* scan_converter;
