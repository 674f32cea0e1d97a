#include "Effects/elliptic_alpha_blur.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/progress_display.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

constexpr uint32_t kTransparent = 0xFF000000u;
constexpr int16_t kProgressTitle = 188;
constexpr uint64_t kReserveSlack = 129024;

struct kernel_row {
    int32_t start, width;
};

struct kernel {
    std::vector<kernel_row> rows; // kept rows, top first
    int32_t first = 0;            // offset of the first kept row
    int32_t left = 0, right = 0;  // smallest start, largest end (inclusive)
    int64_t area = 0;
};

// The terms of the kernel: cos a, sin a, (sin a) / t, (cos a) / t and h = cos^2 a + (sin a / t)^2.
struct kernel_terms {
    double ca, sa, sa_t, ca_t, h;
};

bool usable(float radius, float angle, float thinness) {
    // A thinness beyond 1 would widen the rows past the radius without bound (only a damaged token
    // carries one).
    return std::isfinite(radius) && radius >= 0.0f && radius <= kMaxShadowRadius && std::isfinite(angle) &&
           std::isfinite(thinness) && thinness != 0.0f && std::fabs(thinness) <= 1.0f;
}

kernel_terms terms_of(float angle, float thinness, bool single) {
    const double t = thinness;
    kernel_terms k{std::cos(double(angle)), std::sin(double(angle)), 0, 0, 0};
    k.sa_t = k.sa / t;
    k.ca_t = k.ca / t;
    k.h = k.ca * k.ca + k.sa_t * k.sa_t;
    if (single) {
        k.ca = float(k.ca);
        k.sa_t = float(k.sa_t);
        k.ca_t = float(k.ca_t);
        k.h = float(k.ca * k.ca + k.sa_t * k.sa_t);
    }
    return k;
}

// Rows from -e to e with D = r^2 / h - (q / h)^2 v^2 >= 0, each centred on v (ca sa - ca sa / t^2) / h.
// False without memory or when h is 0.
bool build_kernel(float radius, const kernel_terms& k, kernel* out) {
    if (!(k.h > 0.0) || !std::isfinite(k.h)) return false;
    const int32_t e = static_cast<int32_t>(radius);
    const double r = radius;
    const double q = k.ca * k.ca_t + k.sa * k.sa_t;
    const double slope = (k.ca * k.sa - k.ca_t * k.sa_t) / k.h;
    try {
        out->rows.reserve(static_cast<size_t>(2 * e + 1));
    } catch (const std::bad_alloc&) {
        return false;
    }
    bool any = false;
    for (int32_t v = -e; v <= e; ++v) {
        const double d = r * r / k.h - (q * q) / (k.h * k.h) * double(v) * double(v);
        if (d < 0.0) continue;
        const double xc = v * slope;
        const double s = std::sqrt(d);
        const int32_t start = static_cast<int32_t>(std::floor(xc - s));
        const int32_t end = static_cast<int32_t>(std::floor(xc + s));
        if (!any) {
            out->first = v;
            out->left = start;
            out->right = end;
            any = true;
        }
        out->left = std::min(out->left, start);
        out->right = std::max(out->right, end);
        out->rows.push_back({start, end - start + 1});
        out->area += end - start + 1;
    }
    return any;
}

template <typename T> std::unique_ptr<T[]> try_array(size_t n) {
    return std::unique_ptr<T[]>(new (std::nothrow) T[n]);
}

} // namespace

bool shadow_kernel_bounds(float radius, float angle, float thinness, Rect* out) {
    *out = Rect{0, 0, 1, 1};
    if (!usable(radius, angle, thinness)) return false;
    kernel k;
    if (!build_kernel(radius, terms_of(angle, thinness, false), &k)) return false;
    const int32_t last = k.first + static_cast<int32_t>(k.rows.size()) - 1;
    *out = Rect{static_cast<int16_t>(std::min(k.first, 0)), static_cast<int16_t>(std::min(k.left, 0)),
                static_cast<int16_t>(std::max(last + 1, 1)), static_cast<int16_t>(std::max(k.right + 1, 1))};
    return true;
}

int64_t shadow_kernel_area(float radius, float angle, float thinness) {
    kernel k;
    if (!usable(radius, angle, thinness) || !build_kernel(radius, terms_of(angle, thinness, true), &k))
        return 0;
    return k.area;
}

void read_shadow_source_row(picture* pic, int32_t row, int32_t column, int32_t count, uint32_t* buffer) {
    std::fill(buffer, buffer + count, kTransparent);
    IPictureDatabase* db = slot_database(pic->image_plane);
    if (db == nullptr || pic->height < 1) return;
    row = std::clamp<int32_t>(row, 0, pic->height - 1);
    const int32_t from = std::max<int32_t>(column, 0);
    const int32_t to = std::min<int32_t>(column + count, pic->width);
    if (to > from)
        db->pb_get(static_cast<short>(row), static_cast<short>(from), static_cast<short>(to - from),
                   buffer + (from - column));
}

