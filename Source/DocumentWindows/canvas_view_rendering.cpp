#include "DocumentWindows/canvas_view_rendering.h"

#include "Color/color_blend.h"

#include "Color/channel_luts.h"
#include "DocumentWindows/view_row_buffers.h"

#include <cmath>

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Brushes/brush_variant.h"
#include "Brushes/clone_state.h"
#include "DocumentWindows/document_view_space.h"
#include "DocumentWindows/grid_overlay.h"
#include "DocumentWindows/tracing_paper.h"
#include "DocumentWindows/view_grid_drawing.h"
#include "DocumentWindows/view_band_compositing.h"
#include "Effects/fixed_affine.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "PlugIns/output_preview_plugin.h"
#include "Strokes/impasto_depth.h"
#include "Strokes/surface_lighting.h"
#include "PlugIns/suite_plugins.h"
#include "Controls/pixmap32.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Base/general_prefs.h"
#include "FileFormats/display_reduction.h"
#include "Platform/DAR32_14/dar_math.h"

uint32_t pasteboard_color = 0x00C0C0C0;

namespace {

uint32_t* g_band = nullptr;
RgnHandle g_visible = nullptr;

// ceil(num / den) for den > 0, num >= 0, as a 16.16 quotient rounded up to whole pixels.
int32_t steps_up(int64_t num, int64_t den) {
    const int64_t q = (num << 16) / den;
    return static_cast<int32_t>((q + 0xffff) >> 16);
}

// Leading pixels to skip along one axis, or -1 when none can enter.
int32_t leading_skip(int32_t p, int32_t d, int32_t lo, int32_t hi, int32_t n) {
    const int64_t last = int64_t{p} + int64_t{d} * (n - 1);
    if (p < lo) {
        if (d <= 0 || last < lo) return -1;
        return steps_up(int64_t{lo} - p, d);
    }
    if (p >= hi) {
        if (d >= 0 || last >= hi) return -1;
        return steps_up(int64_t{p} - hi + 1, -int64_t{d});
    }
    return 0;
}

// Pixels still inside from p on, at most n.
int32_t trailing_count(int32_t p, int32_t d, int32_t lo, int32_t hi, int32_t n) {
    const int64_t last = int64_t{p} + int64_t{d} * (n - 1);
    if (d > 0 && last >= hi) return std::min(n, steps_up(int64_t{hi} - p, d));
    if (d < 0 && last < lo) return std::min(n, steps_up(int64_t{p} - lo + 1, -int64_t{d}));
    return n;
}

// The nearest samples of a walk's pixels into out: a straight copy at whole-pixel steps along a fixed
// row, a fixed row otherwise when the view is not turned, else both coordinates stepping.
void sample_run(const view_blit& blit, const sample_walk& w, int32_t a, int32_t b, uint32_t* out) {
    int32_t sx = w.x, sy = w.y;
    if (w.kind == 1) {
        sample_source_row(blit.source + (sy >> 16) * blit.stride, sx, a, w.count, out);
        return;
    }
    if (w.kind == 2) {
        const uint32_t* column = blit.source + (sx >> 16);
        for (int32_t i = 0; i < w.count; ++i, sy += b)
            out[i] = column[(sy >> 16) * blit.stride];
        return;
    }
    for (int32_t i = 0; i < w.count; ++i, sx += a, sy += b)
        out[i] = blit.source[(sy >> 16) * blit.stride + (sx >> 16)];
}

int16_t s16(int v) {
    return static_cast<int16_t>(v);
}

// Rows ahead of the one being drawn whose source pixels are asked for.
constexpr int32_t kPrefetchRows = 3;

// Asks the cache for the source pixels that a later row of an unturned walk will read (row y), a line
// at a time: rows of a zoomed-out view lie several rows apart in the tile, a stride the processor's own
// read-ahead does not follow, and a row's samples take less time than memory takes to answer. Always
// inlined: the compiler counts a function of nothing but prefetches as one without effects and drops its
// calls.
[[gnu::always_inline]] inline void prefetch_row(const view_blit& blit, const sample_walk& across, int32_t y, int32_t a) {
    if (across.count <= 0) return;
    const uint32_t* row = blit.source + (y >> 16) * blit.stride;
    const int32_t one_end = across.x >> 16;
    const int32_t other_end = static_cast<int32_t>((across.x + int64_t{a} * (across.count - 1)) >> 16);
    const int32_t last = std::max(one_end, other_end);
    constexpr int32_t kLinePixels = 16;
    for (int32_t h = std::min(one_end, other_end); h < last; h += kLinePixels)
        __builtin_prefetch(row + h);
    __builtin_prefetch(row + last);
}

} // namespace

