// The [1 2 1] passes of the smoothing pass context, their line access and the progress relay.
// Entries: 32-bit top byte, red, green, blue; a mask entry's value is its lowest byte. Coverage is 255
// minus the top byte.
#include "PixelPasses/smoothing_pass_context.h"

#include <algorithm>
#include <cmath>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_pictures.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_rect_ops.h"

pass_progress_proc smoothing_progress_callback = nullptr;
float smoothing_progress_scale = 0.0f;
float smoothing_progress_base = 0.0f;

int32_t scaled_pass_progress(float fraction) {
    if (smoothing_progress_callback == nullptr) return 0;
    return smoothing_progress_callback(smoothing_progress_scale * fraction + smoothing_progress_base);
}

namespace {

// One plane's runs, as pixels or as the mask byte (index 0, not inverted) of each entry.
struct plane_lines {
    IPictureDatabase* db;
    bool mask;

    void get_row(int v, int h, int n, uint32_t* b) const {
        if (mask)
            db->pb_get_mask(short(v), short(h), short(n), b, 0, false);
        else
            db->pb_get(short(v), short(h), short(n), b);
    }
    void get_column(int v, int h, int n, uint32_t* b) const {
        if (mask)
            db->pb_get_mask_column(short(v), short(h), short(n), b, 0);
        else
            db->pb_get_column(short(v), short(h), short(n), b);
    }
    void put_row(int v, int h, int n, const uint32_t* b) const {
        if (mask)
            db->pb_put_mask(short(v), short(h), short(n), b, 0, false);
        else
            db->pb_put(short(v), short(h), short(n), b);
    }
    void put_column(int v, int h, int n, const uint32_t* b) const {
        if (mask)
            db->pb_put_mask_column(short(v), short(h), short(n), b, 0);
        else
            db->pb_put_column(short(v), short(h), short(n), b);
    }
};

int wrapped(int i, int size) {
    const int r = i % size;
    return r < 0 ? r + size : r;
}

// An index brought into lo .. hi - 1: tiled with wrap-around, else the nearest edge.
int into_range(int i, int lo, int hi, bool wrap) {
    if (i >= lo && i < hi) return i;
    return wrap ? lo + wrapped(i - lo, hi - lo) : std::clamp(i, lo, hi - 1);
}

// count entries of the line at cross index `cross` from position `start`, the line's entries lying in
// lo .. hi - 1 and the lines in cross_lo .. cross_hi - 1 (the picture, or the part of it whose edges a
// colour blur repeats). read(cross, position, n, out) reads n entries inside the line.
template <class Read>
void fetch_line(int cross, int cross_lo, int cross_hi, int start, int count, int lo, int hi, bool wrap,
                uint32_t* out, Read read) {
    if (count <= 0 || hi <= lo || cross_hi <= cross_lo) return;
    cross = into_range(cross, cross_lo, cross_hi, wrap);
    const int end = start + count;
    const int in_first = std::max(start, lo), in_end = std::min(end, hi);
    if (in_first < in_end) read(cross, in_first, in_end - in_first, out + (in_first - start));
    // The parts beyond either end: tiled runs read in as few calls as the tiling allows, or one edge entry
    // repeated.
    auto outside = [&](int from, int to, int edge) {
        if (from >= to) return;
        if (wrap) {
            for (int p = from; p < to;) {
                const int at = into_range(p, lo, hi, true);
                const int n = std::min(to - p, hi - at);
                read(cross, at, n, out + (p - start));
                p += n;
            }
            return;
        }
        uint32_t value;
        if (in_first < in_end)
            value = out[(edge == lo ? in_first : in_end - 1) - start];
        else
            read(cross, edge, 1, &value);
        std::fill(out + (from - start), out + (to - start), value);
    };
    outside(start, std::min(end, lo), lo);
    outside(std::max(start, hi), end, hi - 1);
}

template <class Write>
void store_line(int cross, int cross_size, int start, int count, int length, const uint32_t* in,
                Write write) {
    if (cross < 0 || cross >= cross_size) return;
    const int first = std::max(start, 0), end = std::min(start + count, length);
    if (first >= end) return;
    write(cross, first, end - first, in + (first - start));
}

Rect whole_of(const picture* p) {
    return Rect{0, 0, p->height, p->width};
}

// A row from inside the edges (a rectangle of the picture), repeating or tiling what lies beyond them.
void fetch_row_in(const picture* p, const Rect& edges, const plane_lines& lines, int row, int first,
                  int count, uint32_t* out) {
    fetch_line(row, edges.top, edges.bottom, first, count, edges.left, edges.right, p->wrap_on != 0, out,
               [&](int v, int h, int n, uint32_t* b) { lines.get_row(v, h, n, b); });
}
void fetch_row(const picture* p, const plane_lines& lines, int row, int first, int count, uint32_t* out) {
    fetch_row_in(p, whole_of(p), lines, row, first, count, out);
}
void fetch_column(const picture* p, const plane_lines& lines, int first, int column, int count,
                  uint32_t* out) {
    fetch_line(column, 0, p->width, first, count, 0, p->height, p->wrap_on != 0, out,
               [&](int h, int v, int n, uint32_t* b) { lines.get_column(v, h, n, b); });
}
void store_row(const picture* p, const plane_lines& lines, int row, int first, int count,
               const uint32_t* in) {
    store_line(row, p->height, first, count, p->width, in,
               [&](int v, int h, int n, const uint32_t* b) { lines.put_row(v, h, n, b); });
}
void store_column(const picture* p, const plane_lines& lines, int first, int column, int count,
                  const uint32_t* in) {
    store_line(column, p->width, first, count, p->height, in,
               [&](int h, int v, int n, const uint32_t* b) { lines.put_column(v, h, n, b); });
}

// A row run stored with every column beyond the picture at its tiled place.
void store_row_tiled(const picture* p, const plane_lines& lines, int row, int first, int count,
                     const uint32_t* in) {
    if (row < 0 || row >= p->height) return;
    for (int x = first; x < first + count;) {
        const int at = wrapped(x, p->width), n = std::min(first + count - x, p->width - at);
        lines.put_row(row, at, n, in + (x - first));
        x += n;
    }
}

// The public line calls own their plane reference.
struct dropped_on_return {
    picture_database& slot;
    ~dropped_on_return() { release_database_ref(slot); }
};

template <class Op> void with_plane(picture* p, picture_database& plane, bool mask, Op op) {
    dropped_on_return drop{plane};
    IPictureDatabase* db = slot_database(plane);
    if (p == nullptr || db == nullptr || p->height < 1 || p->width < 1) return;
    op(plane_lines{db, mask});
}

// (a + 2c + b + 2) >> 2 on each byte, two bytes at a time in 16-bit lanes.
inline uint32_t tap121(uint32_t a, uint32_t c, uint32_t b) {
    constexpr uint32_t m = 0x00FF00FFu, round = 0x00020002u;
    const uint32_t lo = (((a & m) + 2 * (c & m) + (b & m) + round) >> 2) & m;
    const uint32_t hi = ((((a >> 8) & m) + 2 * ((c >> 8) & m) + ((b >> 8) & m) + round) >> 2) & m;
    return lo | hi << 8;
}

// tap121 over n entries, out[i] from a[i], c[i], b[i]; the bytes outside `filtered` keep c's. The hot loop of
// the pixel family. With SSE2 four entries at a time: (a + 2c + b + 2) >> 2 is the rounded average of c with
// the floor average of a and b, lane by lane exactly; the rest (and builds without SSE2) take tap121.
void tap121_entries(const uint32_t* a, const uint32_t* c, const uint32_t* b, int n, uint32_t* out,
                    uint32_t filtered) {
    int i = 0;
#ifdef __SSE2__
    const __m128i keep = _mm_set1_epi32(int32_t(filtered)), one = _mm_set1_epi8(1);
    auto load = [](const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    for (; i + 4 <= n; i += 4) {
        const __m128i x = load(a + i), y = load(c + i), z = load(b + i);
        const __m128i outer = _mm_sub_epi8(_mm_avg_epu8(x, z), _mm_and_si128(_mm_xor_si128(x, z), one));
        const __m128i r = _mm_avg_epu8(outer, y);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_or_si128(_mm_and_si128(r, keep), _mm_andnot_si128(keep, y)));
    }
#endif
    for (; i < n; ++i)
        out[i] = (tap121(a[i], c[i], b[i]) & filtered) | (c[i] & ~filtered);
}

inline uint32_t tap121_byte(uint32_t a, uint32_t c, uint32_t b, int shift) {
    return ((((a >> shift) & 0xFFu) + 2 * ((c >> shift) & 0xFFu) + ((b >> shift) & 0xFFu) + 2) >> 2) & 0xFFu;
}

// The coverage-weighted tap. An absent neighbour is 0xFF000000: it weighs nothing and counts as top 255.
inline uint32_t coverage_tap(uint32_t l, uint32_t c, uint32_t r) {
    const uint32_t tl = l >> 24, tm = c >> 24, tr = r >> 24;
    const uint32_t wl = 255 - tl, wm = 2 * (255 - tm), wr = 255 - tr;
    const uint32_t weight = wl + wm + wr;
    if (weight == 1020) return tap121(l, c, r) & 0x00FFFFFFu;
    if (weight == 0) return 0xFF000000u;
    uint32_t out = ((tl + 2 * tm + tr + 2) >> 2) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t sum =
            ((l >> shift) & 0xFFu) * wl + ((c >> shift) & 0xFFu) * wm + ((r >> shift) & 0xFFu) * wr;
        out |= ((sum + (weight >> 1)) / weight) << shift;
    }
    return out;
}
constexpr uint32_t kAbsent = 0xFF000000u;

