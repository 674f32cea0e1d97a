#include "DrawKit/scan_converter.h"

#include <algorithm>
#include <cstring>
#include <new>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "DrawKit/float_rounding.h"
#include "DrawKit/kit_arithmetic.h"

CScanConverter* scan_converter = nullptr;

namespace {

constexpr int32_t kCell = 0x8000; // one pixel in 17.15
constexpr int32_t kFraction = 0x7fff;
constexpr int32_t kNoFirstRow = 0x7fffffff;
constexpr int32_t kNoEndRow = INT32_MIN;
// Rows with at most this many crossings sort them whole.
constexpr uint32_t kFewCrossings = 10;

// The tables start owned, zero-filled and growing by one, and then grow by a fifth of their size up to
// these steps.
constexpr uint32_t kInitialTableFlags = 0x30000001u;
constexpr uint32_t kEdgeStepLimit = 3276;
constexpr uint32_t kCrossingStepLimit = 32768;
constexpr uint32_t kRowStepLimit = 16384;
constexpr uint32_t kCellStepLimit = 32768;

void grow_proportionally(CGrowArrayBase& table, uint32_t limit) {
    table.flags = (table.flags & ~CGrowArrayBase::kStepMask) | CGrowArrayBase::kGrowProportional | limit;
}

// x / 65536 to nearest, ties to even, for an exact 64-bit product.
int64_t round_shift16(int64_t x) {
    int64_t q = x >> 16;
    const int64_t rest = x & 0xffff;
    if (rest > 0x8000 || (rest == 0x8000 && (q & 1) != 0)) ++q;
    return q;
}

// The crossings of a row by their x: the quicksort with the median of three and the insertion pass of
// sort_records_long step for step, so crossings at equal x end in the same order, with the comparison and
// the moves of pointers written out instead of called per record.
class CrossingSorter {
  public:
    static void Sort(ScanEdge** base, uint32_t n) {
        if (n < 2) return;
        if (n > kSmallPart) Quicksort(base, base + (n - 1));
        InsertionPass(base, n);
    }

  private:
    static constexpr size_t kSmallPart = 10;
    static constexpr int kStackRanges = 32;

    static bool Greater(const ScanEdge* const* a, const ScanEdge* const* b) {
        return (*a)->current_x > (*b)->current_x;
    }
    static void OrderThree(ScanEdge** lo, ScanEdge** hi) {
        ScanEdge** second = lo + 1;
        if (Greater(lo, second)) {
            if (Greater(hi, second)) {
                if (Greater(lo, hi)) std::swap(*hi, *lo);
                std::swap(*lo, *second);
            } else {
                std::swap(*hi, *lo);
            }
        } else if (Greater(second, hi)) {
            if (Greater(lo, hi)) {
                std::swap(*lo, *hi);
                std::swap(*hi, *second);
            } else {
                std::swap(*second, *hi);
            }
        }
    }
    static void Quicksort(ScanEdge** lo, ScanEdge** hi) {
        struct Range {
            ScanEdge** lo;
            ScanEdge** hi;
        };
        Range stack[kStackRanges];
        int depth = 0;
        for (;;) {
            ScanEdge** mid = lo + size_t(hi - lo) / 2;
            std::swap(lo[1], *mid);
            OrderThree(lo, hi);
            ScanEdge** pivot = lo + 1;
            ScanEdge** i = lo + 2;
            ScanEdge** j = hi;
            for (;;) {
                while (i < hi && Greater(pivot, i))
                    ++i;
                do {
                    --j;
                } while (j > lo && Greater(j, pivot));
                if (j <= i) break;
                std::swap(*i, *j);
                ++i;
            }
            std::swap(*pivot, *j);
            const size_t left = size_t(j - lo);
            const size_t right = size_t(hi - i) + 1;
            ScanEdge** left_hi = j - 1;
            if (left > right) {
                if (left <= kSmallPart) {
                    if (depth == 0) return;
                    --depth;
                    lo = stack[depth].lo;
                    hi = stack[depth].hi;
                } else if (right <= kSmallPart) {
                    hi = left_hi;
                } else {
                    stack[depth++] = {lo, left_hi};
                    lo = i;
                }
            } else {
                if (right <= kSmallPart) {
                    if (depth == 0) return;
                    --depth;
                    lo = stack[depth].lo;
                    hi = stack[depth].hi;
                } else if (left <= kSmallPart) {
                    lo = i;
                } else {
                    stack[depth++] = {i, hi};
                    hi = left_hi;
                }
            }
        }
    }
    static void InsertionPass(ScanEdge** base, size_t n) {
        ScanEdge** end = base + n;
        for (size_t k = n - 1; k-- > 0;) {
            ScanEdge** x = base + k;
            ScanEdge** place = x + 1;
            while (place < end && Greater(x, place))
                ++place;
            if (place == x + 1) continue;
            ScanEdge* moving = *x;
            std::memmove(x, x + 1, size_t(place - x - 1) * sizeof(ScanEdge*));
            place[-1] = moving;
        }
    }
};

// Cells add and double in 32 bits as the row's arithmetic always has: a pile of edges in one cell
// wraps instead of stopping the program.
void add_wrapping(int32_t& cell, int64_t value) {
    cell = int32_t(uint32_t(cell) + uint32_t(value));
}

// Positions step in 32 bits as they always have; a slope too steep for its 16.16 quotient wraps instead
// of stopping the program.
int32_t add32(int32_t a, int32_t b) {
    return int32_t(uint32_t(a) + uint32_t(b));
}

// Each cell doubled with wrapping, four at a time with SSE2 (the same 32-bit wrapping shift).
void double_cells(int32_t* cell, int32_t n) {
    int32_t i = 0;
#ifdef __SSE2__
    for (; i + 4 <= n; i += 4) {
        auto* p = reinterpret_cast<__m128i*>(cell + i);
        _mm_storeu_si128(p, _mm_slli_epi32(_mm_loadu_si128(p), 1));
    }
#endif
    for (; i < n; ++i)
        add_wrapping(cell[i], cell[i]);
}

int32_t column_of(int32_t x) {
    return x >> 15;
}
int32_t fraction_of(int32_t x) {
    return x & kFraction;
}

} // namespace