RgnHandle view_visible_region() {
    if (g_visible == nullptr) g_visible = new_region();
    return g_visible;
}

namespace {

// Zoomed in by a whole factor N (a = 65536 / N) each source pixel shows in N window pixels in a row, the
// first in as many as are left of its N: the runs are written without working out each position.
template <int32_t N> void repeat_source_row(const uint32_t* row, int32_t x, int32_t count, uint32_t* out) {
    constexpr int32_t a = 0x10000 / N;
    const uint32_t* p = row + (x >> 16);
    const int32_t lead = std::min(count, (0x10000 - (x & 0xFFFF) + a - 1) / a);
    std::fill_n(out, lead, *p);
    int32_t i = lead;
    ++p;
#if defined(__SSE2__)
    // Four source pixels at a time, each spread over its N lanes.
    for (; i + 4 * N <= count; i += 4 * N, p += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        auto* o = reinterpret_cast<__m128i*>(out + i);
        if constexpr (N == 2) {
            _mm_storeu_si128(o, _mm_unpacklo_epi32(v, v));
            _mm_storeu_si128(o + 1, _mm_unpackhi_epi32(v, v));
        } else {
            _mm_storeu_si128(o, _mm_shuffle_epi32(v, 0x00));
            _mm_storeu_si128(o + 1, _mm_shuffle_epi32(v, 0x55));
            _mm_storeu_si128(o + 2, _mm_shuffle_epi32(v, 0xAA));
            _mm_storeu_si128(o + 3, _mm_shuffle_epi32(v, 0xFF));
        }
    }
#endif
    for (; i + N <= count; i += N, ++p)
        for (int32_t k = 0; k < N; ++k)
            out[i + k] = *p;
    if (i < count) std::fill_n(out + i, count - i, *p);
}

} // namespace

void sample_source_row(const uint32_t* row, int32_t x, int32_t a, int32_t count, uint32_t* out) {
    if (count <= 0) return;
    if (a == 0x10000) {
        std::copy_n(row + (x >> 16), count, out);
        return;
    }
    if (a == 0x8000) return repeat_source_row<2>(row, x, count, out);
    if (a == 0x4000) return repeat_source_row<4>(row, x, count, out);
    for (int32_t i = 0; i < count; ++i, x += a)
        out[i] = row[x >> 16];
}

FixedPoint map_view_window_to_picture(const view_transform& view, Point window) {
    LongPoint p{int32_t{window.h} * 65536, int32_t{window.v} * 65536};
    fixed_affine_map_point(&view.window_to_picture, &p);
    return FixedPoint{p.h, p.v};
}

