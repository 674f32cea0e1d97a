// Row passes between planes: 32-bit pixels (top byte, red, green, blue) or floats kept in their cells.
#include "PixelPasses/row_passes.h"

#include <algorithm>
#include <cmath>
#include <bit>

#include "Controls/alerts.h"
#include "Controls/progress_display.h"
#include "DrawKit/float_rounding.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pixel_maps.h"

// Together these place one pass inside a longer run: with scale 0.5 and offset 0.5, a fraction of
// 0.5 shows as 0.75. They are shared by all callers of row_pass_progress and stay as set until
// changed.
float row_pass_progress_scale = 1.0f;
float row_pass_progress_offset = 0.0f;

int32_t row_pass_progress(float fraction) {
    return set_progress_fraction(double(fraction * row_pass_progress_scale + row_pass_progress_offset), true)
               ? 1
               : 0;
}

namespace {

constexpr int16_t kOutOfMemory = 11;

// Empty until set_color_table_services fills it; make_color_table_from_picture does nothing while
// a service it needs is null.
color_table_services g_color_table_services{};

// The pass's by-value planes, dropped on every way out.
struct row_pass_planes {
    // One-plane passes leave b empty. The passes put their planes in here first, so an early
    // return needs no release of its own.
    picture_database a, b;
    ~row_pass_planes() {
        release_database_ref(a);
        release_database_ref(b);
    }
};

// Row buffers of 32-bit cells from the window layer's fixed blocks, freed at the end of the scope.
struct row_buffer {
    uint32_t* cells;
    // cells is null when the memory cannot be had, so each pass tests it before reading a row.
    // Copying is barred because two owners would free the same block.
    explicit row_buffer(int count) : cells(reinterpret_cast<uint32_t*>(alloc_ptr(count * 4))) {}
    ~row_buffer() { free_ptr(reinterpret_cast<Ptr>(cells)); }
    row_buffer(const row_buffer&) = delete;
    row_buffer& operator=(const row_buffer&) = delete;
};

// The part of the area that lies inside every given plane's tile grid (unit values to a tile row: 240
// pixels, 960 mask values), so that no run reads or writes beyond a plane.
Rect inside_planes(const Rect* area, IPictureDatabase* a, IPictureDatabase* b, int unit) {
    // For a plane two tiles across, right is held to 480 in pixels or 1920 in mask values, while
    // rows count 240 to a tile in both cases. An area wholly outside comes back empty or inverted,
    // which open_rows tests for.
    Rect r = *area;
    for (IPictureDatabase* db : {a, b}) {
        if (db == nullptr) continue;
        r.top = std::max<int16_t>(r.top, 0);
        r.left = std::max<int16_t>(r.left, 0);
        r.bottom = int16_t(std::min<int>(r.bottom, db->tiles_down * kRipTileSide));
        r.right = int16_t(std::min<int>(r.right, db->tiles_across * unit));
    }
    return r;
}

// What a pass walks: its planes' databases and the area inside them. False when a plane or the area is
// missing or nothing of the area is left; *missing tells which (a pass without its planes has failed).
struct walked_rows {
    IPictureDatabase* a;
    IPictureDatabase* b;
    Rect r;
    int w;
};
// Callers return !missing when this fails: true for an area with nothing left in the planes, false
// for an absent plane or area.
bool open_rows(const row_pass_planes& held, bool two_planes, const Rect* area, int unit, walked_rows* out,
               bool* missing = nullptr) {
    out->a = slot_database(held.a);
    out->b = two_planes ? slot_database(held.b) : nullptr;
    const bool absent = out->a == nullptr || (two_planes && out->b == nullptr) || area == nullptr;
    if (missing != nullptr) *missing = absent;
    if (absent) return false;
    out->r = inside_planes(area, out->a, out->b, unit);
    out->w = out->r.right - out->r.left;
    return out->r.bottom > out->r.top && out->w > 0;
}

void report(pass_progress_proc progress, int row, const Rect& r) {
    // The fraction is that of the rows before this one, so four rows report 0, 0.25, 0.5 and 0.75
    // and never 1. The callback's result is not looked at, so it cannot stop a pass.
    if (progress != nullptr) progress(float(row - r.top) / float(r.bottom - r.top));
}

// Reinterprets the bits without converting the value: the cell 0x3F800000 is 1.0.
float as_float(uint32_t cell) {
    return std::bit_cast<float>(cell);
}
uint32_t as_cell(float f) {
    return std::bit_cast<uint32_t>(f);
}

uint32_t grey_pixel(int32_t g) {
    // Clamping first keeps a value outside the byte range from spilling into the next colour. The
    // top byte is 0.
    const auto v = uint32_t(std::clamp(g, 0, 255));
    return v << 16 | v << 8 | v;
}

// Each cell of one float field's rows becomes what per_cell makes of it.
template <class PerCell>
bool rewrite_rows(picture_database plane, const Rect* area, pass_progress_proc progress, PerCell per_cell) {
    // Works in place, one row at a time, which is sound because per_cell sees nothing but its own
    // cell. The buffer is obtained before the first write, so a failure for lack of memory leaves
    // the plane unchanged.
    row_pass_planes held{plane, {}};
    walked_rows rows;
    bool missing = false;
    if (!open_rows(held, false, area, kRipTileSide, &rows, &missing)) return !missing;
    const auto& [db, no_second, r, w] = rows;
    row_buffer row(w);
    if (row.cells == nullptr) return false;
    for (int y = r.top; y < r.bottom; ++y) {
        db->pb_get(short(y), r.left, short(w), row.cells);
        for (int i = 0; i < w; ++i)
            row.cells[i] = per_cell(row.cells[i]);
        db->pb_put(short(y), r.left, short(w), row.cells);
        report(progress, y, r);
    }
    return true;
}

// The part of a cell with corners P Q (top) U V (bottom) where the values, taken linearly along the
// edges, lie above zero. Each crossing is measured from the positive corner named first.
float cell_above(float P, float Q, float U, float V) {
    // P, Q, U and V set bits 1, 2, 4 and 8; a value of exactly zero counts as not above.
    const int bits = (P > 0) | (Q > 0) << 1 | (U > 0) << 2 | (V > 0) << 3;
    // The distance from the first corner to the crossing, as a part of the edge: 0.3 against -0.1
    // gives 0.75. It is called only for edges with one end above zero and the other not, so the
    // divisor is never zero.
    auto x = [](float from, float to) { return from / (from - to); };
    switch (bits) {
    case 0:
        return 0.0f;
    case 1:
        // One corner above cuts off a triangle: P = 1 with the others at -1 gives 0.5 x 0.5 / 2 =
        // 0.125. Three corners above give 1 less such a triangle, and two on one side a trapezoid.
        return x(P, Q) * x(P, U) / 2;
    case 2:
        return x(Q, P) * x(Q, V) / 2;
    case 3:
        return (x(P, U) + x(Q, V)) / 2;
    case 4:
        return x(U, P) * x(U, V) / 2;
    case 5:
        return (x(P, Q) + x(U, V)) / 2;
    case 6:
        // Opposite corners are taken as two separate triangles, here and in case 9, with no bridge
        // between them.
        return (x(Q, P) * x(Q, V) + x(U, P) * x(U, V)) / 2;
    case 7:
        return 1 - x(V, Q) * x(V, U) / 2;
    case 8:
        return x(V, Q) * x(V, U) / 2;
    case 9:
        return (x(P, Q) * x(P, U) + x(V, Q) * x(V, U)) / 2;
    case 10:
        return (x(Q, P) + x(V, U)) / 2;
    case 11:
        return 1 - x(U, P) * x(U, V) / 2;
    case 12:
        return (x(U, P) + x(V, Q)) / 2;
    case 13:
        return 1 - x(Q, P) * x(Q, V) / 2;
    case 14:
        return 1 - x(P, Q) * x(P, U) / 2;
    default:
        return 1.0f;
    }
}

// Row y of the field into w + 1 floats less the threshold, the last entry repeating the one before.
void thresholded_row(IPictureDatabase* db, int y, const Rect& r, float threshold, float* out) {
    // out must hold w + 1 floats. The repeated entry gives the last column a right-hand neighbour
    // without reading beyond the area. Cells and floats share the buffer, and each is read before
    // it is overwritten.
    const int w = r.right - r.left;
    auto* cells = reinterpret_cast<uint32_t*>(out);
    db->pb_get(short(y), r.left, short(w), cells);
    cells[w] = cells[w - 1];
    for (int i = 0; i <= w; ++i)
        out[i] = as_float(cells[i]) - threshold;
}

} // namespace

