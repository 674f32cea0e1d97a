#include "DrawKit/scan_converter.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "DrawKit/fixed_product.h"
#include "DrawKit/float_rounding.h"

CScanConverter* scan_converter = nullptr;

namespace {

constexpr int32_t kCell = 0x8000; // one pixel in 17.15
constexpr int32_t kFraction = 0x7fff;
constexpr int32_t kNoFirstRow = 0x7fffffff;
constexpr int32_t kNoEndRow = INT32_MIN;
// Bands with at most this many edges are put in order by insertion.
constexpr uint32_t kFewBandEdges = 16;
// Or when no more than this many of them are out of order with the one before.
constexpr uint32_t kFewDescents = 4;
// A banded row of no more pieces than this is cut into bands whole. Clusters apart are worth finding in
// rows of few pieces too: each is often one outline's short edges one after another, which need no bands.
constexpr uint32_t kFewRowPieces = 2;

// The tables start owned, zero-filled and growing by one, and then grow by a fifth of their size up to
// these steps.
constexpr uint32_t kInitialTableFlags = 0x30000001u;
constexpr uint32_t kEdgeStepLimit = 3276;
constexpr uint32_t kRowStepLimit = 16384;
constexpr uint32_t kCellStepLimit = 32768;
// More edges than this are filled the general way without looking for outlines apart: the look would
// cost more than the bands it saves, and drawings that large are seldom letters.
constexpr uint32_t kMostEdgesLookedAt = 8192;
// A drawing of one winding is filled edge by edge when its rows' cells fit this many: a block that stays
// in the processor's nearest caches.
constexpr int64_t kMostBlockCells = 8192;
// A block's rows hold whole groups of four cells, summed four at a time; the cells past the one taking the
// last column's cover are never written and stay zero.
int32_t block_stride(int32_t width) {
    return (width + 1 + 3) & ~3;
}
// No answer remembered.
constexpr int32_t kUnknownWinding = 2;

void grow_proportionally(growable_array_base& table, uint32_t limit) {
    table.flags =
        (table.flags & ~growable_array_base::kStepMask) | growable_array_base::kGrowProportional | limit;
}

// n / d to nearest, halves upward, d > 0.
int64_t divide_to_nearest(int64_t n, int64_t d) {
    const int64_t twice = 2 * n + d, by = 2 * d;
    int64_t q = twice / by;
    if (twice % by != 0 && twice < 0) --q;
    return q;
}

// n / d rounded down, and what is left (0 .. d - 1), d > 0.
void divide_down(int64_t n, int64_t d, int64_t& quotient, int64_t& remainder) {
    quotient = n / d;
    remainder = n % d;
    if (remainder < 0) {
        remainder += d;
        --quotient;
    }
}

// Cells add in 32 bits with wrapping: the sum along a row is right whatever the order of its terms, and a
// pile of edges in one cell wraps instead of stopping the program.
void add_wrapping(int32_t& cell, int64_t value) {
    cell = int32_t(uint32_t(cell) + uint32_t(uint64_t(value)));
}

// The area right of a part of an edge dy high between f_left and f_right of a column, into that column,
// and the rest of a full cover into the next.
void add_area_and_cover(int32_t* cell, int32_t dy, int32_t f_left, int32_t f_right, int32_t sign) {
    // In 16.16 of a pixel: dy (1/32768) times the mean width to the right (1/32768), halved twice.
    const int64_t area = (int64_t(dy) * (2 * kCell - f_left - f_right) + 0x4000) >> 15;
    add_wrapping(cell[0], sign * area);
    add_wrapping(cell[1], sign * (2 * int64_t(dy) - area));
}

int32_t column_of(int32_t x) {
    return x >> 15;
}
int32_t fraction_of(int32_t x) {
    return x & kFraction;
}

// The x of the edge's line at y (17.15, y within the edge's extent), nearest.
int32_t edge_x_at(const ScanEdge& e, int64_t y) {
    if (y <= e.top_y) return e.top_x;
    if (y >= e.bottom_y) return e.bottom_x;
    const int64_t dx = int64_t(e.bottom_x) - e.top_x, dy = int64_t(e.bottom_y) - e.top_y;
    return int32_t(e.top_x + divide_to_nearest(dx * (y - e.top_y), dy));
}

// The edge's x at row_bottom, strictly below its top and not below its bottom, by the same rounding as
// edge_x_at: dx t / dy = q + r / dy rounded down, and to nearest that is q, or q + 1 when 2 r >= dy.
// Only the first row divides; each row after it adds one row's quotient and remainder.
[[gnu::always_inline]] inline int32_t step_edge_x(ScanEdge& e, int64_t row_bottom) {
    const int64_t dx = int64_t(e.bottom_x) - e.top_x, dy = int64_t(e.bottom_y) - e.top_y;
    int64_t below, remainder;
    if (e.remainder < 0) {
        divide_down(dx * (row_bottom - e.top_y), dy, below, remainder);
        below += e.top_x;
        // The step is divided out only for an edge that goes on to a third row: most are shorter.
        e.step_remainder = -1;
    } else {
        if (e.step_remainder < 0) {
            int64_t step_x, step_remainder;
            divide_down(dx * kCell, dy, step_x, step_remainder);
            // Kept whole only where used: by edges at least a row tall.
            e.step_x = int32_t(uint32_t(uint64_t(step_x)));
            e.step_remainder = int32_t(step_remainder);
        }
        remainder = e.remainder;
        below = int64_t(e.current_x) - (2 * remainder >= dy ? 1 : 0) + e.step_x;
        remainder += e.step_remainder;
        if (remainder >= dy) {
            remainder -= dy;
            ++below;
        }
    }
    e.remainder = int32_t(remainder);
    return int32_t(below + (2 * remainder >= dy ? 1 : 0));
}

int32_t piece_x_at(const ScanPiece& p, int32_t y) {
    if (y <= p.y0) return p.x0;
    if (y >= p.y1) return p.x1;
    return int32_t(p.x0 + divide_to_nearest((int64_t(p.x1) - p.x0) * (y - p.y0), p.y1 - p.y0));
}

template <class T, class Less> void insertion_sort(T* e, uint32_t n, Less less) {
    for (uint32_t i = 1; i < n; ++i) {
        const T moving = e[i];
        uint32_t j = i;
        for (; j > 0 && less(moving, e[j - 1]); --j)
            e[j] = e[j - 1];
        e[j] = moving;
    }
}

// Most rows of small figures have a handful of pieces: those are put in order by insertion, without the
// general sort's set-up.
template <class T, class Less> void sort_few_or_many(T* e, uint32_t n, Less less) {
    if (n > kFewBandEdges)
        std::sort(e, e + n, less);
    else
        insertion_sort(e, n, less);
}

// A function object rather than a function, so that the sorts take the comparison inline. Edges that
// compare equal lie alike in the band, so their order changes nothing drawn.
struct left_of_edge {
    bool operator()(const ScanBandEdge& a, const ScanBandEdge& b) const {
        return a.x_top != b.x_top ? a.x_top < b.x_top : a.x_bottom < b.x_bottom;
    }
};
constexpr left_of_edge left_of{};

// Bands keep their order from one cut to the next but for the edges that crossed, so after the first
// sort insertion does the rest in about the time of one pass.
void sort_band(ScanBandEdge* e, uint32_t n, bool nearly_sorted) {
    if (!nearly_sorted && n > kFewBandEdges) {
        // The active edges come in the order the row above left them, so a row is mostly in order already.
        uint32_t descents = 0;
        for (uint32_t i = 1; i < n && descents <= kFewDescents; ++i)
            descents += left_of(e[i], e[i - 1]) ? 1 : 0;
        if (descents > kFewDescents) {
            std::sort(e, e + n, left_of);
            return;
        }
    }
    insertion_sort(e, n, left_of);
}

} // namespace

CScanConverter* new_scan_converter() {
    return new (std::nothrow) CScanConverter();
}

CScanConverter::CScanConverter()
    : edges(kInitialTableFlags), rows(kInitialTableFlags), first_row(kNoFirstRow), end_row(kNoEndRow),
      current_row(0), active_list(kNoScanEdge), row_cursor(nullptr), cells(kInitialTableFlags),
      coverage(kInitialTableFlags), pieces(kInitialTableFlags), band(kInitialTableFlags),
      band_limits(kInitialTableFlags), height(0), width(0), nonzero(1), started(0), line{nullptr, 1, 0, 0},
      edges_in_rows(0), edge_rows(0), all_edges_kept(1), remembered_lines(nullptr),
      lines_winding(kUnknownWinding), one_winding(0) {
    grow_proportionally(edges, kEdgeStepLimit);
    grow_proportionally(rows, kRowStepLimit);
    grow_proportionally(cells, kCellStepLimit);
}

CScanConverter::~CScanConverter() {
    edges.array_release();
    rows.array_release();
    cells.array_release();
    coverage.array_release();
    pieces.array_release();
    band.array_release();
    band_limits.array_release();
    outline_parts.array_release();
    outlines.array_release();
    part_order.array_release();
    part_corners.array_release();
    cell_block.array_release();
    block_rows.array_release();
}