sample_walk clip_sample_walk(int32_t first, int32_t last, int32_t x, int32_t y, int32_t dx, int32_t dy,
                             int32_t ymin, int32_t xmin, int32_t ymax, int32_t xmax) {
    sample_walk w{first, 0, x, y, 0};
    const int32_t n = last - first;
    if (n <= 0) return w;
    const int32_t skip_h = leading_skip(x, dx, xmin, xmax, n);
    const int32_t skip_v = leading_skip(y, dy, ymin, ymax, n);
    if (skip_h < 0 || skip_v < 0) return w;
    const int32_t skip = std::max(skip_h, skip_v);
    if (skip >= n) return w;
    w.first = first + skip;
    w.x = static_cast<int32_t>(x + int64_t{dx} * skip);
    w.y = static_cast<int32_t>(y + int64_t{dy} * skip);
    int32_t count = n - skip;
    count = std::min(trailing_count(w.x, dx, xmin, xmax, count), trailing_count(w.y, dy, ymin, ymax, count));
    w.count = count;
    if (dy == 0 && dx != 0)
        w.kind = 1;
    else if (dx == 0 && dy != 0)
        w.kind = 2;
    return w;
}

namespace {

bool combined_mode(int16_t mode) {
    return mode == blit_layer || mode == blit_layer_preview || mode == blit_layer_mask ||
           mode == blit_layer_mask_preview;
}

bool mask_mode(int16_t mode) {
    return mode >= blit_mask_grey && mode <= blit_mask_tint;
}

// The mask values of a walk's pixels.
template <typename Fn>
void mask_run(const view_blit& blit, int32_t x, int32_t y, int32_t a, int32_t b, int32_t count, Fn&& each) {
    for (int32_t i = 0; i < count; ++i, x += a, y += b)
        each(i, uint32_t{blit.mask[(y >> 16) * blit.mask_pitch + (x >> 16)]});
}

// One buffer's length of a combined mode's pixels into the row buffer r.
void fill_combined_row(const view_blit& blit, const sample_walk& part, int32_t a, int32_t b, uint32_t* r) {
    switch (blit.mode) {
    case blit_layer:
        sample_run(blit, part, a, b, r);
        if (blit.mask != nullptr)
            mask_run(blit, part.x, part.y, a, b, part.count, [&](int32_t i, uint32_t m) {
                const uint32_t t = r[i] >> 24;
                if (t != 0xff) r[i] = ((255u - (((255u - t) * m) >> 8)) << 24) | (r[i] & 0x00ffffffu);
            });
        break;
    case blit_layer_preview:
        sample_run(blit, part, a, b, r);
        if (blit.selection != nullptr) {
            view_blit under = blit;
            under.source = blit.selection;
            uint32_t* selection = view_row_buffer(view_row_b);
            sample_run(under, part, a, b, selection);
            preview_channel_luts_row(r, selection, part.count);
        } else {
            apply_channel_luts_row(r, r, part.count);
        }
        break;
    case blit_layer_mask:
        mask_run(blit, part.x, part.y, a, b, part.count,
                 [&](int32_t i, uint32_t m) { r[i] = m * 0x01010101u; });
        break;
    case blit_layer_mask_preview:
        mask_run(blit, part.x, part.y, a, b, part.count,
                 [&](int32_t i, uint32_t m) { r[i] = uint32_t{channel_luts.top[m]} * 0x010101u; });
        break;
    default:
        break;
    }
}

// Modes 11 and 12: depth samples (and a layer's pixels) a row buffer at a time into the depth buffer.
void depth_blit(const view_blit& blit, int32_t x, int32_t y, int32_t a, int32_t b, int32_t c, int32_t d,
                int32_t width, int32_t xmax, int32_t ymax, int32_t band_width) {
    if (blit.source == nullptr || blit.row_buffer == nullptr || blit.row_buffer_length <= 0) return;
    depth_combine_proc proc = blit.mode == blit_canvas_depth ? add_depth_row : current_depth_combine_proc;
    if (proc == nullptr) return;
    uint32_t* first = blit.row_buffer;
    uint32_t* second = blit.row_buffer + blit.row_buffer_length;
    view_blit image = blit;
    image.source = blit.second_source;
    for (int row = blit.destination.top; row < blit.destination.bottom; ++row, x += c, y += d) {
        uint32_t* out = blit.band + static_cast<std::ptrdiff_t>(row - blit.band_rect.top) * band_width +
                        (blit.destination.left - blit.band_rect.left);
        const sample_walk w = clip_sample_walk(0, width, x, y, a, b, 0, 0, ymax, xmax);
        if (w.count <= 0) continue;
        out += w.first;
        for (int32_t done = 0; done < w.count; done += blit.row_buffer_length) {
            sample_walk part = w;
            part.count = std::min(blit.row_buffer_length, w.count - done);
            part.x = static_cast<int32_t>(w.x + int64_t{a} * done);
            part.y = static_cast<int32_t>(w.y + int64_t{b} * done);
            sample_run(blit, part, a, b, first);
            const bool with_image = blit.mode == blit_layer_depth && blit.second_source != nullptr;
            if (with_image) sample_run(image, part, a, b, second);
            if (blit.mode == blit_canvas_depth)
                proc(out + done, first, nullptr, 0, part.count);
            else
                proc(out + done, first, with_image ? second : nullptr, 0x78000, part.count);
        }
    }
}

// Mode 13: each band pixel lit at the normal of the depth gradient under it (the depth to its left and
// above), the last result reused while gradient and colour repeat.
void lighting_blit(const view_blit& blit, int32_t x, int32_t y, int32_t a, int32_t b, int32_t c, int32_t d,
                   int32_t width, int32_t xmax, int32_t ymax, int32_t band_width) {
    const SurfaceLighting* lighting = blit.lighting;
    if (blit.source == nullptr || lighting == nullptr || !lighting_ready(lighting)) return;
    const float s = static_cast<float>(lighting->amount) * lighting->depth_scale / 100.0f;
    bool have_last = false;
    int32_t last_gx = 0, last_gy = 0;
    uint32_t last_pixel = 0, last_result = 0;
    for (int row = blit.destination.top; row < blit.destination.bottom; ++row, x += c, y += d) {
        uint32_t* out = blit.band + static_cast<std::ptrdiff_t>(row - blit.band_rect.top) * band_width +
                        (blit.destination.left - blit.band_rect.left);
        const sample_walk w = clip_sample_walk(0, width, x, y, a, b, 0, 0, ymax, xmax);
        if (w.count <= 0) continue;
        out += w.first;
        int32_t sx = w.x, sy = w.y;
        for (int32_t i = 0; i < w.count; ++i, sx += a, sy += b) {
            const uint32_t* p = blit.source + (sy >> 16) * blit.stride + (sx >> 16);
            const auto depth = static_cast<int32_t>(p[0] & 0xFFFFFFu);
            const int32_t gx = static_cast<int32_t>(p[-1] & 0xFFFFFFu) - depth;
            const int32_t gy = depth - static_cast<int32_t>(p[-blit.stride] & 0xFFFFFFu);
            if (have_last && gx == last_gx && gy == last_gy && out[i] == last_pixel) {
                out[i] = last_result;
                continue;
            }
            last_gx = gx;
            last_gy = gy;
            last_pixel = out[i];
            const float fx = static_cast<float>(gx) * s, fy = static_cast<float>(gy) * s;
            const float k = 127.0f / std::sqrt(fx * fx + 1.0f + fy * fy);
            // The normal's parts lie within -127..127: the shading takes them (and the colour) times 16.
            const uint32_t normal = (static_cast<uint32_t>(static_cast<int32_t>(fx * k)) & 0xFFu) << 24 |
                                    (static_cast<uint32_t>(static_cast<int32_t>(fy * k)) & 0xFFu) << 16;
            (void)shade_impasto_row(lighting, &last_pixel, &normal, &last_result, 1);
            have_last = true;
            out[i] = last_result;
        }
    }
}

} // namespace