bool pixels_to_luminance_rect(picture_database plane, const Rect* area, pass_progress_proc progress) {
    return rewrite_rows(plane, area, progress, [](uint32_t p) {
        // The weights are 0.3, 0.59 and 0.11 divided by 255, so white gives about 1 and pure red
        // about 0.3. The float takes the whole cell, so the pixel's colours and top byte are gone
        // afterwards.
        const double l = double((p >> 16) & 0xFFu) * double(0.0011764707f) +
                         double((p >> 8) & 0xFFu) * double(0.0023137254f) +
                         double(p & 0xFFu) * double(0.00043137255f);
        return as_cell(float(l));
    });
}

bool float_to_grey_rect(picture_database field, const Rect* area, pass_progress_proc progress) {
    return rewrite_rows(field, area, progress, [](uint32_t cell) {
        const float v = as_float(cell);
        // Outside 0 .. 1 (or not a number) there is no grey to give; the nearest one is.
        const float held = v > 1.0f ? 1.0f : (v > 0.0f ? v : 0.0f);
        // 0.25 gives 63.75, rounded to 64 and stored as 0x00404040.
        return grey_pixel(float_to_short_nearest(255.0f * held));
    });
}

bool stretch_float_rect(picture_database field, const Rect* area, float low, float high,
                        pass_progress_proc progress) {
    // With low 0.2 and high 0.7 the scale is 2, so 0.45 becomes 0.5; results beyond 0 .. 1 are
    // held to the ends. A low above high reverses the order of the values.
    const float scale = 1.0f / (high - low);
    return rewrite_rows(field, area, progress, [low, scale](uint32_t cell) {
        const float v = (as_float(cell) - low) * scale;
        return as_cell(v > 1.0f ? 1.0f : (v > 0.0f ? v : 0.0f));
    });
}