enum class pass_family { pixels, top_byte, coverage, mask };

// Filters n entries of a line into out; the pixel family's line carries s entries of margin on each side
// and yields the n - 2s entries between them, the others yield all n with the line's ends standing in
// for missing neighbours (coverage: absent ones).
template <pass_family F> void filter_line(const uint32_t* e, int n, int s, uint32_t* out, bool blur_top) {
    if constexpr (F == pass_family::pixels) {
        tap121_entries(e, e + s, e + 2 * s, n - 2 * s, out, blur_top ? 0xFFFFFFFFu : 0x00FFFFFFu);
    } else if constexpr (F == pass_family::coverage) {
        for (int i = 0; i < n; ++i)
            out[i] = coverage_tap(i - s >= 0 ? e[i - s] : kAbsent, e[i], i + s < n ? e[i + s] : kAbsent);
    } else {
        const uint32_t first = e[0], last = e[n - 1];
        for (int i = 0; i < n; ++i) {
            const uint32_t l = i - s >= 0 ? e[i - s] : first, r = i + s < n ? e[i + s] : last;
            if constexpr (F == pass_family::top_byte)
                out[i] = (e[i] & 0x00FFFFFFu) | tap121_byte(l, e[i], r, 24) << 24;
            else
                out[i] = tap121_byte(l, e[i], r, 0);
        }
    }
}