namespace {

// The walk of a tile in tile-local 16.16: the steps per window column (a, b) and row (c, d), the start and
// the valid source.
struct tile_walk {
    int32_t a, b, c, d, x, y, xmin, ymin, xmax, ymax;
};

// Replaces a whole tile of pixels by its box-averaged copy and rescales the walk to it, when the smooth
// zoomed-out display is on and the zoom calls for it; false (nothing changed) otherwise.
bool reduce_tile_for_view(const view_blit& blit, view_blit* reduced, tile_walk* walk) {
    if (!(general_prefs.u8(prefs_offset::options) & kPrefsFilterBelow100)) return false;
    if (blit.mode < blit_copy || blit.mode > blit_layer_preview || blit.mode == blit_checkerboard) return false;
    if (blit.source == nullptr || blit.stride != kRipTileSide) return false;
    // The selection under a layer is sampled where the layer's own pixels are.
    if (blit.selection != nullptr) return false;
    const bool canvas = blit.mode == blit_copy || blit.mode == blit_copy_preview;
    const uint8_t* mask = blit.mask;
    Fixed zoom = blit.zoom;
    int32_t side = kRipTileSide;
    Fixed mapping[8] = {walk->a, walk->b, walk->c, walk->d, walk->x, walk->y, walk->xmax, walk->ymax};
    // The canvas is averaged plainly; a layer's colours by their coverage.
    const uint32_t* pixels = reduce_for_display(blit.source, mask ? &mask : nullptr, &zoom, &side, mapping, canvas);
    if (pixels == blit.source || side <= 0) return false;
    const Fixed ratio = fixed_div(Fixed(kRipTileSide) << 16, Fixed(side) << 16);
    *walk = tile_walk{mapping[0], mapping[1], mapping[2], mapping[3], mapping[4], mapping[5],
                      fixed_div(walk->xmin, ratio), fixed_div(walk->ymin, ratio), mapping[6], mapping[7]};
    *reduced = blit;
    reduced->source = pixels;
    reduced->stride = int16_t(side);
    reduced->mask = mask;
    reduced->mask_pitch = int16_t(side * 4);
    return true;
}

} // namespace