void CScanConverter::ClearDirtyCells() {
    if (line.dirty_first < line.dirty_end)
        std::fill(cells.data() + line.dirty_first, cells.data() + line.dirty_end, 0);
}

bool CScanConverter::Begin(uint8_t rule, int16_t w, int16_t h) {
    if (w < 0 || h < 0) return false;
    nonzero = rule;

    const uint32_t old_row_capacity = rows.capacity;
    if (rows.capacity < uint32_t(h) && !rows.array_set_capacity(uint32_t(h))) return false;
    rows.count = uint32_t(h);
    first_row = kNoFirstRow;
    end_row = kNoEndRow;
    for (uint32_t r = old_row_capacity; r < rows.capacity; ++r)
        rows[r] = {kNoScanEdge, 0};

    // One cell past the last column takes the cover that the last column's edges hand on.
    const uint32_t cell_count = uint32_t(w) + 1;
    const bool had_cells = cells.items != nullptr;
    if (had_cells) ClearDirtyCells();
    const uint32_t old_cell_count = had_cells ? cells.count : 0;
    if (cells.capacity < cell_count && !cells.array_set_capacity(cell_count)) return false;
    if (coverage.capacity < cell_count && !coverage.array_set_capacity(cell_count)) return false;
    cells.count = cell_count;
    if (old_cell_count < cell_count) std::fill(cells.data() + old_cell_count, cells.data() + cell_count, 0);
    line = {cells.data(), w, 0, 0};

    height = h;
    width = w;
    edges.count = 0;
    edges_in_rows = 0;
    edge_rows = 0;
    started = 0;
    all_edges_kept = 1;
    remembered_lines = nullptr;
    lines_winding = kUnknownWinding;
    return true;
}

namespace {

// Runs of lines handed to RenderLines, by where the run lies and how long it is: an entry holds a copy of
// the run's lines, compared whole, so that a run changed in place is looked at again, and the answer of the
// look at its outlines.
struct remembered_run {
    const ScanLine* lines;
    uint32_t count;
    uint32_t generation;
    uint32_t lines_offset; // of its copy among the store's lines
    // Its lines that cross rows, among the store's edges: a line along a row fills nothing, and the fill
    // need not look at it.
    uint32_t fill_offset, fill_count;
    int32_t winding;
    ScanLine extent; // the least and most x and y of the lines' ends, 16.16
};

constexpr uint32_t kRememberedRunSlots = 4096;
constexpr uint32_t kMostRememberedRunLines = 1u << 16;

struct remembered_runs {
    std::vector<remembered_run> slots;
    std::vector<ScanLine> lines;
    std::vector<ScanRunEdge> edges;
    uint32_t generation = 1;
    uint32_t entries = 0;

    void forget() {
        lines.clear();
        edges.clear();
        entries = 0;
        if (++generation == 0) {
            for (remembered_run& slot : slots)
                slot.generation = 0;
            generation = 1;
        }
    }
    static uint32_t first_slot(const ScanLine* run, uint32_t count) {
        const uint64_t h =
            (uint64_t(reinterpret_cast<uintptr_t>(run)) ^ (uint64_t(count) << 32)) * 0x9E3779B97F4A7C15ull;
        return uint32_t(h >> 40) & (kRememberedRunSlots - 1);
    }
    // The slot of the run, or where it would go.
    uint32_t slot_of(const ScanLine* run, uint32_t count) const {
        uint32_t k = first_slot(run, count);
        for (; slots[k].generation == generation; k = (k + 1) & (kRememberedRunSlots - 1))
            if (slots[k].lines == run && slots[k].count == count) break;
        return k;
    }
};

remembered_runs& runs_store() {
    static remembered_runs store;
    return store;
}

const remembered_run* find_run(const ScanLine* run, uint32_t count) {
    remembered_runs& store = runs_store();
    if (store.slots.empty()) return nullptr;
    const remembered_run& slot = store.slots[store.slot_of(run, count)];
    if (slot.generation != store.generation) return nullptr;
    return std::memcmp(store.lines.data() + slot.lines_offset, run, size_t(count) * sizeof(ScanLine)) == 0
               ? &slot
               : nullptr;
}

// The edges of a remembered run that its fill looks at.
const ScanRunEdge* fill_edges(const remembered_run& run) {
    return runs_store().edges.data() + run.fill_offset;
}

bool prepare_run_store() {
    remembered_runs& store = runs_store();
    try {
        if (store.slots.empty()) store.slots.assign(kRememberedRunSlots, remembered_run{});
        if (store.lines.capacity() == 0) store.lines.reserve(kMostRememberedRunLines);
        if (store.edges.capacity() == 0) store.edges.reserve(kMostRememberedRunLines);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

} // namespace

void forget_remembered_windings() {
    runs_store().forget();
}

void CScanConverter::RememberRun(const ScanLine* run, uint32_t count, int32_t winding) {
    remembered_runs& store = runs_store();
    if (!prepare_run_store() || count > kMostRememberedRunLines) return;
    if (store.lines.size() + count > kMostRememberedRunLines ||
        4 * (store.entries + 1) > 3 * kRememberedRunSlots)
        store.forget();
    // Within the room reserved, so nothing here allocates.
    const uint32_t k = store.slot_of(run, count);
    const uint32_t lines_offset = uint32_t(store.lines.size());
    store.lines.insert(store.lines.end(), run, run + count);
    // The lines as the fill takes them where the run lies. Moved by whole 17.15 steps, a line's ends move
    // by as many steps in 17.15, and a level line stays level.
    const uint32_t fill_offset = uint32_t(store.edges.size());
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t ax = run[i].x0 >> 1, ay = run[i].y0 >> 1, bx = run[i].x1 >> 1, by = run[i].y1 >> 1;
        if (ay == by) continue;
        const bool up = by < ay;
        ScanRunEdge e{up ? bx : ax, up ? by : ay, up ? ax : bx, up ? ay : by, up ? -1 : 0, 0, 0};
        const int64_t ex = int64_t(e.bottom_x) - e.top_x, ey = int64_t(e.bottom_y) - e.top_y;
        if (ey > kCell) {
            int64_t step_x, step_remainder;
            divide_down(ex * kCell, ey, step_x, step_remainder);
            e.step_x = int32_t(step_x);
            e.step_remainder = int32_t(step_remainder);
        }
        store.edges.push_back(e);
    }
    const uint32_t fill_count = uint32_t(store.edges.size()) - fill_offset;
    if (store.slots[k].generation != store.generation) ++store.entries;
    ScanLine extent{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (uint32_t i = 0; i < count; ++i)
        for (const auto& [x, y] : {std::pair{run[i].x0, run[i].y0}, std::pair{run[i].x1, run[i].y1}}) {
            extent.x0 = std::min(extent.x0, x);
            extent.y0 = std::min(extent.y0, y);
            extent.x1 = std::max(extent.x1, x);
            extent.y1 = std::max(extent.y1, y);
        }
    store.slots[k] = {run, count, store.generation, lines_offset, fill_offset, fill_count, winding, extent};
}

bool CScanConverter::AddLineFloat(float x0, float y0, float x1, float y1) {
    return AddLine(round_to_int32(double(x0) * 65536.0), round_to_int32(double(y0) * 65536.0),
                   round_to_int32(double(x1) * 65536.0), round_to_int32(double(y1) * 65536.0));
}

bool CScanConverter::AddLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // The links hold 24 bits. An edge not kept leaves its outline open: the drawing is then filled the
    // general way.
    if (edges.count >= uint32_t(kNoScanEdge) || (edges.count == edges.capacity && !GrowEdges(1))) {
        all_edges_kept = 0;
        return false;
    }
    return StoreLine(x0, y0, x1, y1);
}

// Room for more edges, by the table's growth step at least.
bool CScanConverter::GrowEdges(uint32_t more) {
    const uint32_t step = std::max(more, edges.growth_step());
    return edges.count <= UINT32_MAX - step &&
           edges.array_set_capacity(std::max(edges.count + step, edges.capacity));
}

bool CScanConverter::AddLines(const ScanLine* lines, uint32_t count, int32_t dx, int32_t dy) {
    const uint32_t room =
        std::min<uint32_t>(count, uint32_t(kNoScanEdge) - std::min(edges.count, uint32_t(kNoScanEdge)));
    if (edges.capacity - edges.count < room && !GrowEdges(room)) {
        for (uint32_t i = 0; i < count; ++i) {
            const ScanLine& l = lines[i];
            AddLine(int32_t(uint32_t(l.x0) + uint32_t(dx)), int32_t(uint32_t(l.y0) + uint32_t(dy)),
                    int32_t(uint32_t(l.x1) + uint32_t(dx)), int32_t(uint32_t(l.y1) + uint32_t(dy)));
        }
        return all_edges_kept != 0;
    }
    for (uint32_t i = 0; i < room; ++i) {
        const ScanLine& l = lines[i];
        StoreLine(int32_t(uint32_t(l.x0) + uint32_t(dx)), int32_t(uint32_t(l.y0) + uint32_t(dy)),
                  int32_t(uint32_t(l.x1) + uint32_t(dx)), int32_t(uint32_t(l.y1) + uint32_t(dy)));
    }
    if (room < count) all_edges_kept = 0;
    return all_edges_kept != 0;
}

// The edge goes into the table, which has room for it; its row is linked to it only when the rows are
// walked.
[[gnu::always_inline]] inline bool CScanConverter::StoreLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    ScanEdge& e = edges.data()[edges.count++];
    if (!MakeEdge(x0, y0, x1, y1, e)) return false;
    const int32_t start_row = std::max<int32_t>(e.top_row, 0);
    ++edges_in_rows;
    edge_rows += std::min<int32_t>(e.bottom_row, height - 1) - start_row + 1;
    first_row = std::min(first_row, start_row);
    end_row = std::max(end_row, std::min<int32_t>(height, e.bottom_row + 1));
    return true;
}