CScanConverter* new_scan_converter() {
    return new (std::nothrow) CScanConverter();
}

CScanConverter::CScanConverter()
    : edges(kInitialTableFlags), crossings(kInitialTableFlags), rows(kInitialTableFlags),
      first_row(kNoFirstRow), end_row(kNoEndRow), current_row(0), active_list(kNoScanEdge),
      row_cursor(nullptr), cells(kInitialTableFlags), height(0), width(0), nonzero(1), started(0),
      dirty_first(1), dirty_end(0), previous_order(kInitialTableFlags), crossing_row_of(kInitialTableFlags),
      order_usable(0) {
    grow_proportionally(edges, kEdgeStepLimit);
    grow_proportionally(crossings, kCrossingStepLimit);
    grow_proportionally(rows, kRowStepLimit);
    grow_proportionally(cells, kCellStepLimit);
    grow_proportionally(previous_order, kCrossingStepLimit);
    grow_proportionally(crossing_row_of, kEdgeStepLimit);
}

CScanConverter::~CScanConverter() {
    edges.Release();
    crossings.Release();
    rows.Release();
    cells.Release();
    previous_order.Release();
    crossing_row_of.Release();
}

void CScanConverter::ResetRows(int32_t from, int32_t to) {
    for (int32_t r = std::max(from, 0); r < to && uint32_t(r) < rows.count; ++r)
        rows[uint32_t(r)] = {kNoScanEdge, 0};
}

void CScanConverter::ClearDirtyCells() {
    if (dirty_first < dirty_end) std::fill(cells.data() + dirty_first, cells.data() + dirty_end, 0);
}

bool CScanConverter::Begin(uint8_t rule, int16_t w, int16_t h) {
    if (w < 0 || h < 0) return false;
    nonzero = rule;
    // A drawing that was given edges but never rendered left its buckets linked; they would point the
    // next drawing at edges it does not have.
    if (!started && first_row < end_row) ResetRows(first_row, end_row);

    const uint32_t old_row_capacity = rows.capacity;
    if (rows.capacity < uint32_t(h) && !rows.SetCapacity(uint32_t(h))) return false;
    rows.count = uint32_t(h);
    first_row = kNoFirstRow;
    end_row = kNoEndRow;
    for (uint32_t r = old_row_capacity; r < rows.capacity; ++r)
        rows[r] = {kNoScanEdge, 0};

    const bool had_cells = cells.storage != nullptr;
    if (had_cells) ClearDirtyCells();
    const uint32_t old_cell_count = had_cells ? cells.count : 0;
    if (cells.capacity < uint32_t(w) && !cells.SetCapacity(uint32_t(w))) return false;
    cells.count = uint32_t(w);
    if (old_cell_count < uint32_t(w)) std::fill(cells.data() + old_cell_count, cells.data() + w, 0);
    dirty_first = w;
    dirty_end = 0;

    height = h;
    width = w;
    edges.count = 0;
    started = 0;
    return true;
}