// The column half one row at a time: out[i] from the entries above (a), at (c) and below (b).
template <pass_family F>
void filter_rows(const uint32_t* a, const uint32_t* c, const uint32_t* b, int n, uint32_t* out,
                 bool blur_top) {
    if constexpr (F == pass_family::pixels) {
        tap121_entries(a, c, b, n, out, blur_top ? 0xFFFFFFFFu : 0x00FFFFFFu);
        return;
    }
    for (int i = 0; i < n; ++i) {
        if constexpr (F == pass_family::top_byte)
            out[i] = (c[i] & 0x00FFFFFFu) | tap121_byte(a[i], c[i], b[i], 24) << 24;
        else if constexpr (F == pass_family::mask)
            out[i] = tap121_byte(a[i], c[i], b[i], 0);
        else
            out[i] = coverage_tap(a[i], c[i], b[i]);
    }
}

// o + ((u (f - o) + 32768) >> 16) on one byte, held to 0 .. 255 for a weight above 1.
inline uint32_t mix_byte(uint32_t o, uint32_t f, int64_t u, int shift) {
    const int64_t a = (o >> shift) & 0xFFu, b = (f >> shift) & 0xFFu;
    const int64_t v = a + ((u * (b - a) + 32768) >> 16);
    return uint32_t(std::clamp<int64_t>(v, 0, 255)) << shift;
}

