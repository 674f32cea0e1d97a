/*
 * Blurs 8-bit values in place with moving-sum boxes, on a picture plane or on a mask channel. Two
 * entry points describe their storage as a feather_target and hand it to feather_target_runs,
 * which reads a row or column, blurs it from one scratch buffer into the other and writes it back.
 * Columns read what the rows wrote, so the loops must keep their order. The divide table is shared
 * through a file-level pointer that is set just while a run lasts, so two feathers must not
 * overlap.
 */
#include "EditOps/mask_feather.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "Base/user_abort.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/progress_display.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Selections/channel_entry.h"
#include "Selections/frisket_render.h"
#include "Selections/mask_channel.h"

namespace {

// At 182 the half-width would become 129, and a box of 259 could sum to 66045, which wraps the
// uint16_t in box_blur_run.
constexpr int32_t kMostFeatherPixels = 181; // 2 × 128 + 1 = 257 values of at most 255 sum to 16 bits
constexpr int16_t kFeatherProgressTitle = 101;

// 256 × w entries, entry s = s / w, while a feather runs.
const uint8_t* g_box_divide_table = nullptr;

Rect grown(const Rect& r, int32_t by) {
    return Rect{int16_t(r.top - by), int16_t(r.left - by), int16_t(r.bottom + by), int16_t(r.right + by)};
}

// A picture plane or a mask, read with clamping and written with clipping, in the picture's (or the
// canvas's) coordinates; the database lies offset by (dv, dh) from them.
struct feather_target {
    IPictureDatabase* db;
    bool mask;
    int16_t top, left, bottom, right; // where values exist
    int16_t dv, dh;
};

// Fills buf[0..n) from the run starting at (line, start) along a row (or a column with rows and columns
// exchanged): positions before the first exist repeat it, positions after the last repeat the last.
void read_run(const feather_target& t, bool column, int32_t line, int32_t start, int32_t n, uint32_t* buf) {
    const int32_t line_lo = column ? t.left : t.top, line_hi = column ? t.right : t.bottom;
    const int32_t lo = column ? t.top : t.left, hi = column ? t.bottom : t.right;
    // A line outside the values is read as the nearest one inside, the counterpart of repeating
    // the ends along the run.
    line = std::clamp(line, line_lo, line_hi - 1);
    // With lo 0, hi 10, start -3 and n 8: first is 0, last 5, from 3 and count 5, so five values
    // land at buf[3] and buf[0..3) is filled from buf[3] below.
    const int32_t first = std::clamp(start, lo, hi - 1), last = std::clamp(start + n, lo + 1, hi);
    const int32_t from = first - start;
    const int32_t count = std::max(0, std::min(last - first, n - std::max(from, 0)));
    uint32_t* into = buf + std::max(from, 0);
    // A run that starts past the far end is handled here too: with hi 10, start 12 and n 5,
    // element 9 is read into buf[0] and then repeated.
    if (count > 0 && from < n) {
        const auto v = int16_t((column ? first : line) + t.dv), h = int16_t((column ? line : first) + t.dh);
        // The 3 places mask values in the top byte, where box_blur_run works, so masks and pixels
        // share one path.
        if (t.mask) {
            if (column)
                t.db->pb_get_mask_column(v, h, int16_t(count), into, 3);
            else
                t.db->pb_get_mask(v, h, int16_t(count), into, 3, false);
        } else if (column) {
            t.db->pb_get_column(v, h, int16_t(count), into);
        } else {
            t.db->pb_get(v, h, int16_t(count), into);
        }
    } else {
        // The run lies wholly past one edge: every position repeats that edge's value.
        const int32_t at = start >= hi ? hi - 1 : lo;
        uint32_t edge = 0;
        const auto v = int16_t((column ? at : line) + t.dv), h = int16_t((column ? line : at) + t.dh);
        if (t.mask)
            t.db->pb_get_mask(v, h, 1, &edge, 3, false);
        else
            t.db->pb_get(v, h, 1, &edge);
        std::fill(buf, buf + n, edge);
        return;
    }
    const int32_t begin = std::max(from, 0), end = begin + count;
    // At least one value was read here, so buf[begin] and buf[end - 1] are valid sources for the
    // two fills.
    std::fill(buf, buf + begin, buf[begin]);
    std::fill(buf + end, buf + n, buf[end - 1]);
}

void write_run(const feather_target& t, bool column, int32_t line, int32_t start, int32_t n, const uint32_t* buf) {
    const int32_t line_lo = column ? t.left : t.top, line_hi = column ? t.right : t.bottom;
    const int32_t lo = column ? t.top : t.left, hi = column ? t.bottom : t.right;
    // Unlike read_run, a line outside is dropped, not clamped: clamping would overwrite the edge
    // line with results meant for positions that do not exist.
    if (line < line_lo || line >= line_hi) return;
    const int32_t first = std::max(start, lo), last = std::min(start + n, hi);
    if (first >= last) return;
    const uint32_t* from = buf + (first - start);
    const auto v = int16_t((column ? first : line) + t.dv), h = int16_t((column ? line : first) + t.dh);
    const auto count = int16_t(last - first);
    if (t.mask) {
        if (column)
            t.db->pb_put_mask_column(v, h, count, from, 3);
        else
            t.db->pb_put_mask(v, h, count, from, 3, false);
    } else if (column) {
        t.db->pb_put_column(v, h, count, from);
    } else {
        t.db->pb_put(v, h, count, from);
    }
}

int32_t width_of(const Rect& r) {
    return r.right - r.left;
}
int32_t height_of(const Rect& r) {
    return r.bottom - r.top;
}

bool feather_target_runs(const feather_target& t, Rect* area, int32_t radius) {
    const feather_geometry geo = feather_geometry_of(*area, radius);
    const int32_t w1 = 2 * geo.g + 1;
    const int32_t l1 = width_of(geo.r2), c1 = height_of(geo.r2), l2 = width_of(geo.r3), c2 = height_of(geo.r3);
    const size_t longest = size_t(std::max({l1, c1, l2, c2, 1}));
    // Both buffers and the table are obtained before the first read, so a shortage leaves the
    // values as they were.
    std::unique_ptr<uint32_t[]> a(new (std::nothrow) uint32_t[longest + 16]);
    std::unique_ptr<uint32_t[]> b(new (std::nothrow) uint32_t[longest + 16]);
    std::unique_ptr<uint8_t[]> table(new (std::nothrow) uint8_t[size_t(256) * size_t(w1)]);
    if (!a || !b || !table) {
        report_error(message_out_of_memory);
        return false;
    }
    // Each j fills w1 entries, which makes entry s equal to s / w1: with w1 = 7, entries 14 to 20
    // hold 2. The largest sum, 255 * w1, stays inside the 256 * w1 entries.
    for (int32_t j = 0; j < 256; ++j)
        std::memset(table.get() + size_t(j) * size_t(w1), std::min(j, 255), size_t(w1));
    g_box_divide_table = table.get();
    set_cursor_by_id(cursor_watch, false);
    scoped_progress progress(kFeatherProgressTitle);
    // One step per line blurred: the rows of r1 and the columns of r2, then, with a second pass,
    // the rows of r2 and the columns of r3.
    const int32_t total = height_of(geo.r1) + l1 + (geo.q > 0 ? c1 + l2 : 0);
    int32_t done = 0;
    const auto step = [&]() {
        ++done;
        const int32_t value = total > 0 ? int32_t(int64_t(done) * 65536 / total) : 0;
        return set_progress(uint16_t(std::min(value, 0xFFFF)), true);
    };
    // Runs are longer than the rows rectangle is wide because box_blur_run leaves w1 / 2 positions
    // at both ends unblurred; the extra margin supplies them.
    const auto pass = [&](const Rect& rows, const Rect& runs) {
        const int32_t across = width_of(runs), down = height_of(runs);
        for (int32_t y = rows.top; y < rows.bottom; ++y) {
            read_run(t, false, y, runs.left, across, a.get());
            box_blur_run(a.get(), b.get(), across, w1);
            write_run(t, false, y, runs.left, across, b.get());
            if (step()) return false;
        }
        for (int32_t x = runs.left; x < runs.right; ++x) {
            read_run(t, true, x, runs.top, down, a.get());
            box_blur_run(a.get(), b.get(), down, w1);
            write_run(t, true, x, runs.top, down, b.get());
            if (step()) return false;
        }
        return true;
    };
    // A stop in the first pass skips the second, but the cleanup and the reported area below still
    // follow, so a stopped feather returns true.
    if (pass(geo.r1, geo.r2) && geo.q > 0) (void)pass(geo.r2, geo.r3);
    // The table is freed when this function returns, so the shared pointer must not outlive it.
    g_box_divide_table = nullptr;
    set_cursor_by_id(-1, false);
    *area = Rect{int16_t(std::max<int32_t>(geo.r3.top, t.top)), int16_t(std::max<int32_t>(geo.r3.left, t.left)),
                 int16_t(std::min<int32_t>(geo.r3.bottom, t.bottom)),
                 int16_t(std::min<int32_t>(geo.r3.right, t.right))};
    return true;
}

} // namespace