bool CScanConverter::AddLineFloat(float x0, float y0, float x1, float y1) {
    return AddLine(round_to_int32(double(x0) * 65536.0), round_to_int32(double(y0) * 65536.0),
                   round_to_int32(double(x1) * 65536.0), round_to_int32(double(y1) * 65536.0));
}

bool CScanConverter::AddLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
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
    const int16_t bottom_row = int16_t(column_of(y1));
    if (bottom_row < 0 || top_row >= height) return false;
    // The links hold 24 bits.
    if (edges.count >= uint32_t(kNoScanEdge)) return false;

    const int32_t start_row = std::max<int32_t>(top_row, 0);
    const uint32_t index = edges.count;
    ScanEdge* e = edges.Append();
    if (!e) return false;
    first_row = std::min(first_row, start_row);
    end_row = std::max(end_row, std::min<int32_t>(height, bottom_row + 1));

    e->top_row = top_row;
    e->bottom_row = bottom_row;
    e->direction = direction;
    e->kind = 0;
    e->top_x = x0;
    e->top_y = y0;
    e->bottom_x = x1;
    e->bottom_y = y1;
    // Differences of 17.15 values fit 32 bits. The quotients of dx and dy equal those of 2 dx and 2 dy,
    // the 16.16 differences, without their overflow.
    const int32_t dx = x1 - x0;
    const int32_t dy = y1 - y0;
    if (dy == 0) {
        e->x_step = 0;
        e->current_x = x0;
    } else {
        const int32_t w = fixed_quotient(dx, dy);
        e->x_step = w >> 1;
        const int64_t down = int64_t(start_row) * kCell - y0;
        e->current_x = add32(x0, int32_t(round_shift16(int64_t(w & ~1) * 2 * down) >> 1));
    }
    e->y_step = dx == 0 ? 0 : fixed_quotient(dy, dx) >> 1;

    ScanRow& bucket = rows[uint32_t(start_row)];
    e->next = bucket.first_edge;
    bucket.first_edge = int32_t(index);
    bucket.event = 1;
    if (bottom_row < height) rows[uint32_t(bottom_row)].event = 1;
    return true;
}

bool CScanConverter::Render(void* context, ScanSpanProc proc) {
    if (edges.count < 2) {
        ResetRows(0, height);
        first_row = kNoFirstRow;
        end_row = kNoEndRow;
        return false;
    }
    int32_t row;
    while (NextRow(row))
        if (dirty_first < dirty_end)
            proc(context, row, dirty_first, dirty_end - dirty_first, cells.data() + dirty_first);
    return true;
}