// Mixes the filtered row f into the untouched row o (written into f).
template <pass_family F> void blend_line(const uint32_t* o, uint32_t* f, int n, int64_t u, bool blur_top) {
    for (int i = 0; i < n; ++i) {
        const uint32_t a = o[i], b = f[i];
        if constexpr (F == pass_family::pixels) {
            f[i] = mix_byte(a, b, u, 0) | mix_byte(a, b, u, 8) | mix_byte(a, b, u, 16) |
                   (blur_top ? mix_byte(a, b, u, 24) : a & 0xFF000000u);
        } else if constexpr (F == pass_family::top_byte) {
            f[i] = (a & 0x00FFFFFFu) | mix_byte(a, b, u, 24);
        } else if constexpr (F == pass_family::mask) {
            f[i] = mix_byte(a, b, u, 0);
        } else {
            const uint32_t to = a >> 24, tf = b >> 24;
            const uint32_t t = mix_byte(a, b, u, 24) >> 24;
            uint32_t colour;
            if (t == 255)
                colour = 0;
            else if (to == 255)
                colour = b & 0x00FFFFFFu;
            else if (tf == 255)
                colour = a & 0x00FFFFFFu;
            else
                colour = mix_byte(a, b, u, 0) | mix_byte(a, b, u, 8) | mix_byte(a, b, u, 16);
            f[i] = t << 24 | colour;
        }
    }
}

// One pass: down the columns from the image plane into the scratch plane, then along the rows back.
template <pass_family F, bool Blend>
void run_pass(smoothing_pass_context* c, int32_t spacing, float amount, pass_progress_proc progress,
              bool blur_top) {
    picture* p = c->picture;
    IPictureDatabase* image = slot_database(c->image_plane);
    IPictureDatabase* scratch = slot_database(c->scratch_plane);
    if (spacing < 1 || p == nullptr || image == nullptr || scratch == nullptr) return;
    if (Blend && !std::isfinite(amount)) return;
    if (p->height < 1 || p->width < 1) return;
    // A blur of colours alone takes none from a layer's transparent margin and leaves it as it is: it
    // repeats the layer's edge pixels beyond its bounds and works inside them.
    const bool colours_only = F == pass_family::pixels && !blur_top && p->wrap_on == 0;
    const Rect edges = colours_only ? colour_edges_of(p) : whole_of(p);
    const Rect a = colours_only ? rect_intersection_of_edges(c->area, edges) : c->area;
    const int w = a.right - a.left, h = a.bottom - a.top;
    if (w < 1 || h < 1) return;
    // The pixel family's lines carry their margins; a spacing that long is the callers' error, not ours
    // to run out of buffer over.
    const int margin = F == pass_family::pixels ? spacing : 0;
    if (margin > 32767) return;
    if (!smoothing_pass_reserve(c, smoothing_pass_need(c, spacing))) return;

    const bool mask = F == pass_family::mask;
    const plane_lines from{image, mask}, via{scratch, mask};
    const bool wrap = p->wrap_on != 0;
    const int64_t u = Blend ? int64_t(amount * 65536.0f + 0.5f) : 0;
    uint32_t* line = c->line_buffer;
    uint32_t* result = c->result_buffer;
    const float total = float(w + 2 * margin + h);
    int done = 0;
    auto report = [&] {
        if (progress != nullptr) progress(float(done) / total);
        ++done;
    };

    // Mixing in nothing of the filtered value keeps every byte as it is (the coverage family alone still
    // clears the colour of what is wholly transparent): the lines are counted and left alone.
    if (Blend && u == 0 && F != pass_family::coverage) {
        while (done < w + 2 * margin + h)
            report();
        return;
    }
    // The column half is taken a row at a time, three rows in and one out, which reads whole runs of tiles
    // rather than one entry a tile row; it stores what the columns would have, and reports the columns'
    // progress as its rows pass them.
    const int n = w + 2 * margin, first = a.left - margin;
    uint32_t *above = line, *centre = line + n, *below = result, *out = result + n;
    for (int y = a.top; y < a.bottom; ++y) {
        int up = y - spacing, down = y + spacing; // the pixel family's picture edges are the fetch's
        bool has_up = true, has_down = true;
        if constexpr (F != pass_family::pixels) {
            has_up = up >= a.top;
            has_down = down < a.bottom;
            up = has_up ? up : a.top;
            down = has_down ? down : a.bottom - 1;
        }
        fetch_row_in(p, edges, from, y, first, n, centre);
        if (F == pass_family::coverage && !has_up)
            std::fill(above, above + n, kAbsent);
        else
            fetch_row_in(p, edges, from, up, first, n, above);
        if (F == pass_family::coverage && !has_down)
            std::fill(below, below + n, kAbsent);
        else
            fetch_row_in(p, edges, from, down, first, n, below);
        filter_rows<F>(above, centre, below, n, out, blur_top);
        // A tiled picture's margin columns go where the row half will fetch them from.
        if (wrap && F == pass_family::pixels)
            store_row_tiled(p, via, y, first, n, out);
        else
            store_row(p, via, y, first, n, out);
        while (done < int64_t(y - a.top + 1) * n / h)
            report();
    }
    for (int y = a.top; y < a.bottom; ++y) {
        fetch_row_in(p, edges, via, y, a.left - margin, w + 2 * margin, line);
        filter_line<F>(line, w + 2 * margin, spacing, result, blur_top);
        if constexpr (Blend) {
            fetch_row(p, from, y, a.left, w, line);
            blend_line<F>(line, result, w, u, blur_top);
        }
        store_row(p, from, y, a.left, w, result);
        report();
    }
}

} // namespace

