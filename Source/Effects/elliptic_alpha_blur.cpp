#include "Effects/elliptic_alpha_blur.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// The top bytes of count pixels.
void top_bytes(const uint32_t* pixels, size_t count, uint8_t* out) {
    size_t i = 0;
#ifdef __SSE2__
    auto top = [&](size_t at) {
        return _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + at)), 24);
    };
    for (; i + 16 <= count; i += 16) {
        const __m128i low = _mm_packs_epi32(top(i), top(i + 4));
        const __m128i high = _mm_packs_epi32(top(i + 8), top(i + 12));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < count; ++i)
        out[i] = static_cast<uint8_t>(pixels[i] >> 24);
}

// Columns first to count of add_window_steps, one at a time.
void add_steps_from(const uint8_t* const* plus, const uint8_t* const* minus, int32_t rows, int32_t first,
                    int32_t count, int32_t* steps) {
    for (int32_t j = first; j < count; ++j) {
        int32_t sum = 0;
        for (int32_t i = 0; i < rows; ++i)
            sum += int32_t{plus[i][j]} - int32_t{minus[i][j]};
        steps[j] += sum;
    }
}

// floor(n / d) for n < 256 d and 0 < d < 2^24 by one multiply: with l = ceil(log2 d), m = floor(2^(32 + l)
// / d) + 1 exceeds 2^(32 + l) / d by e / d, e <= d, so n m / 2^(32 + l) exceeds n / d by n e / (d 2^(32 + l))
// < 256 d^2 / (d 2^(32 + l)) <= 1 / d when l <= 24, never reaching the next integer; n m stays below 2^63.
struct exact_divider {
    uint64_t multiplier;
    int shift;
    explicit exact_divider(uint32_t d) {
        int l = 0;
        while ((uint64_t{1} << l) < d)
            ++l;
        shift = 32 + l;
        multiplier = (uint64_t{1} << shift) / d + 1;
    }
    uint32_t divide(uint32_t n) const { return static_cast<uint32_t>((n * multiplier) >> shift); }
};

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
    IPictureDatabase* db = slot_database(pic->image_plane);
    if (db == nullptr || pic->height < 1) {
        std::fill(buffer, buffer + count, kTransparent);
        return;
    }
    row = std::clamp<int32_t>(row, 0, pic->height - 1);
    // The picture's columns within the span are [from, to).
    const int32_t end = column + count;
    const int32_t from = std::clamp<int32_t>(0, column, end);
    const int32_t to = std::clamp<int32_t>(pic->width, from, end);
    // Only the columns beside the picture are filled; the picture's own are read over nothing.
    std::fill(buffer, buffer + (from - column), kTransparent);
    std::fill(buffer + (to - column), buffer + count, kTransparent);
    if (to > from)
        db->pb_get(static_cast<short>(row), static_cast<short>(from), static_cast<short>(to - from),
                   buffer + (from - column));
}

void add_window_steps_scalar(const uint8_t* const* plus, const uint8_t* const* minus, int32_t rows,
                             int32_t count, int32_t* steps) {
    add_steps_from(plus, minus, rows, 0, count, steps);
}