void blit_tile_to_view(const view_blit& given) {
    int32_t a, b, c, d, tx, ty, ox, oy;
    fixed_affine_get(&given.view->window_to_picture, &a, &b, &c, &d, &tx, &ty, &ox, &oy);
    tile_walk walk{a, b, c, d, given.start.h - (int32_t{given.origin_h} << 16),
                   given.start.v - (int32_t{given.origin_v} << 16), int32_t{given.clip_left} << 16,
                   int32_t{given.clip_top} << 16, int32_t{given.clip_right} << 16, int32_t{given.clip_bottom} << 16};
    view_blit reduced_blit;
    const view_blit& blit = reduce_tile_for_view(given, &reduced_blit, &walk) ? reduced_blit : given;
    a = walk.a, b = walk.b, c = walk.c, d = walk.d;
    const int32_t band_width = blit.band_rect.right - blit.band_rect.left;
    const int32_t width = blit.destination.right - blit.destination.left;
    int32_t x = walk.x, y = walk.y;
    const int32_t xmax = walk.xmax, ymax = walk.ymax, xmin = walk.xmin, ymin = walk.ymin;
    if (blit.mode == blit_canvas_depth || blit.mode == blit_layer_depth) {
        depth_blit(blit, x, y, a, b, c, d, width, xmax, ymax, band_width);
        return;
    }
    if (blit.mode == blit_lighting) {
        lighting_blit(blit, x, y, a, b, c, d, width, xmax, ymax, band_width);
        return;
    }
    if (blit.mode < blit_copy || blit.mode > blit_mask_tint) return;
    const bool combined = combined_mode(blit.mode);
    combine_proc combine = combined ? RIP_instance().GetFloatCombineProc() : nullptr;
    if (combined && (combine == nullptr || blit.row_buffer == nullptr || blit.row_buffer_length <= 0)) return;
    if (mask_mode(blit.mode) && blit.mask == nullptr) return;
    if (!mask_mode(blit.mode) && blit.mode != blit_checkerboard && blit.source == nullptr) return;
    // An unturned view walks the same source columns on every row: the row's walk is worked out once and
    // each row only tested for lying inside the source (what the walk of each row would give).
    const bool unturned = b == 0 && c == 0 && a != 0;
    const sample_walk across =
        unturned ? clip_sample_walk(0, width, x, 0, a, 0, 0, xmin, 0x10000, xmax) : sample_walk{};
    for (int row = blit.destination.top; row < blit.destination.bottom; ++row, x += c, y += d) {
        uint32_t* out = blit.band + static_cast<std::ptrdiff_t>(row - blit.band_rect.top) * band_width +
                        (blit.destination.left - blit.band_rect.left);
        sample_walk w;
        if (unturned) {
            if (y < ymin || y >= ymax) continue;
            w = across;
            w.y = y;
            const int32_t ahead = y + kPrefetchRows * d;
            if (blit.source != nullptr && ahead >= 0 && ahead < ymax) prefetch_row(blit, across, ahead, a);
        } else {
            w = clip_sample_walk(0, width, x, y, a, b, ymin, xmin, ymax, xmax);
        }
        if (w.count <= 0) continue;
        out += w.first;
        if (combined) {
            if (blit.mode == blit_layer && blit.mask == nullptr && w.kind == 1 && a == 0x10000) {
                // An unturned view at zoom 1 combines straight from the tile's row, which the combine
                // procs only read.
                uint32_t* source =
                    const_cast<uint32_t*>(blit.source) + (w.y >> 16) * blit.stride + (w.x >> 16);
                combine(out, source, static_cast<short>(w.count));
                continue;
            }
            // A zoomed-in tile row is wider than the row buffer: it is sampled and combined a buffer's
            // length at a time.
            uint32_t* r = blit.row_buffer;
            for (int32_t done = 0; done < w.count; done += blit.row_buffer_length) {
                sample_walk part = w;
                part.count = std::min(blit.row_buffer_length, w.count - done);
                part.x = static_cast<int32_t>(w.x + int64_t{a} * done);
                part.y = static_cast<int32_t>(w.y + int64_t{b} * done);
                fill_combined_row(blit, part, a, b, r);
                combine(out + done, r, static_cast<short>(part.count));
            }
            continue;
        }
        switch (blit.mode) {
        case blit_copy:
            sample_run(blit, w, a, b, out);
            break;
        case blit_copy_preview:
            sample_run(blit, w, a, b, out);
            preview_channel_luts_row(out, nullptr, w.count);
            break;
        case blit_checkerboard: {
            const int32_t wh = blit.destination.left + w.first;
            for (int32_t i = 0; i < w.count; ++i)
                out[i] = (((row >> 3) + ((wh + i) >> 3)) & 1) ? kCheckerLight : kCheckerDark;
            break;
        }
        case blit_mask_grey:
            mask_run(blit, w.x, w.y, a, b, w.count, [&](int32_t i, uint32_t m) { out[i] = m * 0x010101u; });
            break;
        case blit_mask_grey_preview:
            mask_run(blit, w.x, w.y, a, b, w.count,
                     [&](int32_t i, uint32_t m) { out[i] = uint32_t{channel_luts.top[m]} * 0x010101u; });
            break;
        case blit_mask_tint:
            mask_run(blit, w.x, w.y, a, b, w.count, [&](int32_t i, uint32_t m) {
                if (m != 255)
                    out[i] = blend_rgb(out[i], blit.tint, ((255u - m) * blit.opacity + 0x8000u) >> 8);
            });
            break;
        default:
            break;
        }
    }
}