bool CScanConverter::NextRow(int32_t& row) {
    ScanEdge* all = edges.data();
    if (!started) {
        // The links are indices into the edge table, which no longer moves while rendering.
        started = 1;
        // Each drawing starts with no order of crossings; without room for the marks it sorts every row.
        // A mark is read only after this drawing wrote it, so the marks need no clearing.
        previous_order.count = 0;
        order_usable = crossing_row_of.capacity >= edges.count || crossing_row_of.SetCapacity(edges.count);
        if (order_usable) crossing_row_of.count = edges.count;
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
    dirty_first = width;
    dirty_end = 0;
    crossings.count = 0;

    for (int32_t i = active_list; i != kNoScanEdge; i = all[i].next) {
        ScanEdge& e = all[i];
        e.kind = event_row
                     ? int16_t((e.top_row == current_row ? 1 : 0) + (e.bottom_row == current_row ? 2 : 0))
                     : 0;
        AddEdgeCoverage(e);
        if ((e.kind & 1) == 0) {
            // A crossing that cannot be kept is left out of this row's spans.
            if (ScanEdge** slot = crossings.Append()) *slot = &e;
        }
    }
    if (crossings.count & 1) --crossings.count;
    if (active_list != kNoScanEdge && crossings.count > 0) FillSpans();

    if (event_row) {
        int32_t* link = &active_list;
        while (*link != kNoScanEdge) {
            if (all[*link].bottom_row <= current_row)
                *link = all[*link].next;
            else
                link = &all[*link].next;
        }
    }
    double_cells(cells.data() + dirty_first, dirty_end - dirty_first);
    for (int32_t i = active_list; i != kNoScanEdge; i = all[i].next)
        all[i].current_x = add32(all[i].current_x, all[i].x_step);

    row = current_row;
    ++current_row;
    ++row_cursor;
    return true;
}

void CScanConverter::AddCell(int32_t column, int64_t value) {
    if (column < 0 || column >= width) return;
    add_wrapping(cells[uint32_t(column)], value);
    dirty_first = int16_t(std::min<int32_t>(dirty_first, column));
    dirty_end = int16_t(std::max<int32_t>(dirty_end, column + 1));
}

// Gives value to each column from first_column to last_column, decreasing it by step after each, with
// the sign applied; columns outside the target are passed over arithmetically.
void CScanConverter::AddRun(int32_t first_column, int32_t last_column, int64_t value, int64_t step,
                            int32_t sign) {
    const int32_t from = std::max(first_column, 0);
    const int32_t to = std::min<int32_t>(last_column, width - 1);
    if (from > to) return;
    value -= step * (from - first_column);
    int32_t* cell = cells.data();
    for (int32_t c = from; c <= to; ++c) {
        add_wrapping(cell[c], sign * value);
        value -= step;
    }
    dirty_first = int16_t(std::min<int32_t>(dirty_first, from));
    dirty_end = int16_t(std::max<int32_t>(dirty_end, to + 1));
}

// Adds the area of the row between the vertical line through the edge's first point P in the row and the
// path from P to its last point Q and down to the row's bottom, signed by the side of Q and the edge's
// direction. Every formula is the region's area in 1/32768 pixel, truncated as the shifts say; products
// are taken in 64 bits.
void CScanConverter::AddEdgeCoverage(const ScanEdge& e, int32_t sign) {
    const int64_t s = e.y_step;
    const int32_t sigma = e.direction ? sign : -sign;
    const int64_t half_s = s >> 1;

    if (e.kind == 3) {
        // From the start S to the end E as the edge was given; the values carry their own sign.
        int32_t sx = e.top_x, sy = e.top_y, ex = e.bottom_x, ey = e.bottom_y;
        if (!e.direction) {
            std::swap(sx, ex);
            std::swap(sy, ey);
        }
        const int32_t cS = column_of(sx), cE = column_of(ex);
        const int64_t fS = fraction_of(sx), fE = fraction_of(ex);
        const int64_t yS = fraction_of(sy), yE = fraction_of(ey);
        const int64_t m = kCell - half_s;
        if (cS == cE) {
            AddCell(cS, (((fE - fS) * (kCell - ((yS + yE) >> 1))) >> 15));
        } else if (cS < cE) {
            const int64_t o = ((s * (kCell - fS)) >> 15) + yS;
            AddCell(cS, ((kCell - fS) * (kCell - ((yS + o) >> 1)) >> 15));
            const int64_t r = m - o;
            AddRun(cS + 1, cE - 1, r, s, 1);
            const int64_t r_last = r - s * (cE - cS - 1);
            AddCell(cE, (((fE << 15) - fE * ((m + yE - r_last) >> 1)) >> 15));
        } else {
            const int64_t o = ((s * (kCell - fE)) >> 15) + yE;
            AddCell(cE, -((kCell - fE) * (kCell - ((o + yE) >> 1)) >> 15));
            const int64_t r = m - o;
            AddRun(cE + 1, cS - 1, r, s, -1);
            const int64_t r_last = r - s * (cS - cE - 1);
            AddCell(cS, -(((fS << 15) - fS * ((yS + m - r_last) >> 1)) >> 15));
        }
        return;
    }

    // P is the edge at the row's top for an edge crossing it, else its top point; Q is the edge at the
    // row's bottom for an edge going on, else its bottom point.
    const bool starts_here = (e.kind & 1) != 0;
    const bool ends_here = (e.kind & 2) != 0;
    const int32_t px = starts_here ? e.top_x : e.current_x;
    const int32_t qx = ends_here ? e.bottom_x : add32(e.current_x, e.x_step);
    const int64_t yP = starts_here ? fraction_of(e.top_y) : 0;
    const int64_t yQ = ends_here ? fraction_of(e.bottom_y) : 0;
    const int32_t cP = column_of(px), cQ = column_of(qx);
    const int64_t fP = fraction_of(px), fQ = fraction_of(qx);
    const int32_t between = std::abs(cQ - cP) - 1;

    // Where Q lies left of P, the left column is cQ and the values carry the opposite sign.
    const auto left_of_p_first_column = [&]() {
        return (kCell - fQ) * (((s * (fQ - kCell) - 1) >> 15) + 1) >> 16;
    };

    if (!starts_here && !ends_here) {
        if (cP == cQ) {
            AddCell(cP, sigma * (e.x_step >> 1));
        } else if (cP < cQ) {
            const int64_t m = s * (kCell - fP);
            AddCell(cP, sigma * ((kCell - fP) * (kCell - (m >> 16)) >> 15));
            const int64_t o = kCell - half_s - (m >> 15);
            AddRun(cP + 1, cQ - 1, o, s, sigma);
            const int64_t o_last = o - s * between;
            AddCell(cQ, sigma * (fQ * (half_s + o_last) >> 16));
        } else {
            AddCell(cQ, -sigma * left_of_p_first_column());
            const int64_t h = kCell - half_s;
            const int64_t l = h - ((s * (kCell - fQ)) >> 15) - kCell;
            AddRun(cQ + 1, cP - 1, l, s, -sigma);
            const int64_t l_last = l - s * between;
            AddCell(cP, -sigma * (((fP << 15) - fP * ((h - l_last) >> 1)) >> 15));
        }
    } else if (starts_here) {
        if (cP == cQ) {
            AddCell(cP, sigma * (((fQ - fP) * (kCell - yP)) >> 16));
        } else if (cP < cQ) {
            const int64_t t = ((s * (kCell - fP)) >> 15) + yP;
            AddCell(cP, sigma * ((kCell - fP) * (kCell - ((yP + t) >> 1)) >> 15));
            const int64_t u = kCell - half_s - t;
            AddRun(cP + 1, cQ - 1, u, s, sigma);
            const int64_t u_last = u - s * between;
            AddCell(cQ, sigma * (fQ * (half_s + u_last) >> 16));
        } else {
            AddCell(cQ, -sigma * left_of_p_first_column());
            const int64_t o = kCell - half_s;
            const int64_t t = o - ((s * (kCell - fQ)) >> 15) - kCell;
            AddRun(cQ + 1, cP - 1, t, s, -sigma);
            const int64_t t_last = t - s * between;
            AddCell(cP, -sigma * (((fP << 15) - fP * ((yP + o - t_last) >> 1)) >> 15));
        }
    } else {
        if (cP == cQ) {
            AddCell(cP, -sigma * (((kCell - (yQ >> 1)) * (fP - fQ)) >> 15));
        } else if (cP < cQ) {
            const int64_t m = s * (kCell - fP);
            AddCell(cP, sigma * ((kCell - fP) * (kCell - (m >> 16)) >> 15));
            const int64_t t = kCell - half_s;
            const int64_t u = t - (m >> 15);
            AddRun(cP + 1, cQ - 1, u, s, sigma);
            const int64_t u_last = u - s * between;
            AddCell(cQ, sigma * (((fQ << 15) - fQ * ((yQ + t - u_last) >> 1)) >> 15));
        } else {
            const int64_t u = ((s * (kCell - fQ)) >> 15) + yQ;
            AddCell(cQ, -sigma * ((kCell - fQ) * (kCell - ((yQ + u) >> 1)) >> 15));
            const int64_t t = kCell - half_s;
            const int64_t v = t - u;
            AddRun(cQ + 1, cP - 1, v, s, -sigma);
            const int64_t v_last = v - s * between;
            AddCell(cP, -sigma * (((fP << 15) - fP * ((t - v_last) >> 1)) >> 15));
        }
    }
}

// Crossings that keep the last row's order up to a few exchanges are put in order by insertion, in
// time proportional to their count. Where no two of them share an x, the order is the only one and so
// the one the full sort gives; otherwise the full sort decides, as it decides the order of equal x.
bool CScanConverter::SortByPreviousOrder() {
    ScanEdge* all = edges.data();
    ScanEdge** x = crossings.data();
    const uint32_t n = crossings.count;
    const int32_t row = current_row;
    int32_t* mark = crossing_row_of.data();
    for (uint32_t i = 0; i < n; ++i)
        mark[x[i] - all] = row;
    // The last row's crossings that cross this row too, in their order, then the new ones.
    ScanEdge** order = previous_order.data();
    uint32_t kept = 0;
    for (uint32_t i = 0; i < previous_order.count; ++i) {
        int32_t& m = mark[order[i] - all];
        if (m == row) {
            m = ~row;
            order[kept++] = order[i];
        }
    }
    previous_order.count = kept;
    for (uint32_t i = 0; i < n; ++i) {
        if (mark[x[i] - all] != row) continue;
        ScanEdge** slot = previous_order.Append();
        if (!slot) {
            order_usable = 0;
            return false;
        }
        *slot = x[i];
    }
    // Insertion, given up for the full sort once the crossings have moved further than a few places
    // each on average: orders that changed much would cost it the square of their count.
    order = previous_order.data();
    uint64_t moves_left = uint64_t(n) * 4;
    for (uint32_t i = 1; i < n; ++i) {
        ScanEdge* e = order[i];
        const int32_t key = e->current_x;
        uint32_t j = i;
        for (; j > 0 && order[j - 1]->current_x > key; --j)
            order[j] = order[j - 1];
        order[j] = e;
        const uint32_t moved = i - j;
        if (moved > moves_left) return false;
        moves_left -= moved;
    }
    for (uint32_t i = 1; i < n; ++i)
        if (order[i - 1]->current_x == order[i]->current_x) return false;
    std::memcpy(x, order, n * sizeof(ScanEdge*));
    return true;
}

void CScanConverter::SortCrossings() {
    ScanEdge** x = crossings.data();
    const uint32_t n = crossings.count;
    // Few crossings are sorted whole as quickly; the order kept from an earlier row stays valid, as only
    // the crossings of this row are taken from it.
    const bool by_order = order_usable && n > kFewCrossings;
    if (by_order && SortByPreviousOrder()) return;
    if (n == 2) {
        if (x[0]->current_x > x[1]->current_x) std::swap(x[0], x[1]);
    } else {
        // Every edge may cross one row, so the count is not held to 16 bits.
        CrossingSorter::Sort(x, n);
    }
    if (!by_order || !order_usable) return;
    if (previous_order.capacity < n && !previous_order.SetCapacity(n)) {
        order_usable = 0;
        return;
    }
    std::memcpy(previous_order.data(), x, n * sizeof(ScanEdge*));
    previous_order.count = n;
}

void CScanConverter::FillSpans() {
    SortCrossings();
    ScanEdge** x = crossings.data();
    const uint32_t n = crossings.count;
    int32_t winding = 0;
    const auto apply = [&winding](const ScanEdge* e) { winding += e->direction ? -1 : 1; };
    uint32_t i = 0;
    while (i < n) {
        const ScanEdge* left = x[i++];
        apply(left);
        const ScanEdge* right = nullptr;
        if (!nonzero) {
            if (i < n) right = x[i++];
        } else {
            while (i < n) {
                const ScanEdge* e = x[i++];
                if ((e->direction && winding == 1) || (!e->direction && winding == -1)) {
                    right = e;
                    break;
                }
                apply(e);
                // An edge inside the run bounds nothing in this row: its partial coverage, added with the
                // same arithmetic, is taken back exactly, or a self-crossing outline would show a seam
                // along it.
                AddEdgeCoverage(*e, -1);
            }
        }
        if (!right) return;
        apply(right);
        AddSpan(left->current_x, right->current_x);
    }
}

void CScanConverter::AddSpan(int32_t x_left, int32_t x_right) {
    if (x_right < x_left) return;
    const int32_t cl = column_of(x_left), cr = column_of(x_right);
    if (cl >= width || cr < 0) return;
    int32_t* cell = cells.data();
    if (cl == cr) {
        add_wrapping(cell[cl], fraction_of(x_right) - fraction_of(x_left));
    } else {
        if (cl >= 0) add_wrapping(cell[cl], kCell - fraction_of(x_left));
        const int32_t to = std::min<int32_t>(cr - 1, width - 1);
        for (int32_t c = std::max(cl + 1, 0); c <= to; ++c)
            add_wrapping(cell[c], kCell);
        if (cr < width) add_wrapping(cell[cr], fraction_of(x_right));
    }
    dirty_first = int16_t(std::min<int32_t>(dirty_first, std::max(cl, 0)));
    dirty_end = int16_t(std::max<int32_t>(dirty_end, std::min<int32_t>(cr + 1, width)));
}