void add_window_steps(const uint8_t* const* plus, const uint8_t* const* minus, int32_t rows, int32_t count,
                      int32_t* steps) {
    int32_t j = 0;
#ifdef __SSE2__
    // 32 columns at a time in four registers of 16-bit lanes, every kernel row added before the next
    // columns; 128 rows of differences (at most 128 x 255) fit a signed 16-bit lane, so the lanes are
    // added into the 32-bit steps after each 128 rows.
    constexpr int32_t kGroup = 128;
    const __m128i zero = _mm_setzero_si128();
    auto load = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    auto add_lanes = [](int32_t* to, __m128i lanes) {
        const __m128i sign = _mm_srai_epi16(lanes, 15);
        auto* low = reinterpret_cast<__m128i*>(to);
        auto* high = reinterpret_cast<__m128i*>(to + 4);
        _mm_storeu_si128(low, _mm_add_epi32(_mm_loadu_si128(low), _mm_unpacklo_epi16(lanes, sign)));
        _mm_storeu_si128(high, _mm_add_epi32(_mm_loadu_si128(high), _mm_unpackhi_epi16(lanes, sign)));
    };
    for (; j + 32 <= count; j += 32) {
        for (int32_t g = 0; g < rows; g += kGroup) {
            const int32_t end = std::min(rows, g + kGroup);
            __m128i a0 = zero, a1 = zero, a2 = zero, a3 = zero;
            for (int32_t i = g; i < end; ++i) {
                const __m128i p0 = load(plus[i] + j), p1 = load(plus[i] + j + 16);
                const __m128i m0 = load(minus[i] + j), m1 = load(minus[i] + j + 16);
                a0 = _mm_add_epi16(a0,
                                   _mm_sub_epi16(_mm_unpacklo_epi8(p0, zero), _mm_unpacklo_epi8(m0, zero)));
                a1 = _mm_add_epi16(a1,
                                   _mm_sub_epi16(_mm_unpackhi_epi8(p0, zero), _mm_unpackhi_epi8(m0, zero)));
                a2 = _mm_add_epi16(a2,
                                   _mm_sub_epi16(_mm_unpacklo_epi8(p1, zero), _mm_unpacklo_epi8(m1, zero)));
                a3 = _mm_add_epi16(a3,
                                   _mm_sub_epi16(_mm_unpackhi_epi8(p1, zero), _mm_unpackhi_epi8(m1, zero)));
            }
            add_lanes(steps + j, a0);
            add_lanes(steps + j + 8, a1);
            add_lanes(steps + j + 16, a2);
            add_lanes(steps + j + 24, a3);
        }
    }
#endif
    add_steps_from(plus, minus, rows, j, count, steps);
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
    const int32_t columns = k.right - k.left + 1; // the kernel's columns
    const size_t ring_width = static_cast<size_t>(width + columns);
    // The ring keeps each source row's top bytes, and the running totals of its first columns + 1 of them
    // (entry i the sum of the first i), which give every kernel row's window sum at the area's first
    // column. From one column to the next a window gains the byte entering at its right and loses the one
    // leaving at its left, so a row of output costs one byte step per kernel row and pixel, and the
    // colour bits come from the output row itself.
    std::vector<std::unique_ptr<uint8_t[]>> ring;
    const size_t head_size = static_cast<size_t>(columns) + 1;
    auto heads = try_array<uint32_t>(static_cast<size_t>(n) * head_size);
    auto staging = try_array<uint32_t>(ring_width + 16);
    auto steps = try_array<int32_t>(static_cast<size_t>(width) + 16);
    auto windows = try_array<const uint8_t*>(2 * static_cast<size_t>(n));
    bool ok = heads && staging && steps && windows;
    try {
        ring.reserve(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    for (int32_t i = 0; ok && i < n; ++i) {
        ring.push_back(try_array<uint8_t>(ring_width + 16));
        ok = ring.back() != nullptr;
    }
    if (!ok) {
        report_error(message_out_of_memory);
        return false;
    }
    auto read_into_ring = [&](int32_t row, int32_t slot) {
        read_shadow_source_row(pic, row, area.left + k.left, static_cast<int32_t>(ring_width), staging.get());
        uint8_t* to = ring[static_cast<size_t>(slot)].get();
        top_bytes(staging.get(), ring_width, to);
        uint32_t* head = heads.get() + static_cast<size_t>(slot) * head_size;
        head[0] = 0;
        for (int32_t i = 0; i < columns; ++i)
            head[i + 1] = head[i] + to[i];
    };

    set_cursor_by_id(cursor_watch, false);
    Str255 title{};
    get_indexed_pstring(title, kMessageList, kProgressTitle);
    start_progress(title);

    for (int32_t i = 0; i < n; ++i)
        read_into_ring(area.top + k.first + i, i);
    const uint32_t half = static_cast<uint32_t>(k.area / 2);
    const exact_divider by_area(static_cast<uint32_t>(k.area));
    const uint8_t** plus = windows.get();
    const uint8_t** minus = windows.get() + n;
    int32_t o = 0;
    const int32_t height = area.bottom - area.top;
    for (int32_t y = area.top; y < area.bottom; ++y) {
        // Kernel row i covers bytes [s, s + w) of its source row at the first column; plus and minus are
        // the bytes entering and leaving its window on each step right.
        uint32_t total = 0;
        for (int32_t i = 0; i < n; ++i) {
            const int32_t slot = (o + i) % n;
            const int32_t s = k.rows[static_cast<size_t>(i)].start - k.left;
            const int32_t w = k.rows[static_cast<size_t>(i)].width;
            const uint32_t* head = heads.get() + static_cast<size_t>(slot) * head_size;
            total += head[s + w] - head[s];
            plus[i] = ring[static_cast<size_t>(slot)].get() + s + w;
            minus[i] = ring[static_cast<size_t>(slot)].get() + s;
        }
        std::fill(steps.get(), steps.get() + width, 0);
        add_window_steps(plus, minus, n, width, steps.get());
        // The row's own pixels (not yet written) give the colour bits.
        read_shadow_source_row(pic, y, area.left, width, out_row.get());
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t value = by_area.divide(total + half);
            out_row[static_cast<size_t>(x)] = (value << 24) | (out_row[static_cast<size_t>(x)] & 0x00FFFFFFu);
            total += static_cast<uint32_t>(steps[static_cast<size_t>(x)]);
        }
        db->pb_put(static_cast<short>(y), area.left, static_cast<short>(width), out_row.get());
        read_into_ring(y + last + 1, o);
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