// The edge of a line, 16.16, in 17.15 from top to bottom; false when it misses every row and is only kept
// aside to close its outline for the look at outlines apart.
[[gnu::always_inline]] inline bool CScanConverter::MakeEdge(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                                            ScanEdge& e) const {
    x0 >>= 1;
    y0 >>= 1;
    x1 >>= 1;
    y1 >>= 1;
    int16_t direction = 1;
    if (y1 < y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        direction = 0;
    }
    const int16_t top_row = int16_t(column_of(y0));
    int16_t bottom_row = int16_t(column_of(y1));
    e.next = kNoScanEdge;
    e.direction = direction;
    e.top_x = x0;
    e.top_y = y0;
    e.bottom_x = x1;
    e.bottom_y = y1;
    e.remainder = -1;
    if (bottom_row < 0 || top_row >= height) {
        e.aside = 1;
        e.top_row = top_row;
        e.bottom_row = bottom_row;
        return false;
    }
    e.aside = 0;
    // An edge ending on a row's top line ends in the row above, at its bottom: it has nothing in the row
    // below, where it would only be a piece of no height.
    if (y1 > y0 && fraction_of(y1) == 0 && bottom_row >= 1) --bottom_row;
    e.top_row = top_row;
    e.bottom_row = bottom_row;
    // An edge that begins above the target enters it at the top of row 0.
    e.current_x = top_row < 0 ? edge_x_at(e, 0) : x0;
    return true;
}

// Each row's bucket takes the edges starting in it, the last added first, and notes the rows where an
// edge starts or ends.
void CScanConverter::LinkRows() {
    ScanEdge* all = edges.data();
    ScanRow* bucket = rows.data();
    const uint32_t n = edges.count;
    for (uint32_t i = 0; i < n; ++i) {
        ScanEdge& e = all[i];
        if (e.aside) continue;
        ScanRow& start = bucket[std::max<int32_t>(e.top_row, 0)];
        e.next = start.first_edge;
        start.first_edge = int32_t(i);
        start.event = 1;
        if (e.bottom_row < height) bucket[e.bottom_row].event = 1;
    }
}

bool CScanConverter::MakeRoomForRows() {
    // Every edge may cross one row, and each gives a piece and two band limits there.
    const uint32_t n = edges.count;
    return (pieces.capacity >= n || pieces.array_set_capacity(n)) &&
           (band.capacity >= n || band.array_set_capacity(n)) &&
           (band_limits.capacity >= 2 * n || band_limits.array_set_capacity(2 * n));
}

bool CScanConverter::Render(void* context, ScanSpanProc proc) {
    if (edges_in_rows < 2) {
        one_winding = 0;
    } else if (remembered_lines != nullptr) {
        // A run of lines looked at before keeps its answer; a new one is looked at and remembered.
        one_winding = lines_winding != kUnknownWinding ? lines_winding : OneWindingSign();
        if (lines_winding == kUnknownWinding) RememberRun(remembered_lines, edges.count, one_winding);
    } else {
        one_winding = OneWindingSign();
    }
    if (edges_in_rows < 2 || (one_winding == 0 && !MakeRoomForRows())) {
        first_row = kNoFirstRow;
        end_row = kNoEndRow;
        return false;
    }
    if (one_winding != 0 && FillEdgeByEdge(context, proc)) return true;
    LinkRows();
    int32_t row;
    while (NextRow(row))
        if (line.dirty_first < line.span_end)
            proc(context, row, line.dirty_first, line.span_end - line.dirty_first,
                 coverage.data() + line.dirty_first);
    return true;
}

bool CScanConverter::BeginBlock(int32_t rows_in_block) {
    const int32_t stride = block_stride(width);
    const int64_t block_cells = int64_t(rows_in_block) * stride;
    if (rows_in_block <= 0 || block_cells > kMostBlockCells) return false;
    if (cell_block.count < uint32_t(block_cells)) {
        // Grown slots come zeroed, and every row's cells are cleared again as it is summed.
        if (cell_block.capacity < uint32_t(block_cells) &&
            !cell_block.array_set_capacity(uint32_t(block_cells)))
            return false;
        cell_block.count = uint32_t(block_cells);
    }
    if (block_rows.capacity < uint32_t(rows_in_block) &&
        !block_rows.array_set_capacity(uint32_t(rows_in_block)))
        return false;
    if (coverage.capacity < uint32_t(stride) && !coverage.array_set_capacity(uint32_t(stride))) return false;
    // Every row is summed whole: in a block this small that costs less than noting the columns written,
    // and the columns of no coverage at either end are left out when the row is handed on.
    ScanCellRow* block = block_rows.data();
    for (int32_t r = 0; r < rows_in_block; ++r)
        block[r] = {cell_block.data() + int64_t(r) * stride, 0, stride, width};
    return true;
}

// A piece of an edge within one row of the block and inside the target's sides, y0 <= y1. The rows of a
// block are summed whole, so nothing is noted of the columns written.
[[gnu::always_inline]] inline void CScanConverter::AddPieceInBlock(ScanCellRow& row, int32_t x0, int32_t y0,
                                                                   int32_t x1, int32_t y1, int32_t sign) {
    const int32_t lo = std::min(x0, x1), hi = std::max(x0, x1), column = lo >> 15;
    if (lo == hi || column == (hi - 1) >> 15) {
        const int32_t cell_left = column * kCell;
        add_area_and_cover(row.cells + column, y1 - y0, lo - cell_left, hi - cell_left, sign);
    } else if (column + 1 == (hi - 1) >> 15) {
        // Across one column side, most often: the line's y there as AddAcrossColumns takes it, and the
        // area on either side.
        const int32_t ly = x0 < x1 ? y0 : y1, ry = x0 < x1 ? y1 : y0;
        const int64_t rise = int64_t(ry) - ly, run = int64_t(hi) - lo, side = int64_t(column + 1) * kCell;
        int64_t q, r;
        divide_down((side - lo) * rise, run, q, r);
        const int32_t y_side = int32_t(ly + q + (2 * r >= run ? 1 : 0));
        int32_t* cell = row.cells + column;
        const int32_t left_dy = std::abs(y_side - ly), right_dy = std::abs(ry - y_side);
        // A side of no height adds nothing: both are added unasked, so that nothing waits on the division
        // to choose the way on.
        add_area_and_cover(cell, left_dy, int32_t(lo - (side - kCell)), kCell, sign);
        add_area_and_cover(cell + 1, right_dy, 0, int32_t(hi - side), sign);
    } else if (x0 < x1) {
        AddAcrossColumns(row, x0, y0, int64_t(y1) - y0, int64_t(x1) - x0, x0, y0, x1, y1, sign);
    } else {
        AddAcrossColumns(row, x1, y1, int64_t(y0) - y1, int64_t(x0) - x1, x1, y1, x0, y0, sign);
    }
}