int32_t smoothing_pass_need(const smoothing_pass_context* context, int32_t spacing) {
    const Rect& a = context->area;
    return 2 * (std::max(std::max(a.right - a.left, a.bottom - a.top), 0) + 2 * std::max(spacing, 0));
}

smoothing_pass_context* smoothing_context_init(smoothing_pass_context* context) {
    *context = smoothing_pass_context{};
    return context;
}

void smoothing_context_free(smoothing_pass_context* context) {
    free_ptr(reinterpret_cast<Ptr>(context->line_buffer));
    context->line_buffer = nullptr;
    free_ptr(reinterpret_cast<Ptr>(context->result_buffer));
    context->result_buffer = nullptr;
    context->capacity = 0;
    release_database_ref(context->scratch_plane);
    release_database_ref(context->image_plane);
}

bool smoothing_pass_reserve(smoothing_pass_context* context, int32_t entries) {
    if (context->capacity >= entries && context->line_buffer != nullptr && context->result_buffer != nullptr)
        return true;
    free_ptr(reinterpret_cast<Ptr>(context->line_buffer));
    free_ptr(reinterpret_cast<Ptr>(context->result_buffer));
    context->line_buffer = context->result_buffer = nullptr;
    context->capacity = 0;
    if (entries < 1 || entries > INT32_MAX / 4) return false;
    auto* line = reinterpret_cast<uint32_t*>(alloc_ptr(entries * 4));
    auto* result = line != nullptr ? reinterpret_cast<uint32_t*>(alloc_ptr(entries * 4)) : nullptr;
    if (result == nullptr) {
        free_ptr(reinterpret_cast<Ptr>(line));
        return false;
    }
    context->line_buffer = line;
    context->result_buffer = result;
    context->capacity = entries;
    return true;
}

bool smoothing_pass_init(smoothing_pass_context* context, picture* pic, picture_database image,
                         picture_database scratch, const Rect* area) {
    release_database_ref(context->image_plane);
    release_database_ref(context->scratch_plane);
    context->image_plane = image;
    context->scratch_plane = scratch;
    context->picture = pic;
    Rect r = area != nullptr ? *area : Rect{0, 0, 0, 0};
    // The passes read whole runs of the area unchecked, so it never reaches beyond the picture.
    if (pic != nullptr) {
        r.top = std::max<int16_t>(r.top, 0);
        r.left = std::max<int16_t>(r.left, 0);
        r.bottom = std::min(r.bottom, pic->height);
        r.right = std::min(r.right, pic->width);
    }
    context->area = r;
    const int32_t longest = std::max(std::max(r.bottom - r.top, r.right - r.left), 0);
    return smoothing_pass_reserve(context, longest + 200);
}