// A radius of 10.0 gives f = 10, g = 710 / 100 = 7 and q = 7, so r1, r2 and r3 are the area grown
// by 10, 17 and 24. A radius of 2.5 gives f = 2, g = 2 and q = 0, which makes r3 equal to r2. A
// negative radius counts as 0: a box of one value, which changes nothing.
feather_geometry feather_geometry_of(const Rect& area, int32_t radius) {
    feather_geometry geo{};
    geo.f = std::clamp<int32_t>(radius >> 16, 0, kMostFeatherPixels);
    geo.g = geo.f < 3 ? geo.f : 71 * geo.f / 100;
    geo.q = geo.f < 3 ? 0 : geo.g;
    geo.r1 = grown(area, geo.f);
    geo.r2 = grown(geo.r1, geo.g);
    geo.r3 = grown(geo.r2, geo.q);
    return geo;
}

// Top byte: the 8-bit value; the three low bytes ride along unchanged.
void box_blur_run(const uint32_t* src, uint32_t* dst, int32_t n, int32_t w) {
    if (g_box_divide_table == nullptr || n <= 0) return;
    // src and dst must be different buffers, because the moving sum still subtracts src[i - h]
    // after dst[i - h] is written. The table must have been built for the same w.
    std::copy(src, src + n, dst);
    const int32_t h = w / 2;
    if (n < w) return;
    uint16_t sum = 0;
    for (int32_t i = 0; i < w; ++i)
        sum = uint16_t(sum + (src[i] >> 24));
    for (int32_t i = h; i <= n - h - 1; ++i) {
        dst[i] = (dst[i] & 0x00FFFFFFu) | uint32_t(g_box_divide_table[sum]) << 24;
        // The last centre skips the update, since src[i + h + 1] would then be src[n], past the
        // run.
        if (i < n - h - 1) sum = uint16_t(sum - (src[i - h] >> 24) + (src[i + h + 1] >> 24));
    }
}