bool elliptic_alpha_blur(picture* pic, const Rect& area, float radius, float angle, float thinness) {
    if (pic == nullptr || !usable(radius, angle, thinness)) return false;
    IPictureDatabase* db = slot_database(pic->image_plane);
    const int32_t width = area.right - area.left;
    if (db == nullptr || width < 1 || area.bottom <= area.top) return true;
    const uint64_t e = static_cast<uint64_t>(radius);
    const uint64_t span = 2 * e + 1;
    // Room for the output row, the kernel and its ring of source rows (one per kernel row), asked of the
    // tile library before anything is made.
    const uint64_t ring_bytes = span * (uint64_t(width) + 2 * (span + 2) + 64) + 8 * uint64_t(width);
    const uint64_t reserve = 4 * uint64_t(width) + 4 * span * span + 12 * span + kReserveSlack + ring_bytes;
    if (!RIP_instance().GetTileManager().memory_prep(reserve)) {
        report_error(message_out_of_memory);
        return false;
    }
    kernel k;
    auto out_row = try_array<uint32_t>(static_cast<size_t>(width) + 16);
    if (!out_row) {
        report_error(message_out_of_memory);
        return false;
    }
    if (!build_kernel(radius, terms_of(angle, thinness, true), &k)) {
        if (k.rows.capacity() == 0) report_error(message_out_of_memory);
        return false;
    }
    const int32_t n = static_cast<int32_t>(k.rows.size());
    const int32_t last = k.first + n - 1;
    const size_t ring_width = static_cast<size_t>(width + k.right - k.left + 1);
    // The ring keeps each row's running total of top bytes (entry i the sum of the first i), so that a
    // kernel row's window sum is one difference; the colour bits come from the output row itself.
    std::vector<std::unique_ptr<uint32_t[]>> ring;
    auto staging = try_array<uint32_t>(ring_width + 16);
    auto totals = try_array<uint32_t>(static_cast<size_t>(width) + 16);
    bool ok = staging && totals;
    try {
        ring.reserve(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    for (int32_t i = 0; ok && i < n; ++i) {
        ring.push_back(try_array<uint32_t>(ring_width + 16));
        ok = ring.back() != nullptr;
    }
    if (!ok) {
        report_error(message_out_of_memory);
        return false;
    }
    auto read_into_ring = [&](int32_t row, uint32_t* to) {
        read_shadow_source_row(pic, row, area.left + k.left, static_cast<int32_t>(ring_width), staging.get());
        uint32_t sum = 0;
        to[0] = 0;
        for (size_t i = 0; i < ring_width; ++i)
            to[i + 1] = sum += staging[i] >> 24;
    };

    set_cursor_by_id(cursor_watch, false);
    Str255 title{};
    get_indexed_pstring(title, kMessageList, kProgressTitle);
    start_progress(title);

    for (int32_t i = 0; i < n; ++i)
        read_into_ring(area.top + k.first + i, ring[static_cast<size_t>(i)].get());
    const uint32_t half = static_cast<uint32_t>(k.area / 2);
    const uint32_t total_area = static_cast<uint32_t>(k.area);
    int32_t o = 0;
    const int32_t height = area.bottom - area.top;
    for (int32_t y = area.top; y < area.bottom; ++y) {
        // Each kernel row adds the sum of its window as it slides along its source row: one step per
        // kernel row and output pixel, whatever the row's width.
        std::fill(totals.get(), totals.get() + width, 0u);
        uint32_t* t = totals.get();
        for (int32_t i = 0; i < n; ++i) {
            const uint32_t* lo = ring[static_cast<size_t>((o + i) % n)].get() + (k.rows[i].start - k.left);
            const uint32_t* hi = lo + k.rows[i].width;
            for (int32_t x = 0; x < width; ++x)
                t[x] += hi[x] - lo[x];
        }
        // The row's own pixels (not yet written) give the colour bits.
        read_shadow_source_row(pic, y, area.left, width, out_row.get());
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t value = (totals[static_cast<size_t>(x)] + half) / total_area;
            out_row[static_cast<size_t>(x)] = (value << 24) | (out_row[static_cast<size_t>(x)] & 0x00FFFFFFu);
        }
        db->pb_put(static_cast<short>(y), area.left, static_cast<short>(width), out_row.get());
        read_into_ring(y + last + 1, ring[static_cast<size_t>(o)].get());
        o = (o + 1) % n;
        const uint32_t fraction =
            std::min<uint32_t>(0xFFFF, uint32_t(int64_t(y - area.top) * 65536 / height));
        if (set_progress(static_cast<uint16_t>(fraction), true)) {
            close_progress();
            return false;
        }
    }
    close_progress();
    return true;
}