// The edge's pieces row by row, as the rows would take them from the active list, into the block whose
// first row is block_top. The pieces of an edge lie within its ends' columns, so an edge inside the
// target's sides gives them straight to the cells.
[[gnu::always_inline]] inline void CScanConverter::FillEdgePieces(ScanEdge& e, ScanCellRow* block,
                                                                  int32_t block_top) {
    const int32_t sign = e.direction ? one_winding : -one_winding;
    const int32_t width_in_units = int32_t(width) * kCell;
    const bool inside = std::min(e.top_x, e.bottom_x) >= 0 && std::max(e.top_x, e.bottom_x) < width_in_units;
    const auto add = [&](ScanCellRow & row, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
        __attribute__((always_inline)) {
        if (inside)
            AddPieceInBlock(row, x0, y0, x1, y1, sign);
        else
            AddPiece(row, x0, y0, x1, y1, sign);
    };
    const int32_t first = std::max<int32_t>(e.top_row, 0), last = std::min<int32_t>(e.bottom_row, height - 1);
    ScanCellRow* row = block + (first - block_top);
    if (first == last && e.top_row == first && e.bottom_row == first) {
        const int32_t y0 = fraction_of(e.top_y), y1 = int32_t(e.bottom_y - int64_t(first) * kCell);
        if (y1 > y0) add(*row, e.top_x, y0, e.bottom_x, y1);
        return;
    }
    int32_t x0 = e.current_x, y0 = 0;
    if (e.top_row == first) y0 = fraction_of(e.top_y);
    int64_t row_top = int64_t(first) * kCell;
    for (int32_t r = first; r < last || (r == last && e.bottom_row != last); ++r, ++row, row_top += kCell) {
        // The next row's step starts from the x this one ends at.
        const int32_t x1 = step_edge_x(e, row_top + kCell);
        e.current_x = x1;
        add(*row, x0, y0, x1, kCell);
        x0 = x1;
        y0 = 0;
    }
    if (e.bottom_row == last) {
        const int32_t y1 = int32_t(e.bottom_y - row_top);
        if (y1 > y0) add(*row, x0, y0, e.bottom_x, y1);
    }
}

// The edges of a run moved by (dx, dy) in 17.15, every one inside the target's sides and rows, straight
// into the block's cells: each edge's pieces as FillEdgePieces gives them, without making the edge.
void CScanConverter::FillRunWithin(const ScanRunEdge* run, uint32_t count, int32_t dx, int32_t dy) {
    ScanCellRow* block = block_rows.data();
    const int32_t winding = one_winding;
    for (uint32_t i = 0; i < count; ++i) {
        const ScanRunEdge& e = run[i];
        const int32_t sign = (winding ^ e.up) - e.up;
        const int32_t top_x = e.top_x + dx, top_y = e.top_y + dy;
        const int32_t bottom_x = e.bottom_x + dx, bottom_y = e.bottom_y + dy;
        // A line ending on a row's top ends in the row above.
        const int32_t top_row = top_y >> 15, bottom_row = (bottom_y - 1) >> 15;
        ScanCellRow* row = block + top_row;
        const int32_t y0 = fraction_of(top_y);
        if (top_row == bottom_row) {
            AddPieceInBlock(*row, top_x, y0, bottom_x, bottom_y - top_row * kCell, sign);
            continue;
        }
        // Its x at each row's bottom to nearest, as step_edge_x gives it: the first divided out, the rest
        // stepped by the edge's quotient and remainder of a row.
        const int64_t ex = int64_t(bottom_x) - top_x, ey = int64_t(bottom_y) - top_y;
        int64_t below, remainder;
        divide_down(ex * (kCell - y0), ey, below, remainder);
        below += top_x;
        int32_t x = int32_t(below + (2 * remainder >= ey ? 1 : 0));
        AddPieceInBlock(*row, top_x, y0, x, kCell, sign);
        ++row;
        if (int32_t between = bottom_row - top_row - 1; between > 0) {
            for (; between > 0; --between, ++row) {
                below += e.step_x;
                remainder += e.step_remainder;
                if (remainder >= ey) {
                    remainder -= ey;
                    ++below;
                }
                const int32_t next = int32_t(below + (2 * remainder >= ey ? 1 : 0));
                AddPieceInBlock(*row, x, 0, next, kCell, sign);
                x = next;
            }
        }
        AddPieceInBlock(*row, x, 0, bottom_x, bottom_y - bottom_row * kCell, sign);
    }
}

namespace {

#ifdef __SSE2__
// Four cells summed from the left onto the sum carried in from the cells before (in every lane), written
// to out and cleared; the carry becomes the last of the four sums. The additions wrap as the scalar ones
// do, so the sums are the same.
[[gnu::always_inline]] inline __m128i sum_four_cells(int32_t* cell, int32_t* out, __m128i& carry) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cell));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cell), _mm_setzero_si128());
    v = _mm_add_epi32(v, _mm_slli_si128(v, 4));
    v = _mm_add_epi32(v, _mm_slli_si128(v, 8));
    v = _mm_add_epi32(v, carry);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
    carry = _mm_shuffle_epi32(v, 0xFF);
    return v;
}
#endif

// Sums a row of the block into out and clears it, and finds the columns from .. to - 1 of the target that
// hold any coverage between those of none at either end (from == to when there are none).
void sum_block_row(int32_t* cell, int32_t stride, int32_t width, int32_t* out, int32_t& from, int32_t& to) {
#ifdef __SSE2__
    // Four running sums a step, as SumCells adds them, noting the first and last groups that hold any
    // coverage as they go.
    const __m128i zero = _mm_setzero_si128();
    __m128i carry = zero;
    int32_t first = stride, last = -4;
    uint32_t first_lanes = 0, last_lanes = 0;
    const auto sum_four = [&](int32_t c, uint32_t in_target) __attribute__((always_inline)) {
        const __m128i v = sum_four_cells(cell + c, out + c, carry);
        const uint32_t held = ~uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi32(v, zero))) & in_target;
        const bool any = held != 0, none_before = first == stride;
        first = any && none_before ? c : first;
        first_lanes = any && none_before ? held : first_lanes;
        last = any ? c : last;
        last_lanes = any ? held : last_lanes;
    };
    // Four mask bits a lane; lanes at or past the target's width are not its columns. Every row of a
    // block has the same width, so the groups past it go the same way each row.
    int32_t c = 0;
    for (; c + 4 <= width; c += 4)
        sum_four(c, 0xFFFFu);
    for (; c < stride; c += 4)
        sum_four(c, c < width ? (1u << (4 * (width - c))) - 1 : 0u);
    if (first == stride) {
        from = to = 0;
        return;
    }
    from = first + std::countr_zero(first_lanes) / 4;
    to = last + (std::bit_width(last_lanes) + 3) / 4;
#else
    uint32_t sum = 0;
    for (int32_t c = 0; c < stride; ++c) {
        sum += uint32_t(cell[c]);
        cell[c] = 0;
        out[c] = int32_t(sum);
    }
    from = 0;
    to = width;
    while (from < to && out[from] == 0)
        ++from;
    while (to > from && out[to - 1] == 0)
        --to;
#endif
}

} // namespace

// Sums the block's rows and hands them on, or with proc null only clears them.
void CScanConverter::EmitBlock(int32_t block_top, int32_t rows_in_block, void* context, ScanSpanProc proc) {
    ScanCellRow* block = block_rows.data();
    int32_t* out = coverage.data();
    const int32_t stride = block_stride(width);
    for (int32_t r = 0; r < rows_in_block; ++r) {
        int32_t from, to;
        sum_block_row(block[r].cells, stride, width, out, from, to);
        if (proc != nullptr && from < to) proc(context, block_top + r, from, to - from, out + from);
    }
}

bool CScanConverter::FillEdgeByEdge(void* context, ScanSpanProc proc) {
    const int32_t rows_in_block = end_row - first_row;
    if (!BeginBlock(rows_in_block)) return false;
    ScanEdge* all = edges.data();
    ScanCellRow* block = block_rows.data();
    const uint32_t n = edges.count;
    for (uint32_t i = 0; i < n; ++i)
        if (!all[i].aside) FillEdgePieces(all[i], block, first_row);
    EmitBlock(first_row, rows_in_block, context, proc);
    started = 1;
    current_row = end_row;
    return true;
}

bool CScanConverter::RenderLines(const ScanLine* lines, uint32_t count, int32_t dx, int32_t dy, void* context,
                                 ScanSpanProc proc) {
    // Moved by whole 17.15 steps, a run drawn before keeps its answer and, its outlines apart, is filled
    // straight from the lines, without the edge table: the block takes every row of the target.
    const bool whole_steps = ((dx | dy) & 1) == 0;
    const remembered_run* known =
        whole_steps && edges.count == 0 && count >= 2 ? find_run(lines, count) : nullptr;
    const int32_t winding = known != nullptr ? known->winding : kUnknownWinding;
    if (known != nullptr && winding != 0 && BeginBlock(height)) {
        one_winding = winding;
        ScanCellRow* block = block_rows.data();
        uint32_t in_rows = 0;
        // Moved within the target's sides and rows, no edge is kept aside or cut.
        const ScanLine& x = known->extent;
        const bool within = int64_t(x.x0) + dx >= 0 && int64_t(x.x1) + dx < int64_t(width) * 0x10000 &&
                            int64_t(x.y0) + dy >= 0 && int64_t(x.y1) + dy < int64_t(height) * 0x10000;
        if (within) {
            FillRunWithin(fill_edges(*known), known->fill_count, dx >> 1, dy >> 1);
            in_rows = count;
        } else {
            for (uint32_t i = 0; i < count; ++i) {
                const ScanLine& l = lines[i];
                ScanEdge e;
                if (!MakeEdge(int32_t(uint32_t(l.x0) + uint32_t(dx)), int32_t(uint32_t(l.y0) + uint32_t(dy)),
                              int32_t(uint32_t(l.x1) + uint32_t(dx)), int32_t(uint32_t(l.y1) + uint32_t(dy)),
                              e))
                    continue;
                ++in_rows;
                FillEdgePieces(e, block, 0);
            }
        }
        // Fewer than two edges in the rows draw nothing, as Render would.
        EmitBlock(0, height, context, in_rows >= 2 ? proc : nullptr);
        started = 1;
        return in_rows >= 2;
    }
    AddLines(lines, count, dx, dy);
    if (whole_steps && edges.count == count && all_edges_kept) {
        remembered_lines = lines;
        lines_winding = winding;
    }
    return Render(context, proc);
}