void smooth_pixels(smoothing_pass_context* c, int32_t spacing, pass_progress_proc progress,
                   uint8_t blur_top) {
    run_pass<pass_family::pixels, false>(c, spacing, 0.0f, progress, blur_top != 0);
}
void smooth_pixels_blend(smoothing_pass_context* c, int32_t spacing, float amount,
                         pass_progress_proc progress, uint8_t blur_top) {
    run_pass<pass_family::pixels, true>(c, spacing, amount, progress, blur_top != 0);
}
void smooth_top_byte(smoothing_pass_context* c, int32_t spacing, pass_progress_proc progress) {
    run_pass<pass_family::top_byte, false>(c, spacing, 0.0f, progress, false);
}
void smooth_top_byte_blend(smoothing_pass_context* c, int32_t spacing, float amount,
                           pass_progress_proc progress) {
    run_pass<pass_family::top_byte, true>(c, spacing, amount, progress, false);
}
void smooth_by_coverage(smoothing_pass_context* c, int32_t spacing, pass_progress_proc progress) {
    run_pass<pass_family::coverage, false>(c, spacing, 0.0f, progress, false);
}
void smooth_by_coverage_blend(smoothing_pass_context* c, int32_t spacing, float amount,
                              pass_progress_proc progress) {
    run_pass<pass_family::coverage, true>(c, spacing, amount, progress, false);
}
void smooth_mask(smoothing_pass_context* c, int32_t spacing, pass_progress_proc progress) {
    run_pass<pass_family::mask, false>(c, spacing, 0.0f, progress, false);
}
void smooth_mask_blend(smoothing_pass_context* c, int32_t spacing, float amount,
                       pass_progress_proc progress) {
    run_pass<pass_family::mask, true>(c, spacing, amount, progress, false);
}

void fetch_pass_row(picture* p, picture_database plane, int16_t row, int16_t first_column, int32_t count,
                    uint32_t* buffer) {
    with_plane(p, plane, false,
               [&](const plane_lines& l) { fetch_row(p, l, row, first_column, count, buffer); });
}
void fetch_pass_column(picture* p, picture_database plane, int16_t first_row, int16_t column, int32_t count,
                       uint32_t* buffer) {
    with_plane(p, plane, false,
               [&](const plane_lines& l) { fetch_column(p, l, first_row, column, count, buffer); });
}
void store_pass_row(picture* p, picture_database plane, int16_t row, int16_t first_column, int32_t count,
                    const uint32_t* buffer) {
    with_plane(p, plane, false,
               [&](const plane_lines& l) { store_row(p, l, row, first_column, count, buffer); });
}
void store_pass_column(picture* p, picture_database plane, int16_t first_row, int16_t column, int32_t count,
                       const uint32_t* buffer) {
    with_plane(p, plane, false,
               [&](const plane_lines& l) { store_column(p, l, first_row, column, count, buffer); });
}
void fetch_mask_pass_row(picture* p, picture_database plane, int16_t row, int16_t first_column, int32_t count,
                         uint32_t* buffer) {
    with_plane(p, plane, true,
               [&](const plane_lines& l) { fetch_row(p, l, row, first_column, count, buffer); });
}
void fetch_mask_pass_column(picture* p, picture_database plane, int16_t first_row, int16_t column,
                            int32_t count, uint32_t* buffer) {
    with_plane(p, plane, true,
               [&](const plane_lines& l) { fetch_column(p, l, first_row, column, count, buffer); });
}
void store_mask_pass_row(picture* p, picture_database plane, int16_t row, int16_t first_column, int32_t count,
                         const uint32_t* buffer) {
    with_plane(p, plane, true,
               [&](const plane_lines& l) { store_row(p, l, row, first_column, count, buffer); });
}
void store_mask_pass_column(picture* p, picture_database plane, int16_t first_row, int16_t column,
                            int32_t count, const uint32_t* buffer) {
    with_plane(p, plane, true,
               [&](const plane_lines& l) { store_column(p, l, first_row, column, count, buffer); });
}