int32_t view_band_rows(int32_t width, int32_t height, int32_t capacity, bool second_pass) {
    if (width <= 0 || height <= 0) return 0;
    const int32_t rows = int64_t{width} * height <= capacity ? height : capacity / width;
    if (second_pass && !(rows == height && capacity / width > 2 * height)) return rows >> 1;
    return rows;
}

bool view_impasto_on(const canvas* c, bool tracing) {
    return !tracing && slot_database(c->extra_plane) != nullptr && c->lighting != nullptr && c->impasto_shown;
}

// The lighting pass of one band: its picture area (moved out by one pixel above and left, for the
// gradients of the first row and column) is composited into the depth buffer in sub-bands as many rows as
// fit, each starting on the last row of the one before so that no lit row goes without the row above it,
// and the band's pixels over each sub-band's interior are lit from it.
bool light_view_band(canvas* c, uint32_t* depth, int32_t depth_capacity, const Rect& band,
                     uint32_t* band_pixels, bool interrupted, RgnHandle interrupt_region) {
    Rect area;
    const Rect whole{0, 0, c->height, c->width};
    if (!rect_intersect(map_window_rect_to_picture(c->view, band), whole, &area)) return interrupted;
    area.top = s16(area.top - 1);
    area.left = s16(area.left - 1);
    const int32_t depth_width = area.right - area.left;
    const int32_t sub_rows = depth_width > 0 ? depth_capacity / depth_width : 0;
    if (sub_rows < 2) return interrupted;
    view_transform identity{};
    const int32_t straight[4] = {0x10000, 0, 0, 0x10000};
    build_view_transform(&identity, FixedPoint{0, 0}, FixedPoint{0, 0}, 0x10000, straight);
    for (int32_t top = area.top; top + 1 < area.bottom; top += sub_rows - 1) {
        const Rect sub{s16(top), area.left, s16(std::min<int32_t>(top + sub_rows, area.bottom)), area.right};
        if (render_depth_band(c, depth, sub, identity, interrupted, interrupt_region, c)) interrupted = true;
        if (interrupted) continue;
        const Rect interior{s16(sub.top + 1), s16(sub.left + 1), sub.bottom, sub.right};
        Rect destination;
        if (!rect_intersect(map_picture_rect_to_window(c->view, interior), band, &destination)) continue;
        view_blit b{};
        b.mode = blit_lighting;
        b.view = &c->view;
        b.destination = destination;
        b.start = map_view_window_to_picture(c->view, Point{destination.top, destination.left});
        b.source = depth + depth_width + 1;
        b.origin_v = interior.top;
        b.origin_h = interior.left;
        b.stride = s16(depth_width);
        b.clip_bottom = s16(interior.bottom - interior.top);
        b.clip_right = s16(interior.right - interior.left);
        b.band = band_pixels;
        b.band_rect = band;
        b.lighting = c->lighting;
        blit_tile_to_view(b);
    }
    return interrupted;
}