// Links the active list through the edges edge_of(0 .. n - 1) in that order, leaving out those that end
// in this row.
template <class EdgeOf> void CScanConverter::RelinkActive(uint32_t n, EdgeOf edge_of) {
    ScanEdge* all = edges.data();
    int32_t* link = &active_list;
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t k = edge_of(i);
        if (all[k].bottom_row == current_row) continue;
        *link = k;
        link = &all[k].next;
    }
    *link = kNoScanEdge;
}

bool CScanConverter::NextRow(int32_t& row) {
    ScanEdge* all = edges.data();
    if (!started) {
        // The links are indices into the edge table, which no longer moves while rendering.
        started = 1;
        current_row = first_row;
        active_list = kNoScanEdge;
        row_cursor = current_row < end_row ? &rows[uint32_t(current_row)] : nullptr;
    }
    if (current_row >= end_row) return false;

    const bool event_row = row_cursor->event != 0;
    if (event_row && row_cursor->first_edge != kNoScanEdge) {
        int32_t last = row_cursor->first_edge;
        while (all[last].next != kNoScanEdge)
            last = all[last].next;
        all[last].next = active_list;
        active_list = row_cursor->first_edge;
    }
    *row_cursor = {kNoScanEdge, 0};
    ClearDirtyCells();
    line = {cells.data(), width, 0, 0};

    bool banded = false;
    if (one_winding != 0) {
        CollectPieces<true>(banded);
        SumCells(line, coverage.data());
        row = current_row;
        ++current_row;
        ++row_cursor;
        return true;
    }
    CollectPieces<false>(banded);
    if (pieces.count > 0 && !(banded && pieces.count > kFewRowPieces && FillClusters())) {
        const uint32_t collected = pieces.count;
        DropFlatPieces();
        const bool flat = pieces.count != collected;
        if (banded) {
            CutIntoBands(pieces.data(), pieces.count, 0);
        } else if (pieces.count > 0) {
            const uint32_t n = pieces.count;
            ScanBandEdge* b = band.data();
            for (uint32_t i = 0; i < n; ++i)
                b[i] = {pieces[i].x0, pieces[i].x1, &pieces[i]};
            FillBand(0, kCell, b, n, false, 0);
            // The band ends in order at the row's bottom: the active edges take that order for the next
            // row, when every one of them is in the band.
            if (!flat) {
                const auto edge_of = [&](uint32_t i) { return b[i].piece->edge; };
                RelinkActive(n, edge_of);
            }
        }
    }
    SumCells(line, coverage.data());

    row = current_row;
    ++current_row;
    ++row_cursor;
    return true;
}

// The active edges' parts in this row, banded when one of them begins or ends inside the row. Those that
// run along it are kept with no winding: they bound nothing, but they join the pieces they touch into one
// cluster.
template <bool kAccumulate> void CScanConverter::CollectPieces(bool& banded) {
    ScanEdge* all = edges.data();
    [[maybe_unused]] ScanPiece* out = pieces.data();
    [[maybe_unused]] uint32_t n = 0;
    const int64_t row_top = int64_t(current_row) * kCell;
    // Edges ending here leave the active list now; their pieces still draw this row.
    int32_t* link = &active_list;
    for (int32_t i = active_list; i != kNoScanEdge; i = all[i].next) {
        ScanEdge& e = all[i];
        const bool starts_here = e.top_row == current_row;
        const bool ends_here = e.bottom_row == current_row;
        if (ends_here)
            *link = e.next;
        else
            link = &e.next;
        const int32_t y0 = starts_here ? fraction_of(e.top_y) : 0;
        const int32_t y1 = ends_here ? int32_t(e.bottom_y - row_top) : kCell;
        const int32_t x0 = starts_here ? e.top_x : e.current_x;
        const int32_t x1 = ends_here ? e.bottom_x : step_edge_x(e, row_top + kCell);
        e.current_x = x1;
        if (y1 <= y0) {
            if constexpr (!kAccumulate) out[n++] = {x0, y0, x1, y1, 0, i};
            continue;
        }
        if constexpr (kAccumulate) {
            AddPiece(line, x0, y0, x1, y1, e.direction ? one_winding : -one_winding);
        } else {
            if (y0 > 0 || y1 < kCell) banded = true;
            out[n++] = {x0, y0, x1, y1, e.direction ? 1 : -1, i};
        }
    }
    if constexpr (!kAccumulate) pieces.count = n;
}

void CScanConverter::DropFlatPieces() {
    ScanPiece* p = pieces.data();
    uint32_t kept = 0;
    for (uint32_t i = 0; i < pieces.count; ++i)
        if (p[i].winding != 0) p[kept++] = p[i];
    pieces.count = kept;
}

namespace {

bool inside_by_rule(bool nonzero, int32_t winding) {
    return nonzero ? winding != 0 : (winding & 1) != 0;
}

int32_t piece_left(const ScanPiece& p) {
    return std::min(p.x0, p.x1);
}
int32_t piece_right(const ScanPiece& p) {
    return std::max(p.x0, p.x1);
}

// The pieces of a cluster that wind one way, taken in order of their left ends: their span along the
// row, and whether each lies wholly below the one before or wholly above it, so that no two share a height.
struct pieces_one_way {
    int32_t left = INT32_MAX, right = INT32_MIN;
    int32_t last_y0 = 0, last_y1 = 0;
    bool any = false, down = true, up = true;
    void add(const ScanPiece& q) {
        if (any) {
            down = down && q.y0 >= last_y1;
            up = up && q.y1 <= last_y0;
        }
        any = true;
        last_y0 = q.y0;
        last_y1 = q.y1;
        left = std::min(left, piece_left(q));
        right = std::max(right, piece_right(q));
    }
    bool one_at_a_time() const { return down || up; }
};

} // namespace

// Pieces whose spans across the row leave a gap between them are filled cluster by cluster, each cut
// into bands at its own end points only: a row of many short edges is then not cut into as many bands as
// all of them have ends. No piece crosses the gap's vertical line, and the pieces are parts of closed
// outlines, so the winding along that line is one number: the area of the windings left of it over the
// row's height. When a gap's winding is not whole (edges that close no outline) the row is filled whole.
//
// A cluster between gaps of windings w_left and w_right needs no bands when all its pieces wind the same
// way, w, and w_right - w_left = w. At every height of the row the pieces crossing it add up to w_right -
// w_left, the gaps' windings being the same at all heights, so exactly one piece crosses each height:
// left of it the winding is w_left, right of it w_right, and each piece bounds the fill by itself as it
// is, or none does. That holds for one side of an outline flattened into short edges, in any order, and
// leaves only turning points, crossings and overlaps to the bands.
bool CScanConverter::FillClusters() {
    ScanPiece* p = pieces.data();
    const uint32_t n = pieces.count;
    const auto left_first = [](const ScanPiece& a, const ScanPiece& b) {
        return piece_left(a) < piece_left(b);
    };
    // The active edges come in the order the row above left them: mostly in order already.
    uint32_t descents = 0;
    if (n > kFewBandEdges)
        for (uint32_t i = 1; i < n && descents <= kFewDescents; ++i)
            descents += left_first(p[i], p[i - 1]) ? 1 : 0;
    if (descents > kFewDescents)
        std::sort(p, p + n, left_first);
    else
        insertion_sort(p, n, left_first);
    const auto height_winding = [](const ScanPiece& q) { return int64_t(q.winding) * (q.y1 - q.y0); };
    int64_t area = 0;
    uint32_t clusters = 1;
    int32_t reach = piece_right(p[0]);
    for (uint32_t i = 1; i < n; ++i) {
        area += height_winding(p[i - 1]);
        if (piece_left(p[i]) > reach) {
            if (area % kCell != 0) return false;
            ++clusters;
        }
        reach = std::max(reach, piece_right(p[i]));
    }
    if (clusters < 2) return false;

    area = 0;
    uint32_t start = 0;
    reach = piece_right(p[0]);
    for (uint32_t i = 1; i <= n; ++i) {
        if (i < n && piece_left(p[i]) <= reach) {
            reach = std::max(reach, piece_right(p[i]));
            continue;
        }
        const int32_t winding = int32_t(area / kCell);
        uint32_t m = 0;
        bool banded = false;
        int32_t windings_seen = 0; // bit 0 for a piece winding 1, bit 1 for one winding -1
        for (uint32_t k = start; k < i; ++k) {
            area += height_winding(p[k]);
            if (p[k].winding == 0) continue;
            if (p[k].y0 > 0 || p[k].y1 < kCell) banded = true;
            windings_seen |= p[k].winding > 0 ? 1 : 2;
            p[start + m++] = p[k];
        }
        const bool whole = area % kCell == 0;
        const int32_t right_winding = whole ? int32_t(area / kCell) : 0;
        const int32_t one_way = windings_seen == 1 ? 1 : windings_seen == 2 ? -1 : 0;
        pieces_one_way plus, minus;
        if (windings_seen == 3 && whole && right_winding == winding)
            for (uint32_t k = start; k < start + m; ++k)
                (p[k].winding > 0 ? plus : minus).add(p[k]);
        if (m == 1 || (one_way != 0 && whole && right_winding == winding + one_way)) {
            // One piece across each height: it bounds the fill when it changes the inside.
            const bool was_inside = inside_by_rule(nonzero, winding);
            const bool is_inside = inside_by_rule(nonzero, winding + p[start].winding);
            if (was_inside != is_inside)
                for (uint32_t k = start; k < start + m; ++k)
                    AddBoundary(line, p[k].x0, p[k].y0, p[k].x1, p[k].y1, is_inside ? 1 : -1);
        } else if (plus.any && minus.any && plus.one_at_a_time() && minus.one_at_a_time() &&
                   (plus.right <= minus.left || minus.right <= plus.left)) {
            // A turning point: at each height as many pieces wind one way as the other, at most one
            // each way, and those of one way lie left of the others. Between them the winding is one
            // more or one less, and each piece bounds the fill, entering or leaving, or none does.
            const bool plus_first = plus.right <= minus.left;
            const bool was_inside = inside_by_rule(nonzero, winding);
            const bool is_inside = inside_by_rule(nonzero, winding + (plus_first ? 1 : -1));
            if (was_inside != is_inside)
                for (uint32_t k = start; k < start + m; ++k) {
                    const bool entering = (p[k].winding > 0) == plus_first;
                    AddBoundary(line, p[k].x0, p[k].y0, p[k].x1, p[k].y1, entering == is_inside ? 1 : -1);
                }
        } else if (banded) {
            CutIntoBands(p + start, m, winding);
        } else if (m > 0) {
            ScanBandEdge* b = band.data();
            for (uint32_t k = 0; k < m; ++k)
                b[k] = {p[start + k].x0, p[start + k].x1, &p[start + k]};
            FillBand(0, kCell, b, m, false, winding);
        }
        if (i < n) reach = piece_right(p[i]);
        start = i;
    }
    return true;
}

