#include "Effects/aperture_filter.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "Base/current_document.h"
#include "Base/general_prefs.h"
#include "Base/user_abort.h"
#include "Color/hsl_colors.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/effect_preview.h"
#include "Controls/progress_display.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/picture.h"
#include "Pictures/row_writes.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/undo_apply.h"
#include "Selections/channel_entry.h"
#include "Selections/mask_channel.h"

namespace {

constexpr int16_t kSoftenTitle = 169, kSharpenTitle = 170, kHighpassTitle = 171;
constexpr int32_t kRowSlack = 64; // bytes past each row, as every row block has them
constexpr uint64_t kFixedReserve = 129024;

enum class focus_target { image, transparency, mask };

// The state of the run in progress.
uint32_t g_total = 1; // pixels in the aperture
bool g_sums_changed = false;
uint32_t g_cached = 0; // the last mean, packed as the cached step writes it
int32_t g_highlight_gain = 256, g_shadow_gain = 256;
bool g_keep_top = false; // Preserve Transparency: the weighted mean changes only the colour

const channel_entry* current_entry() {
    canvas* c = current_canvas;
    return c != nullptr ? static_cast<const channel_entry*>(c->current_channel) : nullptr;
}

focus_target target_of(const channel_entry* entry) {
    if (entry == nullptr) return focus_target::image;
    if (is_mask_channel_kind(entry->kind)) return focus_target::mask;
    return entry->kind == channel_transparency ? focus_target::transparency : focus_target::image;
}

uint32_t mean_of(uint64_t sum) {
    return uint32_t((sum + g_total / 2) / g_total);
}

uint32_t byte_at(uint32_t p, int shift) {
    return (p >> shift) & 0xFFu;
}

uint32_t with_byte(uint32_t p, int shift, uint32_t v) {
    return (p & ~(0xFFu << shift)) | (v << shift);
}

// ---- row sums ----

template <int Shift> void sum_byte(aperture_row* r) {
    uint32_t s = 0;
    for (int16_t i = 0; i < r->count; ++i)
        s += byte_at(r->current[i], Shift);
    r->sum1 = s;
}

void sum_colours(aperture_row* r) {
    uint32_t red = 0, green = 0, blue = 0;
    for (int16_t i = 0; i < r->count; ++i) {
        const uint32_t p = r->current[i];
        red += byte_at(p, 16);
        green += byte_at(p, 8);
        blue += byte_at(p, 0);
    }
    r->sum1 = red;
    r->sum2 = green;
    r->sum3 = blue;
}

// A pixel's weight, its coverage: 255 minus its top byte, or the top byte itself with direct coverage. Rows
// converted to hue, saturation and lightness keep the top byte in the low byte and weigh the lightness
// (byte 1) alone; the others weigh red, green and blue.
template <bool Direct, bool Lightness> uint32_t weight_of(uint32_t p) {
    const uint32_t top = Lightness ? p & 0xFFu : p >> 24;
    return Direct ? top : 255u - top;
}

template <bool Direct, bool Lightness> void add_weighted(aperture_row& r, uint32_t p, int sign) {
    const uint32_t k = weight_of<Direct, Lightness>(p) * uint32_t(sign);
    r.weight_sum += k;
    if constexpr (Lightness) {
        r.sum1 += k * byte_at(p, 8);
    } else {
        r.sum1 += k * byte_at(p, 16);
        r.sum2 += k * byte_at(p, 8);
        r.sum3 += k * byte_at(p, 0);
    }
}

template <bool Direct, bool Lightness = false> void sum_weights(aperture_row* r) {
    r->weight_sum = r->sum1 = r->sum2 = r->sum3 = 0;
    for (int16_t i = 0; i < r->count; ++i)
        add_weighted<Direct, Lightness>(*r, r->current[i], 1);
}

// ---- sliding one pixel on ----
// Unsigned sums: the leaving value is always part of the sum, so the modular difference is exact.

template <int Shift> bool slide_byte(aperture_row* rows, int16_t n) {
    bool changed = false;
    for (int16_t i = 0; i < n; ++i) {
        aperture_row& r = rows[i];
        const uint32_t leave = byte_at(r.current[0], Shift), enter = byte_at(r.current[r.count], Shift);
        if (leave != enter) {
            r.sum1 += enter - leave;
            changed = true;
        }
        ++r.current;
    }
    return changed;
}

template <bool Direct, bool Lightness = false> void slide_weights(aperture_row* rows, int16_t n) {
    for (int16_t i = 0; i < n; ++i) {
        aperture_row& r = rows[i];
        const uint32_t leave = r.current[0], enter = r.current[r.count];
        if (leave != enter) {
            add_weighted<Direct, Lightness>(r, enter, 1);
            add_weighted<Direct, Lightness>(r, leave, -1);
        }
        ++r.current;
    }
}

uint64_t total_sum1(const aperture_row* rows, int16_t n) {
    uint64_t s = 0;
    for (int16_t i = 0; i < n; ++i)
        s += rows[i].sum1;
    return s;
}

// ---- pixel steps ----

template <int Shift> void mean_cached(aperture_row* rows, int16_t n, uint32_t* out, uint32_t a) {
    if (g_sums_changed) g_cached = mean_of(total_sum1(rows, n));
    *out = with_byte(a, Shift, g_cached);
    g_sums_changed = slide_byte<Shift>(rows, n);
}

// The weights and weighted colours of the whole disc.
struct weighted_totals {
    uint64_t w = 0, red = 0, green = 0, blue = 0;
    weighted_totals(const aperture_row* rows, int16_t n) {
        for (int16_t i = 0; i < n; ++i) {
            w += rows[i].weight_sum;
            red += rows[i].sum1;
            green += rows[i].sum2;
            blue += rows[i].sum3;
        }
    }
    uint32_t colour() const {
        const auto part = [this](uint64_t s) { return uint32_t((s + w / 2) / w); };
        return part(red) << 16 | part(green) << 8 | part(blue);
    }
};

template <bool Direct> void weighted_mean(aperture_row* rows, int16_t n, uint32_t* out, uint32_t a) {
    const weighted_totals t(rows, n);
    uint32_t result = Direct ? 0u : 0xFF000000u;
    if (t.w != 0) {
        const uint32_t coverage = mean_of(t.w);
        result = (Direct ? coverage : 255u - coverage) << 24 | t.colour();
    }
    *out = g_keep_top ? (a & 0xFF000000u) | (result & 0x00FFFFFFu) : result;
    slide_weights<Direct>(rows, n);
}

// A layer's colours averaged by coverage, so that its clear (black) pixels lend a soft edge no darkness;
// the top byte stays, and a pixel with nothing covered round it stays as it is.
template <bool Direct> void covered_colour_mean(aperture_row* rows, int16_t n, uint32_t* out, uint32_t a) {
    const weighted_totals t(rows, n);
    *out = t.w == 0 ? a : (a & 0xFF000000u) | t.colour();
    slide_weights<Direct>(rows, n);
}

uint32_t highpassed(uint32_t a, int shift, int32_t mean) {
    const int32_t v = int32_t(byte_at(a, shift));
    return with_byte(a, shift, uint32_t(std::clamp(v - mean + 128, 0, 255)));
}

uint32_t sharpened(uint32_t a, int shift, int32_t mean) {
    const int32_t v = int32_t(byte_at(a, shift)), d = v - mean;
    const int32_t g = d > 0 ? g_highlight_gain : g_shadow_gain;
    // The shift rounds toward minus infinity: a difference of -1 at half gain still lowers the value.
    return with_byte(a, shift, uint32_t(std::clamp(v + ((d * g) >> 8), 0, 255)));
}

template <int Shift> void highpass_step(aperture_row* rows, int16_t n, uint32_t* out, uint32_t a) {
    *out = highpassed(a, Shift, int32_t(mean_of(total_sum1(rows, n))));
    (void)slide_byte<Shift>(rows, n);
}

template <int Shift> void sharpen_step(aperture_row* rows, int16_t n, uint32_t* out, uint32_t a) {
    *out = sharpened(a, Shift, int32_t(mean_of(total_sum1(rows, n))));
    (void)slide_byte<Shift>(rows, n);
}

// A layer's lightness (byte 1 of its converted pixels) averaged by coverage: its clear pixels lend an edge
// neither darkness nor a light halo. With nothing covered round it a pixel stays as it is.
template <bool Direct, uint32_t (*Combine)(uint32_t, int, int32_t)>
void covered_lightness_step(aperture_row* rows, int16_t n, uint32_t* out, uint32_t a) {
    uint64_t w = 0, s = 0;
    for (int16_t i = 0; i < n; ++i) {
        w += rows[i].weight_sum;
        s += rows[i].sum1;
    }
    *out = w == 0 ? a : Combine(a, 8, int32_t((s + w / 2) / w));
    slide_weights<Direct, true>(rows, n);
}

// ---- whole output rows ----

// Makes the output row's width pixels from the rows (centre: the row's source pixels), sliding every
// aperture row along.
using aperture_row_step = void (*)(aperture_row* rows, int16_t n, uint32_t* out, const uint32_t* centre,
                                   int32_t width);

template <aperture_pixel_step Step>
void each_pixel(aperture_row* rows, int16_t n, uint32_t* out, const uint32_t* centre, int32_t width) {
    for (int32_t x = 0; x < width; ++x)
        Step(rows, n, out + x, centre[x]);
}

// The step a caller of run_aperture_filter hands in, taken pixel by pixel.
aperture_pixel_step g_pixel_step = nullptr;
void through_pixel_step(aperture_row* rows, int16_t n, uint32_t* out, const uint32_t* centre, int32_t width) {
    for (int32_t x = 0; x < width; ++x)
        g_pixel_step(rows, n, out + x, centre[x]);
}

// (s + A/2) / A for the aperture's total A as a multiply and a shift. With m = ceil(2^40 / A) = (2^40 + e) /
// A, e < A, the product x m / 2^40 exceeds x / A by x e / (A 2^40), under 1 / A while x e < 2^40: so for
// every x below 2^24 (A is below 2^16) it rounds down to the quotient. A disc's sum of one byte stays below
// 2^23.
struct mean_divider {
    uint64_t m;
    uint32_t half;
    explicit mean_divider(uint32_t total) : m(((uint64_t(1) << 40) + total - 1) / total), half(total / 2) {}
    uint32_t operator()(uint32_t sum) const { return uint32_t((uint64_t(sum + half) * m) >> 40); }
};

// The colour mean of the canvas, the hot case: the disc's three sums move on by what enters each row on
// the right and leaves it on the left. Per-row sums are not kept: only their total matters, so the
// entering and leaving pixels of all rows are added up together, with SSE2 four output columns at a time
// in 16-bit lanes (201 rows of 255 stay below 65536), then applied column by column. The result equals
// the mean worked out afresh at every pixel.
void colour_mean_row(aperture_row* rows, int16_t n, uint32_t* out, const uint32_t* centre, int32_t width) {
    const uint32_t* leave[kMostApertureRows];
    const uint32_t* enter[kMostApertureRows];
    uint32_t red = 0, green = 0, blue = 0;
    for (int16_t i = 0; i < n; ++i) {
        red += rows[i].sum1;
        green += rows[i].sum2;
        blue += rows[i].sum3;
        leave[i] = rows[i].current;
        enter[i] = rows[i].current + rows[i].count;
    }
    const mean_divider mean(g_total);
    const auto put = [&](int32_t x) {
        out[x] = (centre[x] & 0xFF000000u) | mean(red) << 16 | mean(green) << 8 | mean(blue);
    };
    int32_t x = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    auto load = [](const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    alignas(16) int32_t delta[16];
    for (; x + 4 <= width; x += 4) {
        __m128i in_low = zero, in_high = zero, out_low = zero, out_high = zero;
        for (int16_t i = 0; i < n; ++i) {
            const __m128i e = load(enter[i] + x), l = load(leave[i] + x);
            in_low = _mm_add_epi16(in_low, _mm_unpacklo_epi8(e, zero));
            in_high = _mm_add_epi16(in_high, _mm_unpackhi_epi8(e, zero));
            out_low = _mm_add_epi16(out_low, _mm_unpacklo_epi8(l, zero));
            out_high = _mm_add_epi16(out_high, _mm_unpackhi_epi8(l, zero));
        }
        const auto store = [&](int k, __m128i a, __m128i b) {
            _mm_store_si128(reinterpret_cast<__m128i*>(delta + 4 * k), _mm_sub_epi32(a, b));
        };
        store(0, _mm_unpacklo_epi16(in_low, zero), _mm_unpacklo_epi16(out_low, zero));
        store(1, _mm_unpackhi_epi16(in_low, zero), _mm_unpackhi_epi16(out_low, zero));
        store(2, _mm_unpacklo_epi16(in_high, zero), _mm_unpacklo_epi16(out_high, zero));
        store(3, _mm_unpackhi_epi16(in_high, zero), _mm_unpackhi_epi16(out_high, zero));
        for (int k = 0; k < 4; ++k) {
            put(x + k);
            // Lanes blue, green, red, top of column x + k.
            blue += uint32_t(delta[4 * k]);
            green += uint32_t(delta[4 * k + 1]);
            red += uint32_t(delta[4 * k + 2]);
        }
    }
#endif
    for (; x < width; ++x) {
        put(x);
        for (int16_t i = 0; i < n; ++i) {
            const uint32_t e = enter[i][x], l = leave[i][x];
            red += byte_at(e, 16) - byte_at(l, 16);
            green += byte_at(e, 8) - byte_at(l, 8);
            blue += byte_at(e, 0) - byte_at(l, 0);
        }
    }
    for (int16_t i = 0; i < n; ++i)
        rows[i].current += width;
}

// ---- converters ----

// Hue, saturation and lightness (lightness in byte 1) with the top byte kept in the low byte.
void row_to_hsl(uint32_t* row, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        row[i] = rgb_to_hsl(row[i]);
}

void row_from_hsl(uint32_t* row, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        row[i] = hsl_to_rgb(row[i]);
}

// ---- masks in canvas coordinates ----

uint32_t mask_outside_value(const channel_entry* entry) {
    return entry->kind == channel_layer_mask ? entry->mask->fill : 0u;
}

// Values of columns first..first+count of a row inside the document: the mask's own where it has them.
void read_mask_span(const channel_entry* entry, int32_t row, int32_t first, int32_t count, uint32_t* buffer,
                    bool invert) {
    mask_channel* mask = entry->mask;
    const uint32_t outside = (mask_outside_value(entry) ^ (invert ? 0xFFu : 0u)) & 0xFFu;
    for (int32_t i = 0; i < count; ++i)
        buffer[i] = (buffer[i] & 0xFFFFFF00u) | outside;
    IPictureDatabase* db = slot_database(mask->plane);
    Rect mb{};
    get_mask_bounds(mask, &mb);
    if (db == nullptr || row < mb.top || row >= mb.bottom) return;
    const int32_t from = std::max<int32_t>(first, mb.left), to = std::min<int32_t>(first + count, mb.right);
    if (to <= from) return;
    db->pb_get_mask(int16_t(row - mb.top), int16_t(from - mb.left), int16_t(to - from),
                    buffer + (from - first), 0, invert);
}

// ---- the run's blocks ----

// Every block of a run, freed on every way out.
struct run_blocks {
    aperture_row* rows = nullptr;
    uint32_t* out = nullptr;
    uint32_t* old = nullptr;
    uint32_t* ring[kMostApertureRows] = {};
    ~run_blocks() {
        free_ptr(reinterpret_cast<Ptr>(rows));
        free_ptr(reinterpret_cast<Ptr>(out));
        free_ptr(reinterpret_cast<Ptr>(old));
        for (uint32_t* r : ring)
            free_ptr(reinterpret_cast<Ptr>(r));
    }
};

uint32_t* alloc_row(int32_t pixels) {
    return reinterpret_cast<uint32_t*>(alloc_ptr(pixels * 4 + kRowSlack));
}

float usable_radius(float radius) {
    return radius >= 0.0f ? std::min(radius, kMostApertureRadius) : 0.0f; // not a number counts as 0
}

// count pixels of the row from first, rows and columns beyond the edges (inside the picture) repeating
// the nearest pixel within them.
void fetch_row_within(picture* pic, const Rect& edges, int32_t row, int32_t first, int32_t count,
                      uint32_t* buffer) {
    if (count <= 0) return;
    IPictureDatabase* db = slot_database(pic->image_plane);
    if (db == nullptr || edges.bottom <= edges.top || edges.right <= edges.left) {
        std::fill(buffer, buffer + count, 0u);
        return;
    }
    row = std::clamp<int32_t>(row, edges.top, edges.bottom - 1);
    const int32_t from = std::clamp<int32_t>(first, edges.left, edges.right),
                  to = std::clamp<int32_t>(first + count, edges.left, edges.right);
    if (to <= from) {
        uint32_t edge = 0;
        db->pb_get(int16_t(row), int16_t(first >= edges.right ? edges.right - 1 : edges.left), 1, &edge);
        std::fill(buffer, buffer + count, edge);
        return;
    }
    db->pb_get(int16_t(row), int16_t(from), int16_t(to - from), buffer + (from - first));
    std::fill(buffer, buffer + (from - first), buffer[from - first]);
    std::fill(buffer + (to - first), buffer + count, buffer[to - first - 1]);
}

// The pixels of a row outside the edges stay as they are: what was computed there came from repeated edge
// pixels, the picture's own (transparent) pixels there are kept. old: room for count pixels.
void keep_beyond_edges(picture* pic, const Rect& edges, int32_t row, int32_t first, int32_t count,
                       uint32_t* out, uint32_t* old) {
    const bool row_inside = row >= edges.top && row < edges.bottom;
    if (row_inside && first >= edges.left && first + count <= edges.right) return;
    fetch_picture_row_clamped(pic, row, first, count, old);
    for (int32_t i = 0; i < count; ++i)
        if (!row_inside || first + i < edges.left || first + i >= edges.right) out[i] = old[i];
}

} // namespace

void grey_from_low_byte(uint32_t* row, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        row[i] = (row[i] & 0xFFu) * 0x010101u;
}

void grey_from_top_byte(uint32_t* row, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        row[i] = (row[i] >> 24) * 0x010101u;
}

void store_mask_row_clipped(const channel_entry* entry, int32_t row, int32_t first, int32_t count,
                            const uint32_t* buffer) {
    mask_channel* mask = entry->mask;
    IPictureDatabase* db = slot_database(mask->plane);
    Rect mb{};
    get_mask_bounds(mask, &mb);
    canvas* c = current_canvas;
    if (db == nullptr || c == nullptr || row < mb.top || row >= mb.bottom || row < 0 || row >= c->height)
        return;
    const int32_t from = std::max({first, int32_t(mb.left), int32_t(0)});
    const int32_t to = std::min({first + count, int32_t(mb.right), int32_t(c->width)});
    if (to <= from) return;
    db->pb_put_mask(int16_t(row - mb.top), int16_t(from - mb.left), int16_t(to - from),
                    buffer + (from - first), 0, false);
}

aperture_shape aperture_shape_of(float radius, aperture_row* rows) {
    aperture_shape s;
    const double r = usable_radius(radius);
    const auto whole = int16_t(std::floor(r));
    for (int32_t y = -whole; y <= whole; ++y) {
        const double h2 = r * r - double(y) * double(y);
        if (h2 < 0) continue;
        const double h = std::sqrt(h2);
        const auto x0 = int16_t(std::floor(-h)), x1 = int16_t(std::floor(h));
        if (rows != nullptr) {
            rows[s.rows].x_offset = x0;
            rows[s.rows].count = int16_t(x1 - x0 + 1);
        }
        if (s.rows == 0) {
            s.top = int16_t(y);
            s.x_min = x0;
            s.x_max = x1;
        }
        s.bottom = int16_t(y);
        s.x_min = std::min(s.x_min, x0);
        s.x_max = std::max(s.x_max, x1);
        s.total += x1 - x0 + 1;
        ++s.rows;
    }
    return s;
}

void fetch_picture_row_clamped(picture* pic, int32_t row, int32_t first, int32_t count, uint32_t* buffer) {
    if (pic != nullptr) fetch_row_within(pic, Rect{0, 0, pic->height, pic->width}, row, first, count, buffer);
}

void fetch_mask_row_clamped(const channel_entry* entry, int32_t row, int32_t first, int32_t count,
                            uint32_t* buffer, bool invert) {
    canvas* c = current_canvas;
    if (entry == nullptr || entry->mask == nullptr || c == nullptr || count <= 0 || c->height <= 0 ||
        c->width <= 0)
        return;
    row = std::clamp<int32_t>(row, 0, c->height - 1);
    int32_t from = std::clamp<int32_t>(first, 0, c->width),
            to = std::clamp<int32_t>(first + count, 0, c->width);
    if (to <= from) {
        // The whole run lies beside the document: every column takes the nearest edge's value.
        uint32_t edge = 0;
        read_mask_span(entry, row, first >= c->width ? c->width - 1 : 0, 1, &edge, invert);
        for (int32_t i = 0; i < count; ++i)
            buffer[i] = (buffer[i] & 0xFFFFFF00u) | (edge & 0xFFu);
        return;
    }
    read_mask_span(entry, row, from, to - from, buffer + (from - first), invert);
    const uint32_t left = buffer[from - first] & 0xFFu, right = buffer[to - first - 1] & 0xFFu;
    for (int32_t i = 0; i < from - first; ++i)
        buffer[i] = (buffer[i] & 0xFFFFFF00u) | left;
    for (int32_t i = to - first; i < count; ++i)
        buffer[i] = (buffer[i] & 0xFFFFFF00u) | right;
}

namespace {

bool run_aperture_rows(picture* pic, Rect area, float radius, uint8_t restricted, uint8_t weighted,
                       uint8_t preview, int16_t progress_title, aperture_row_sum row_sum,
                       aperture_row_step step, aperture_row_converter input, aperture_row_converter output,
                       aperture_row_converter display) {
    if (pic == nullptr || row_sum == nullptr || step == nullptr) return false;
    canvas* c = current_canvas;
    const channel_entry* entry = current_entry();
    const focus_target target = target_of(entry);
    if (target == focus_target::mask && (entry->mask == nullptr || c == nullptr)) return false;
    IPictureDatabase* db = slot_database(pic->image_plane);
    if (db == nullptr) return false;
    // Colours alone are averaged from the picture's colour, never from a layer's transparent margin (which
    // they leave as it is); a mask, the transparency and coverage-weighted colours read the whole picture.
    const Rect edges = target == focus_target::image && weighted == 0 ? colour_edges_of(pic)
                                                                      : Rect{0, 0, pic->height, pic->width};
    const bool narrowed =
        edges.top > 0 || edges.left > 0 || edges.bottom < pic->height || edges.right < pic->width;
    area.top = std::max<int16_t>(area.top, 0);
    area.left = std::max<int16_t>(area.left, 0);
    area.bottom = std::min(area.bottom, pic->height);
    area.right = std::min(area.right, pic->width);
    const int32_t width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return true;
    radius = usable_radius(radius);
    const int32_t m = 2 * int32_t(std::floor(radius)) + 1;

    // Reserved in the tile library before the large blocks are asked for.
    const uint64_t reserve =
        4ull * uint64_t(m) * uint64_t(m) + 8ull * uint64_t(width) + 28ull * uint64_t(m) + kFixedReserve;
    if (!RIP_instance().GetTileManager().memory_prep(reserve)) {
        report_error(message_out_of_memory);
        return false;
    }
    run_blocks blocks;
    blocks.rows = reinterpret_cast<aperture_row*>(alloc_ptr(int32_t(m * sizeof(aperture_row))));
    blocks.out = alloc_row(width);
    blocks.old = alloc_row(width);
    if (blocks.rows == nullptr || blocks.out == nullptr || blocks.old == nullptr) {
        report_error(message_out_of_memory);
        return false;
    }
    for (int32_t i = 0; i < m; ++i)
        new (&blocks.rows[i]) aperture_row{};
    const aperture_shape shape = aperture_shape_of(radius, blocks.rows);
    const int16_t n = shape.rows;
    const int32_t ring_width = width + shape.x_max - shape.x_min + 1;
    for (int16_t k = 0; k < n; ++k)
        if ((blocks.ring[k] = alloc_row(ring_width)) == nullptr) {
            report_error(message_out_of_memory);
            return false;
        }

    g_total = uint32_t(std::max<int32_t>(shape.total, 1));
    g_keep_top = general_prefs.u8(prefs_offset::preserve_transparency) != 0;
    const bool mask = target == focus_target::mask;
    // A mask is read and written in canvas coordinates, a layer's pixels in its own.
    const int32_t dv = pic == c ? 0 : pic->origin_v, dh = pic == c ? 0 : pic->origin_h;
    const int32_t ring_left = area.left + shape.x_min;
    const auto read_ring_row = [&](uint32_t* row, int32_t y) {
        if (mask) {
            if (restricted)
                fetch_picture_row_clamped(pic, y, ring_left, ring_width, row);
            else
                std::fill(row, row + ring_width, 0u);
            fetch_mask_row_clamped(entry, y + dv, ring_left + dh, ring_width, row, false);
        } else {
            fetch_row_within(pic, edges, y, ring_left, ring_width, row);
        }
        if (input != nullptr) input(row, ring_width);
    };

    set_cursor_by_id(cursor_watch, false);
    std::optional<scoped_progress> progress;
    uint32_t* out = nullptr;
    if (preview) {
        out = update_effect_preview();
        if (out == nullptr) return false;
    } else {
        progress.emplace(progress_title);
    }
    // A stop or a shortage part-way: the rows written go back with the open step.
    const auto stop_run = [&](bool short_of_memory) {
        progress.reset();
        if (short_of_memory) report_error(message_out_of_memory);
        if (!preview) (void)perform_undo(true);
        set_user_abort_latched(false);
        return false;
    };

    for (int16_t k = 0; k < n; ++k)
        read_ring_row(blocks.ring[k], area.top + shape.top + k);
    int32_t start = 0;
    for (int32_t y = area.top; y < area.bottom; ++y) {
        if (!preview) out = blocks.out;
        for (int16_t i = 0; i < n; ++i) {
            aperture_row& r = blocks.rows[i];
            r.current = blocks.ring[(start + i) % n] + (r.x_offset - shape.x_min);
            row_sum(&r);
        }
        g_sums_changed = true;
        const uint32_t* centre = blocks.ring[(start - shape.top) % n] - shape.x_min;
        step(blocks.rows, n, out, centre, width);
        if (output != nullptr) output(out, width);
        if (narrowed) keep_beyond_edges(pic, edges, y, area.left, width, out, blocks.old);
        if (restricted) {
            // The old pixels as they were read, before any conversion; row y is not written yet.
            const uint32_t* old = centre;
            if (input != nullptr || narrowed) {
                fetch_picture_row_clamped(pic, y, area.left, width, blocks.old);
                old = blocks.old;
            }
            if (!mask_row_by_selection(pic, int16_t(y), area.left, int16_t(width), out, old,
                                       weighted != 0 || target == focus_target::transparency))
                return stop_run(true);
        }
        if (preview) {
            if (display != nullptr) display(out, width);
            out += finish_preview_row(out, int16_t(width));
        } else if (mask) {
            store_mask_row_clipped(entry, y + dv, area.left + dh, width, out);
        } else {
            db->pb_put(int16_t(y), area.left, int16_t(width), out);
        }
        read_ring_row(blocks.ring[start], y + shape.bottom + 1);
        start = (start + 1) % n;
        if (!preview &&
            set_progress(uint16_t(std::min<int64_t>((int64_t(y - area.top) * 65536) / height, 0xFFFF)), true))
            return stop_run(false);
    }
    if (preview) composite_effect_preview(out, int16_t(height));
    return true;
}

// Only layers hold coverage in their top byte; the canvas's is its selection.
bool is_layer(const picture* pic) {
    return pic != current_canvas && pic->is_canvas == 0;
}

} // namespace

bool run_aperture_filter(picture* pic, Rect area, float radius, uint8_t restricted, uint8_t weighted,
                         uint8_t preview, int16_t progress_title, aperture_row_sum row_sum,
                         aperture_pixel_step step, aperture_row_converter input,
                         aperture_row_converter output, aperture_row_converter display) {
    if (step == nullptr) return false;
    g_pixel_step = step;
    return run_aperture_rows(pic, area, radius, restricted, weighted, preview, progress_title, row_sum,
                             through_pixel_step, input, output, display);
}

bool apply_focus_filter(int16_t mode, picture* pic, Rect area, float radius, float second, float third,
                        uint8_t restricted, uint8_t preview) {
    if (pic == nullptr || mode < aperture_soften || mode > aperture_sharpen) return false;
    const auto gain = [](float g) { return int32_t(std::clamp(g >= 0.0f ? g : 0.0f, 0.0f, 1.0f) * 256.0f); };
    if (mode == aperture_sharpen) {
        g_highlight_gain = gain(second);
        g_shadow_gain = gain(third);
    }
    const int16_t title = mode == aperture_soften     ? kSoftenTitle
                          : mode == aperture_highpass ? kHighpassTitle
                                                      : kSharpenTitle;
    const focus_target target = target_of(current_entry());
    const auto run = [&](aperture_row_sum sum, aperture_row_step step, aperture_row_converter input,
                         aperture_row_converter output, aperture_row_converter display, bool weighted) {
        return run_aperture_rows(pic, area, radius, restricted, weighted ? 1 : 0, preview, title, sum, step,
                                 input, output, display);
    };
    static constexpr aperture_row_step kLowSteps[] = {
        each_pixel<mean_cached<0>>, each_pixel<highpass_step<0>>, each_pixel<sharpen_step<0>>};
    static constexpr aperture_row_step kTopSteps[] = {
        each_pixel<mean_cached<24>>, each_pixel<highpass_step<24>>, each_pixel<sharpen_step<24>>};
    switch (target) {
    case focus_target::mask:
        return run(sum_byte<0>, kLowSteps[mode], nullptr, nullptr, grey_from_low_byte, false);
    case focus_target::transparency:
        return run(sum_byte<24>, kTopSteps[mode], nullptr, nullptr, grey_from_top_byte, false);
    case focus_target::image:
        break;
    }
    // A layer's colours are averaged by its coverage (255 minus the top byte, or the top byte itself with
    // direct coverage); the canvas's plainly.
    const bool layer = is_layer(pic), direct = pic->preserve_transparency != 0;
    if (mode != aperture_soften) {
        static constexpr aperture_row_step kLightness[] = {each_pixel<highpass_step<8>>,
                                                           each_pixel<sharpen_step<8>>};
        static constexpr aperture_row_step kCovered[2][2] = {
            {each_pixel<covered_lightness_step<false, highpassed>>,
             each_pixel<covered_lightness_step<false, sharpened>>},
            {each_pixel<covered_lightness_step<true, highpassed>>,
             each_pixel<covered_lightness_step<true, sharpened>>}};
        const int k = mode == aperture_highpass ? 0 : 1;
        if (!layer) return run(sum_byte<8>, kLightness[k], row_to_hsl, row_from_hsl, nullptr, false);
        return run(direct ? sum_weights<true, true> : sum_weights<false, true>, kCovered[direct][k],
                   row_to_hsl, row_from_hsl, nullptr, false);
    }
    // A layer made with margins that keeps its coverage softens it with its colours.
    if (layer && pic->tile_aligned && pic->pick_up_color) {
        if (direct)
            return run(sum_weights<true>, each_pixel<weighted_mean<true>>, nullptr, nullptr, nullptr, true);
        return run(sum_weights<false>, each_pixel<weighted_mean<false>>, nullptr, nullptr, nullptr, true);
    }
    if (layer) {
        if (direct)
            return run(sum_weights<true>, each_pixel<covered_colour_mean<true>>, nullptr, nullptr, nullptr,
                       false);
        return run(sum_weights<false>, each_pixel<covered_colour_mean<false>>, nullptr, nullptr, nullptr,
                   false);
    }
    return run(sum_colours, colour_mean_row, nullptr, nullptr, nullptr, false);
}