bool view_tracing_on(const canvas* c) {
    const canvas* source = clone_source_document;
    const int type = current_variant.clone_type;
    if (!(type == 0 || (type == 1 && clone_offset_h == 0 && clone_offset_v == 0))) return false;
    if (!tracing_paper_on || source == nullptr || source == c) return false;
    return c->is_brush_lab || (source->height == c->height && source->width == c->width);
}

void mix_tracing_pixels(uint32_t* band, const uint32_t* source, int32_t count, float opacity) {
    if (opacity == 0.5f) {
        int32_t i = 0;
        for (; count - i > 4; i += 4)
            for (int k = 0; k < 4; ++k)
                band[i + k] = ((band[i + k] >> 1) & 0x7f7f7f7fu) + ((source[i + k] >> 1) & 0x7f7f7f7fu);
        for (; i < count; ++i)
            band[i] = ((band[i] >> 1) & 0x7f7f7f7fu) + ((source[i] >> 1) & 0x7f7f7f7fu);
        return;
    }
    const float keep = 1.0f - opacity;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const float s = static_cast<float>((source[i] >> shift) & 0xff);
            const float b = static_cast<float>((band[i] >> shift) & 0xff);
            const auto v = static_cast<uint32_t>(s * opacity + b * keep + 0.5f);
            out |= std::min<uint32_t>(v, 255u) << shift;
        }
        band[i] = out;
    }
}