// Bands between the pieces' end points: each band holds the pieces that cross it whole. The winding is
// that left of every piece.
void CScanConverter::CutIntoBands(ScanPiece* p, uint32_t n, int32_t winding) {
    sort_few_or_many(p, n, [](const ScanPiece& a, const ScanPiece& b) { return a.y0 < b.y0; });
    // Pieces that follow one another down the row, none beside another (a curve flattened into short
    // edges): at every height one piece at most has the winding left of it on one side and that plus its
    // own on the other, so each bounds the fill alone, as it is, with no bands.
    bool one_at_a_time = true;
    for (uint32_t i = 1; i < n && one_at_a_time; ++i)
        one_at_a_time = p[i].y0 >= p[i - 1].y1;
    if (one_at_a_time) {
        const bool was_inside = inside_by_rule(nonzero, winding);
        for (uint32_t i = 0; i < n; ++i) {
            const bool is_inside = inside_by_rule(nonzero, winding + p[i].winding);
            if (was_inside != is_inside)
                AddBoundary(line, p[i].x0, p[i].y0, p[i].x1, p[i].y1, is_inside ? 1 : -1);
        }
        return;
    }
    int32_t* limits = band_limits.data();
    for (uint32_t i = 0; i < n; ++i) {
        limits[2 * i] = p[i].y0;
        limits[2 * i + 1] = p[i].y1;
    }
    sort_few_or_many(limits, 2 * n, std::less<int32_t>());
    const uint32_t count = uint32_t(std::unique(limits, limits + 2 * n) - limits);

    ScanBandEdge* b = band.data();
    uint32_t in_band = 0, next_piece = 0;
    for (uint32_t k = 0; k + 1 < count; ++k) {
        const int32_t top = limits[k], bottom = limits[k + 1];
        uint32_t kept = 0;
        for (uint32_t i = 0; i < in_band; ++i)
            if (b[i].piece->y1 > top) b[kept++] = b[i];
        in_band = kept;
        // The edges kept from the band above ended it in order, at their x of this band's top: only the
        // edges starting here need a place.
        for (uint32_t i = 0; i < in_band; ++i) {
            b[i].x_top = b[i].x_bottom;
            b[i].x_bottom = piece_x_at(*b[i].piece, bottom);
        }
        for (; next_piece < n && p[next_piece].y0 <= top; ++next_piece) {
            const ScanPiece& q = p[next_piece];
            const ScanBandEdge added{piece_x_at(q, top), piece_x_at(q, bottom), &q};
            uint32_t at = in_band++;
            for (; at > 0 && left_of(added, b[at - 1]); --at)
                b[at] = b[at - 1];
            b[at] = added;
        }
        if (in_band > 0) FillBand(top, bottom, b, in_band, true, winding);
    }
}

void CScanConverter::FillBand(int32_t y_top, int32_t y_bottom, ScanBandEdge* e, uint32_t n,
                              bool nearly_sorted, int32_t winding) {
    for (;;) {
        sort_band(e, n, nearly_sorted);
        nearly_sorted = true;
        // The first crossing below the top is one of neighbours at the top that change places by the
        // bottom; it is rounded down the band, so the order above it holds to within a unit.
        int32_t cut = y_bottom;
        for (uint32_t i = 0; i + 1 < n; ++i) {
            if (e[i].x_bottom <= e[i + 1].x_bottom) continue;
            const int64_t apart = int64_t(e[i + 1].x_top) - e[i].x_top;
            const int64_t closing = apart + (int64_t(e[i].x_bottom) - e[i + 1].x_bottom);
            const int64_t down = (int64_t(y_bottom - y_top) * apart + closing - 1) / closing;
            cut = int32_t(std::min<int64_t>(cut, y_top + std::max<int64_t>(down, 1)));
        }
        if (cut >= y_bottom) {
            AddBoundaries(y_top, y_bottom, e, n, winding);
            return;
        }
        // Above the cut, then on below it.
        for (uint32_t i = 0; i < n; ++i)
            e[i].x_bottom = piece_x_at(*e[i].piece, cut);
        AddBoundaries(y_top, cut, e, n, winding);
        for (uint32_t i = 0; i < n; ++i) {
            e[i].x_top = e[i].x_bottom;
            e[i].x_bottom = piece_x_at(*e[i].piece, y_bottom);
        }
        y_top = cut;
    }
}

// The edges in a band, left to right: where the winding passes from outside to inside by the rule the
// area to the edge's right is added, where it passes back it is taken away; an edge inside the filled
// area or outside it bounds nothing.
void CScanConverter::AddBoundaries(int32_t y_top, int32_t y_bottom, const ScanBandEdge* e, uint32_t n,
                                   int32_t winding) {
    const auto inside = [this](int32_t w) { return inside_by_rule(nonzero, w); };
    for (uint32_t i = 0; i < n; ++i) {
        const bool was_inside = inside(winding);
        winding += e[i].piece->winding;
        const bool is_inside = inside(winding);
        if (was_inside != is_inside)
            AddBoundary(line, e[i].x_top, y_top, e[i].x_bottom, y_bottom, is_inside ? 1 : -1);
    }
}

void CScanConverter::AddBoundary(ScanCellRow& row, int64_t x0, int32_t y0, int64_t x1, int32_t y1,
                                 int32_t sign) {
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const int64_t right = int64_t(width) * kCell;
    if (x0 >= right) {
        // Wholly right of the target: what lies left of it is filled to the target's edge.
        row.span_end = width;
        return;
    }
    if (x1 <= 0) {
        AddLeftOfTarget(row, std::abs(y1 - y0), sign);
        return;
    }
    // The line's y where it leaves the target's sides, from its own end points.
    const int64_t ox0 = x0, oy0 = y0, rise = int64_t(y1) - y0, run = x1 - x0;
    const auto y_at = [=](int64_t x) { return int32_t(oy0 + divide_to_nearest((x - ox0) * rise, run)); };
    if (x1 > right) {
        y1 = y_at(right);
        x1 = right;
        row.span_end = width;
    }
    if (x0 < 0) {
        const int32_t y = y_at(0);
        AddLeftOfTarget(row, std::abs(y - y0), sign);
        y0 = y;
        x0 = 0;
    }
    if (x0 == x1) {
        const int32_t c = int32_t(x0 >> 15), f = int32_t(x0 & kFraction);
        AddCellArea(row, c, std::abs(y1 - y0), f, f, sign);
        return;
    }
    const int32_t first = int32_t(x0 >> 15), last = int32_t((x1 - 1) >> 15);
    if (first == last) {
        const int64_t cell_left = int64_t(first) * kCell;
        AddCellArea(row, first, std::abs(y1 - y0), int32_t(x0 - cell_left), int32_t(x1 - cell_left), sign);
        return;
    }
    AddAcrossColumns(row, ox0, oy0, rise, run, x0, y0, x1, y1, sign);
}