bool feather_mask(Rect* area, int32_t radius, picture* target, int16_t fourth_plane, bool update_bounds) {
    if (area == nullptr || target == nullptr) return true;
    IPictureDatabase* db = slot_database(fourth_plane ? target->aux_plane : target->image_plane);
    if (db == nullptr || target->height <= 0 || target->width <= 0) return true;
    const feather_target t{db, false, 0, 0, target->height, target->width, 0, 0};
    if (!feather_target_runs(t, area, radius)) return false;
    // This also runs after a stop by the user, since the lines written until then may have changed
    // the coverage.
    if (update_bounds && !target->is_canvas) update_layer_bounds(target, 0);
    return true;
}

bool feather_mask_channel(canvas* c, Rect* area, int32_t radius) {
    if (c == nullptr || area == nullptr) return true;
    auto* entry = static_cast<channel_entry*>(c->current_channel);
    if (entry == nullptr || !is_mask_channel_kind(entry->kind) || entry->mask == nullptr) return true;
    mask_channel* m = entry->mask;
    IPictureDatabase* db = slot_database(m->plane);
    if (db == nullptr) return true;
    Rect on_canvas{};
    get_mask_bounds(m, &on_canvas);
    Rect within{};
    if (!rect_intersect(on_canvas, Rect{0, 0, c->height, c->width}, &within)) return true;
    // The last two values turn canvas positions into plane positions: for a mask whose plane
    // starts at row 0 and lies at canvas row 40, dv is -40 and canvas row 45 is read from plane
    // row 5.
    const feather_target t{db,
                           true,
                           within.top,
                           within.left,
                           within.bottom,
                           within.right,
                           int16_t(m->bounds.top - on_canvas.top),
                           int16_t(m->bounds.left - on_canvas.left)};
    return feather_target_runs(t, area, radius);
}

void install_mask_feather() {
    set_mask_feather_proc(feather_mask);
}