bool threshold_coverage_to_grey_rect(picture_database field, const Rect* area, float threshold,
                                     pass_progress_proc progress) {
    row_pass_planes held{field, {}};
    walked_rows rows;
    bool missing = false;
    if (!open_rows(held, false, area, kRipTileSide, &rows, &missing)) return !missing;
    const auto& [db, no_second, r, w] = rows;
    row_buffer first(w + 1), second(w + 1), out(w);
    if (first.cells == nullptr || second.cells == nullptr || out.cells == nullptr) return false;
    auto* current = reinterpret_cast<float*>(first.cells);
    auto* next = reinterpret_cast<float*>(second.cells);
    thresholded_row(db, r.top, r, threshold, current);
    for (int y = r.top; y < r.bottom; ++y) {
        // Row y + 1 is read before row y is written, so the field can be replaced in place and
        // each row is still computed from old values. The last row stands in for the one below it.
        if (y < r.bottom - 1)
            thresholded_row(db, y + 1, r, threshold, next);
        else
            std::copy_n(current, w + 1, next);
        for (int i = 0; i < w; ++i) {
            // With a threshold of 0.5, a row of 0.8 above a row of 0.4 gives 0.3 and -0.1, so 0.75
            // of the cell is covered and the grey is 191.
            const float f = cell_above(current[i], current[i + 1], next[i], next[i + 1]);
            out.cells[i] = grey_pixel(float_to_short_nearest(255.0f * f));
        }
        std::swap(current, next);
        db->pb_put(short(y), r.left, short(w), out.cells);
        report(progress, y, r);
    }
    return true;
}