// The part of the line from (ox0, oy0), rise by run, that lies from (x0, y0) to (x1, y1) within the
// target, x0 < x1 in different columns. Its y at each column's right side is the line's to nearest,
// stepped without dividing: (x - ox0) rise / run = q + r / run rounded down, to nearest q or q + 1 when
// 2 r >= run.
[[gnu::noinline]] void CScanConverter::AddAcrossColumns(ScanCellRow& row, int64_t ox0, int64_t oy0,
                                                        int64_t rise, int64_t run, int64_t x0, int32_t y0,
                                                        int64_t x1, int32_t y1, int32_t sign) {
    const int32_t first = int32_t(x0 >> 15), last = int32_t((x1 - 1) >> 15);
    int64_t q, r, step_q = 0, step_r = -1;
    divide_down((int64_t(first + 1) * kCell - ox0) * rise, run, q, r);
    int32_t* cell = row.cells;
    int32_t lowest = last + 1, highest = first - 1; // the columns given any area
    int32_t y_left = y0, f_left = int32_t(x0 - int64_t(first) * kCell);
    for (int32_t c = first; c <= last; ++c) {
        int32_t y_right, f_right;
        if (c == last) {
            y_right = y1;
            f_right = int32_t(x1 - int64_t(c) * kCell);
        } else {
            y_right = int32_t(oy0 + q + (2 * r >= run ? 1 : 0));
            f_right = kCell;
            // The next column's side is needed only short of the last, and the step is divided out only
            // for a piece across three columns or more.
            if (c + 1 < last) {
                if (step_r < 0) divide_down(int64_t(kCell) * rise, run, step_q, step_r);
                q += step_q;
                r += step_r;
                if (r >= run) {
                    r -= run;
                    ++q;
                }
            }
        }
        const int32_t dy = std::abs(y_right - y_left);
        if (dy != 0) {
            add_area_and_cover(cell + c, dy, f_left, f_right, sign);
            lowest = std::min(lowest, c);
            highest = c;
        }
        y_left = y_right;
        f_left = 0;
    }
    if (highest >= lowest) {
        row.dirty_first = std::min(row.dirty_first, lowest);
        row.dirty_end = std::max(row.dirty_end, highest + 2);
        row.span_end = std::max(row.span_end, highest + 1);
    }
}

// dy of the edge in the column, between f_left and f_right of it: the area right of it in this column,
// and the rest of a full cover for every column after it.
inline void CScanConverter::AddCellArea(ScanCellRow& row, int32_t column, int32_t dy, int32_t f_left,
                                        int32_t f_right, int32_t sign) {
    if (dy == 0) return;
    add_area_and_cover(row.cells + column, dy, f_left, f_right, sign);
    row.dirty_first = std::min(row.dirty_first, column);
    row.dirty_end = std::max(row.dirty_end, column + 2);
    row.span_end = std::max(row.span_end, column + 1);
}

// A piece within one column of the target gives that column its area, as AddBoundary would.
[[gnu::always_inline]] inline void CScanConverter::AddPiece(ScanCellRow& row, int32_t x0, int32_t y0,
                                                            int32_t x1, int32_t y1, int32_t sign) {
    const int32_t width_in_units = int32_t(width) * kCell;
    const int32_t lo = std::min(x0, x1), hi = std::max(x0, x1), column = lo >> 15;
    if (lo >= 0 && hi <= width_in_units && lo < width_in_units) {
        if (lo == hi || column == (hi - 1) >> 15) {
            const int32_t cell_left = column * kCell;
            AddCellArea(row, column, y1 - y0, lo - cell_left, hi - cell_left, sign);
        } else if (x0 < x1) {
            AddAcrossColumns(row, x0, y0, int64_t(y1) - y0, int64_t(x1) - x0, x0, y0, x1, y1, sign);
        } else {
            AddAcrossColumns(row, x1, y1, int64_t(y0) - y1, int64_t(x0) - x1, x1, y1, x0, y0, sign);
        }
    } else {
        AddBoundary(row, x0, y0, x1, y1, sign);
    }
}

// An edge left of the target covers the whole of every column for its height.
void CScanConverter::AddLeftOfTarget(ScanCellRow& row, int32_t dy, int32_t sign) {
    if (dy == 0) return;
    add_wrapping(row.cells[0], sign * 2 * int64_t(dy));
    row.dirty_first = 0;
    row.dirty_end = std::max(row.dirty_end, 1);
}

// Area and cover summed from the left give each column's coverage, and the cells are cleared for the
// next row in the same pass.
void CScanConverter::SumCells(ScanCellRow& row, int32_t* out) {
    int32_t* cell = row.cells;
    const int32_t dirty_first = row.dirty_first, dirty_end = row.dirty_end, span_end = row.span_end;
    uint32_t sum = 0;
    int32_t c = dirty_first;
#ifdef __SSE2__
    // Four running sums a step.
    __m128i carry = _mm_setzero_si128();
    for (; c + 4 <= span_end; c += 4)
        sum_four_cells(cell + c, out + c, carry);
    sum = uint32_t(_mm_cvtsi128_si32(carry));
#endif
    for (; c < span_end; ++c) {
        sum += uint32_t(cell[c]);
        cell[c] = 0;
        out[c] = int32_t(sum);
    }
    // Past the last column handed out only a cover may be left: a cell or a few, cleared in line rather
    // than through a call.
    c = std::max(c, dirty_first);
    if (dirty_end - c > 4) {
        std::fill(cell + c, cell + dirty_end, 0);
    } else {
        switch (dirty_end - c) {
        case 4:
            cell[c + 3] = 0;
            [[fallthrough]];
        case 3:
            cell[c + 2] = 0;
            [[fallthrough]];
        case 2:
            cell[c + 1] = 0;
            [[fallthrough]];
        case 1:
            cell[c] = 0;
            break;
        default:
            break;
        }
    }
    row.dirty_end = 0;
}

namespace {

// The ray from each outline's corner crosses every other outline's edges once: no more than this in all.
constexpr int64_t kMostCornerCrossings = 1 << 16;

int sign_of(kit_int128 v) {
    return (v > 0) - (v < 0);
}

// The sign of the straight's x at y less x, exactly: from (x0, y0) down to (x1, y1), y0 <= y <= y1, y0 < y1.
int straight_side(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t y, int64_t x) {
    return sign_of(kit_int128(x0 - x) * (y1 - y0) + kit_int128(x1 - x0) * (y - y0));
}

// The same, where a corner's x lies clear of the straight's, from the ends' extent alone.
int straight_side_of_corner(const ScanCorner& q0, const ScanCorner& q1, int64_t y, int64_t x) {
    if (x < std::min(q0.x, q1.x)) return 1;
    if (x > std::max(q0.x, q1.x)) return -1;
    return straight_side(q0.x, q0.y, q1.x, q1.y, y, x);
}

} // namespace

const ScanCorner* CScanConverter::CornersFromTop(const ScanOutlinePart& p, int32_t& stride) const {
    const ScanCorner* c = part_corners.data() + p.first_corner;
    stride = p.kind > 0 ? 1 : -1;
    return p.kind > 0 ? c : c + (p.last_edge - p.first_edge + 1);
}

// Whether (x, y) is the corner where one of the two parts follows the other in their outline: the last of
// the one's corners and the first of the other's.
bool CScanConverter::SharedCorner(uint32_t a, uint32_t b, int64_t x, int64_t y) const {
    const ScanOutlinePart* p = outline_parts.data();
    const ScanCorner* c = part_corners.data();
    const ScanOutlinePart &pa = p[a], &pb = p[b];
    if (pa.outline_first != pb.outline_first) return false;
    const int32_t count = pa.outline_count, ia = int32_t(a) - pa.outline_first,
                  ib = int32_t(b) - pb.outline_first;
    const auto at = [x, y](const ScanCorner& q) { return q.x == x && q.y == y; };
    const auto first = [c](const ScanOutlinePart& q) { return c[q.first_corner]; };
    const auto last = [c](const ScanOutlinePart& q) {
        return c[q.first_corner + q.last_edge - q.first_edge + 1];
    };
    if ((ia + 1) % count == ib && at(last(pa)) && at(first(pb))) return true;
    return (ib + 1) % count == ia && at(last(pb)) && at(first(pa));
}