int32_t draw_document_view(canvas* c, const Rect* area, RgnHandle interrupt_region) {
    if (c == nullptr) return 0;
    if (g_band == nullptr) {
        if (!RIP_instance().GetTileManager().memory_prep(uint64_t{view_band_capacity} * 4)) return 0;
        g_band = reinterpret_cast<uint32_t*>(alloc_ptr(view_band_capacity * 4));
        if (g_band == nullptr) return 0;
    }
    Rect window_rect = c->picture_window_rect;
    if (area != nullptr) {
        const Rect mapped = map_picture_rect_to_window(c->view, *area);
        if (!rect_intersect(mapped, c->picture_window_rect, &window_rect)) return 0;
    }
    if (rect_is_empty(window_rect)) return 0;
    const int32_t width = window_rect.right - window_rect.left;
    const int32_t height = window_rect.bottom - window_rect.top;
    const bool tracing = view_tracing_on(c);
    const bool impasto = view_impasto_on(c, tracing);
    const int32_t rows = view_band_rows(width, height, view_band_capacity, tracing || impasto);
    if (rows <= 0) return 0;
    uint32_t* tracing_buffer = g_band + static_cast<std::ptrdiff_t>(width) * rows;
    auto* window = static_cast<layer_window*>(c->window);
    Rect content{};
    get_view_content_rect(c, &content);
    RgnHandle visible = view_visible_region();
    if (visible == nullptr) return 0;
    saved_port keep;
    if (window != nullptr) {
        set_port(window);
        set_clip_rect(&content);
        rect_region(visible, &content);
    } else {
        set_empty_region(visible);
    }
    // The colour plug-in converts each band the way the output device would show it.
    suite_plugin* output_preview =
        color_plugin_number != 0 && c->output_preview_on ? nth_suite_plugin(color_plugin_number) : nullptr;
    static pixmap32* band_map = nullptr;
    if (output_preview != nullptr && band_map == nullptr) band_map = new_pixmap32_header();
    if (band_map == nullptr) output_preview = nullptr;
    bool interrupted = false;
    for (int32_t top = window_rect.top; top < window_rect.bottom; top += rows) {
        const int32_t band_rows = std::min(rows, window_rect.bottom - top);
        const Rect band{s16(top), window_rect.left, s16(top + band_rows), window_rect.right};
        if (render_view_band(c, g_band, band, c->view, interrupted, interrupt_region, c)) interrupted = true;
        if (impasto)
            interrupted = light_view_band(c, tracing_buffer, view_band_capacity - width * rows, band, g_band,
                                          interrupted, interrupt_region);
        if (tracing) {
            if (render_view_band(c, tracing_buffer, band, c->view, interrupted, interrupt_region,
                                 clone_source_document))
                interrupted = true;
            if (!interrupted) mix_tracing_pixels(g_band, tracing_buffer, width * band_rows, tracing_opacity);
        }
        if (grid_shown && !interrupted) draw_grid_into_buffer(c, g_band, band);
        if (!interrupted && output_preview != nullptr) {
            Rect source{0, 0, s16(band_rows), s16(width)};
            set_pixmap32_data(band_map, s16(band_rows), s16(width), g_band);
            output_preview_band_message message{};
            message.band = band_map;
            message.pixels = g_band;
            message.source = &source;
            (void)send_plugin_selector(output_preview, kSelectorNewOutputPreview, &message);
        }
        if (!interrupted && window != nullptr)
            copy_pixels_to_port(g_band, s16(band_rows), s16(width), band.left, band.top);
    }
    if (window != nullptr) {
        Rect whole;
        get_window_port_rect(window, &whole);
        set_clip_rect(&whole);
    }
    return interrupted ? 1 : 0;
}