bool copy_database_rect(picture_database source, picture_database destination, const Rect* area,
                        pass_progress_proc progress, uint8_t mask) {
    row_pass_planes held{source, destination};
    walked_rows rows;
    bool missing = false;
    // mask selects the mask calls and also the unit of the area's columns: 960 values to a tile
    // instead of 240 pixels.
    if (!open_rows(held, true, area, mask ? kRipMaskTileBytesAcross : kRipTileSide, &rows, &missing))
        return !missing;
    const auto& [from, to, r, w] = rows;
    row_buffer row(w);
    if (row.cells == nullptr) return false;
    for (int y = r.top; y < r.bottom; ++y) {
        if (mask) {
            from->pb_get_mask(short(y), r.left, short(w), row.cells, 0, false);
            to->pb_put_mask(short(y), r.left, short(w), row.cells, 0, false);
        } else {
            from->pb_get(short(y), r.left, short(w), row.cells);
            to->pb_put(short(y), r.left, short(w), row.cells);
        }
        report(progress, y, r);
    }
    return true;
}

bool swap_database_rect(picture_database a, picture_database b, const Rect* area,
                        pass_progress_proc progress) {
    row_pass_planes held{a, b};
    walked_rows rows;
    bool missing = false;
    if (!open_rows(held, true, area, kRipTileSide, &rows, &missing)) return !missing;
    const auto& [first, second, r, w] = rows;
    row_buffer one(w), other(w);
    if (one.cells == nullptr || other.cells == nullptr) return false;
    for (int y = r.top; y < r.bottom; ++y) {
        // Both rows are read before either is written; with a single buffer one plane's row would
        // be lost.
        first->pb_get(short(y), r.left, short(w), one.cells);
        second->pb_get(short(y), r.left, short(w), other.cells);
        first->pb_put(short(y), r.left, short(w), other.cells);
        second->pb_put(short(y), r.left, short(w), one.cells);
        report(progress, y, r);
    }
    return true;
}

void set_color_table_services(const color_table_services& services) {
    g_color_table_services = services;
}

void make_color_table_from_picture(picture_database plane, const Rect* area, int16_t n, uint32_t* colours,
                                   pass_progress_proc progress) {
    constexpr int16_t kBits = 5;
    row_pass_planes held{plane, {}};
    const color_table_services& s = g_color_table_services;
    // The result goes only into colours, so on this and every other early return the caller finds
    // them as they were.
    if (colours == nullptr || n < 1 || n > 256) return;
    if (!s.alloc_histogram || !s.add_pixels || !s.build_palette || !s.free_histogram || !s.table_seed) return;
    walked_rows rows;
    if (!open_rows(held, false, area, kRipTileSide, &rows)) return;
    const auto& [db, no_second, r, w] = rows;
    {
        // The inner scope frees the row buffer before the colour table is allocated.
        row_buffer row(w);
        if (row.cells == nullptr) {
            report_error(kOutOfMemory);
            return;
        }
        // Without a histogram there are no counts to choose from: the colours stay.
        if (!s.alloc_histogram(kBits)) return;
        for (int y = r.top; y < r.bottom; ++y) {
            db->pb_get(short(y), r.left, short(w), row.cells);
            // The histogram must be allocated, filled and read with the same kBits. Once
            // allocated, it is freed on each way out.
            s.add_pixels(row.cells, w, kBits);
            report(progress, y, r);
        }
    }
    // Eight bytes of header and eight for each entry, so 256 colours take 2056 bytes. size holds
    // the last index, n - 1, not the count.
    Handle table = NewHandleClear(8 * n + 8);
    if (table == nullptr) {
        s.free_histogram();
        return;
    }
    auto* t = reinterpret_cast<color_table*>(*table);
    t->seed = s.table_seed();
    t->flags = 0;
    t->size = int16_t(n - 1);
    for (int j = 0; j < n; ++j)
        t->table[j].value = int16_t(j);
    const bool built = s.build_palette(table, 0, n, kBits);
    s.free_histogram();
    if (built) {
        // Keeps the high byte of each 16-bit component: red 0x1234, green 0xABCD and blue 0x5678
        // give 0x0012AB56. The casts to unsigned keep a component with its top bit set from
        // spreading its sign into the other bytes.
        for (int j = 0; j < n; ++j) {
            const color_spec& e = t->table[j];
            colours[j] =
                uint32_t(uint16_t(e.red) >> 8) << 16 | (uint16_t(e.green) & 0xFF00u) | uint16_t(e.blue) >> 8;
        }
    }
    free_handle(table);
}