// Whether two parts whose extents meet neither cross nor touch, but at a corner where one follows the
// other. Two parts going down or up are compared at every corner of either within the heights they share:
// between corners both are straight, so one stays on the same side of the other throughout when it is
// there at every corner. Each corner looked at takes one from the budget; none left is an answer of no.
bool CScanConverter::OutlinePartsApart(uint32_t a, uint32_t b, int64_t& budget) const {
    const ScanOutlinePart* p = outline_parts.data();
    if (p[a].kind == 0 && p[b].kind == 0) {
        // Along the same row they may only meet end to end, at their shared corner.
        const ScanOutlinePart &h = p[a], &g = p[b];
        if (h.top_y != g.top_y || h.right < g.left || g.right < h.left) return true;
        if (h.right == g.left) return SharedCorner(a, b, h.right, h.top_y);
        if (g.right == h.left) return SharedCorner(a, b, g.right, h.top_y);
        return false;
    }
    if (p[a].kind == 0 || p[b].kind == 0) {
        const uint32_t hi = p[a].kind == 0 ? a : b, ci = hi == a ? b : a;
        const ScanOutlinePart &h = p[hi], &c = p[ci];
        const int64_t y = h.top_y;
        if (y < c.top_y || y > c.bottom_y) return true;
        int32_t stride;
        const ScanCorner* corner = CornersFromTop(c, stride);
        int32_t i = 0;
        while (corner[i * stride].y < y)
            ++i;
        budget -= i + 1;
        const ScanCorner& q1 = corner[i * stride];
        if (q1.y == y) {
            if (q1.x < h.left || q1.x > h.right) return true;
            return (q1.x == h.left || q1.x == h.right) && SharedCorner(a, b, q1.x, y);
        }
        const ScanCorner& q0 = corner[(i - 1) * stride];
        return straight_side(q0.x, q0.y, q1.x, q1.y, y, h.left) < 0 ||
               straight_side(q0.x, q0.y, q1.x, q1.y, y, h.right) > 0;
    }
    const ScanOutlinePart &pa = p[a], &pb = p[b];
    const int32_t top = std::max(pa.top_y, pb.top_y), bottom = std::min(pa.bottom_y, pb.bottom_y);
    if (top > bottom) return true;
    int32_t sa, sb;
    const ScanCorner *ca = CornersFromTop(pa, sa), *cb = CornersFromTop(pb, sb);
    int32_t i = 0, j = 0;
    while (ca[i * sa].y < top)
        ++i;
    while (cb[j * sb].y < top)
        ++j;
    int side = 0;
    uint32_t corners = 0;
    for (;;) {
        if (--budget < 0) return false;
        const ScanCorner &an = ca[i * sa], &bn = cb[j * sb];
        const int32_t y = std::min(an.y, bn.y);
        const bool a_corner = an.y == y, b_corner = bn.y == y;
        int s;
        if (a_corner && b_corner) {
            s = (an.x > bn.x) - (an.x < bn.x);
        } else {
            // One is at a corner, the other on the straight between two of its corners.
            const ScanCorner& at = a_corner ? an : bn;
            const ScanCorner &q1 = a_corner ? bn : an, &q0 = a_corner ? cb[(j - 1) * sb] : ca[(i - 1) * sa];
            const int side_of_straight = straight_side_of_corner(q0, q1, y, at.x);
            s = a_corner ? -side_of_straight : side_of_straight;
        }
        ++corners;
        if (s == 0) {
            if (!(a_corner && b_corner && SharedCorner(a, b, an.x, y))) return false;
        } else if (side == 0) {
            side = s;
        } else if (s != side) {
            return false;
        }
        if (y == bottom) break;
        i += a_corner ? 1 : 0;
        j += b_corner ? 1 : 0;
    }
    // Parts meeting at both their ends with nothing between run along one another.
    return side != 0 || corners == 1;
}

int32_t CScanConverter::OneWindingSign() {
    const uint32_t n = edges.count;
    if (!all_edges_kept || n < 2 || n > kMostEdgesLookedAt) return 0;
    if ((outline_parts.capacity < n && !outline_parts.array_set_capacity(n)) ||
        (outlines.capacity < n && !outlines.array_set_capacity(n)) ||
        (part_order.capacity < n && !part_order.array_set_capacity(n)) ||
        (part_corners.capacity < 2 * n && !part_corners.array_set_capacity(2 * n)))
        return 0;
    const ScanEdge* all = edges.data();
    ScanOutlinePart* parts = outline_parts.data();
    ScanOutline* rings = outlines.data();
    ScanCorner* corners = part_corners.data();
    uint32_t corner_count = 0;

    // The outlines: each edge starts where the one before it ended, until an edge ends where its outline
    // began; parts are the runs of edges going one way, and each edge along a row alone.
    uint32_t part_count = 0, ring_count = 0;
    int32_t end_x = 0, end_y = 0, ring_x = 0, ring_y = 0;
    kit_int128 area = 0; // twice the outline's area, positive clockwise on the screen
    const auto close_ring = [&](uint32_t end_edge) {
        ScanOutline& r = rings[ring_count - 1];
        r.end_edge = int32_t(end_edge);
        r.end_part = int32_t(part_count);
        // Clockwise on the screen the winding inside is -1: the left side is crossed going up.
        r.own = area > 0 ? -1 : 1;
        if (area == 0 && r.end_part != r.first_part) return false;
        for (int32_t i = r.first_part; i < r.end_part; ++i) {
            parts[i].outline_first = r.first_part;
            parts[i].outline_count = r.end_part - r.first_part;
        }
        return end_x == ring_x && end_y == ring_y && r.end_part - r.first_part != 1;
    };
    for (uint32_t k = 0; k < n; ++k) {
        const ScanEdge& e = all[k];
        const int32_t sx = e.direction ? e.top_x : e.bottom_x, sy = e.direction ? e.top_y : e.bottom_y;
        const int32_t ex = e.direction ? e.bottom_x : e.top_x, ey = e.direction ? e.bottom_y : e.top_y;
        if (k == 0 || sx != end_x || sy != end_y) {
            if (k > 0 && !close_ring(k)) return 0;
            rings[ring_count++] = {int32_t(k), 0, int32_t(part_count), 0, 0, 0};
            ring_x = sx;
            ring_y = sy;
            area = 0;
        }
        end_x = ex;
        end_y = ey;
        if (sx == ex && sy == ey) continue;
        area += kit_int128(sx) * ey - kit_int128(ex) * sy;
        const int32_t kind = e.top_y == e.bottom_y ? 0 : e.direction ? 1 : -1;
        const int32_t left = std::min(e.top_x, e.bottom_x), right = std::max(e.top_x, e.bottom_x);
        if (kind != 0 && part_count > uint32_t(rings[ring_count - 1].first_part)) {
            ScanOutlinePart& last = parts[part_count - 1];
            if (last.kind == kind && last.last_edge == int32_t(k) - 1) {
                last.last_edge = int32_t(k);
                last.top_y = std::min(last.top_y, e.top_y);
                last.bottom_y = std::max(last.bottom_y, e.bottom_y);
                last.left = std::min(last.left, left);
                last.right = std::max(last.right, right);
                corners[corner_count++] = {ex, ey};
                continue;
            }
        }
        parts[part_count++] = {int32_t(k), int32_t(k), e.top_y, e.bottom_y, left,
                               right,      0,          0,       kind,       int32_t(corner_count)};
        corners[corner_count++] = {sx, sy};
        corners[corner_count++] = {ex, ey};
    }
    if (!close_ring(n)) return 0;

    // Every two parts whose extents meet, found by sweeping down their tops.
    int32_t* order = part_order.data();
    for (uint32_t i = 0; i < part_count; ++i)
        order[i] = int32_t(i);
    sort_few_or_many(order, part_count,
                     [parts](int32_t a, int32_t b) { return parts[a].top_y < parts[b].top_y; });
    // The look may cost a few times the pieces it saves sorting and cutting: one for each row an edge
    // crosses.
    int64_t budget = 4096 + 2 * edge_rows;
    for (uint32_t i = 0; i < part_count; ++i) {
        const ScanOutlinePart& a = parts[order[i]];
        for (uint32_t j = i + 1; j < part_count && parts[order[j]].top_y <= a.bottom_y; ++j) {
            const ScanOutlinePart& b = parts[order[j]];
            if (--budget < 0) return 0;
            if (a.right < b.left || b.right < a.left) continue;
            if (!OutlinePartsApart(uint32_t(order[i]), uint32_t(order[j]), budget)) return 0;
        }
    }

    // Apart, the outlines are simple and nested: the winding beside an outline is that of the outlines
    // around it, there and one more its own way inside. Both must be 0 or the one inside winding.
    if (int64_t(ring_count) * n > kMostCornerCrossings) return 0;
    for (uint32_t r = 0; r < ring_count; ++r) {
        ScanOutline& ring = rings[r];
        ring.around = 0;
        if (ring.end_part == ring.first_part || ring_count == 1) continue;
        const ScanEdge& first = all[ring.first_edge];
        const int64_t cx = first.direction ? first.top_x : first.bottom_x;
        const int64_t cy = first.direction ? first.top_y : first.bottom_y;
        for (uint32_t k = 0; k < n; ++k) {
            if (int32_t(k) >= ring.first_edge && int32_t(k) < ring.end_edge) continue;
            const ScanEdge& e = all[k];
            if (e.top_y == e.bottom_y || cy < e.top_y || cy >= e.bottom_y) continue;
            const int side = straight_side(e.top_x, e.top_y, e.bottom_x, e.bottom_y, cy, cx);
            if (side == 0) return 0;
            if (side < 0) ring.around += e.direction ? 1 : -1;
        }
    }
    int32_t inside = 0;
    for (uint32_t r = 0; r < ring_count; ++r)
        if (rings[r].end_part != rings[r].first_part && rings[r].around == 0) {
            if (inside == 0) inside = rings[r].own;
            if (rings[r].own != inside) return 0;
        }
    for (uint32_t r = 0; r < ring_count; ++r)
        if (rings[r].end_part != rings[r].first_part && rings[r].around != 0 &&
            (rings[r].around != inside || rings[r].own != -inside))
            return 0;
    return inside;
}
