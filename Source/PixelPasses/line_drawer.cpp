/*
 * Draws a segment by clipping it, choosing its major axis and painting a short span of pixels
 * across that axis for each row or column it crosses. raster_float_line clips, orders the ends and
 * calls the steep or the shallow entry, and both feed raster_ordered, which works in 16.16 fixed
 * point. Coverage runs from 0 to 256 until blend_pixel_color mixes it into the pixel. Of the clip
 * parameters t0 and t1 only their order is used, to tell which end joins the previous segment.
 */
#include "PixelPasses/line_drawer.h"

#include <algorithm>
#include <cmath>

#include "DrawKit/pixmap.h"

namespace {

// Pixels to 16.16 fixed point: 1.5 becomes 98304. The value must stay within about 32768 pixels of
// zero to fit.
int32_t round16(float v) {
    return static_cast<int32_t>(std::lrint(v * 65536.0f));
}

// Row and column of the pixel i along the major axis and j across it.
struct axes {
    bool steep;                    // major axis is the rows
    int32_t major_low, major_high; // clip along the major axis
    int32_t minor_low, minor_high; // clip across it
};

uint32_t* pixel_at(const CPixmap& map, int32_t row, int32_t column) {
    return reinterpret_cast<uint32_t*>(map.Row(row)) + column;
}

// The coverage of a row or column shared with the neighbouring segment: cov f / (1 - cov (1 - f)), so
// that the two paintings together give the coverage cov.
int32_t join_compensated(int32_t cov, int32_t f) {
    // With cov 128 and f 128, d is 192, the factor 170 and the result 85. The neighbour's plain
    // share is 64, and 64 then 85 painted over each other cover about 128. d reaches 0 only for
    // cov 256 with f 0.
    const int32_t d = 256 - ((cov * (256 - f)) >> 8);
    const int32_t factor = d == 0 ? 256 : ((65536 / d) * f) >> 8;
    return (cov * factor) >> 8;
}

// The common routine of steep and shallow lines: s and e are the ordered end points along the major axis
// (us <= ue) with their positions across it (ws, we), in pixels.
void raster_ordered(line_drawer* drawer, const axes& ax, float ws, float us, float we, float ue, float width,
                    uint32_t colour, bool start_join) {
    const float du = ue - us, dw = we - ws;
    int32_t half = 0x8000;
    // Half the line's extent across the major axis, which grows with the slant: 0.5 for an upright
    // line, about 0.707 (46341) at 45 degrees. The division needs ue above us; raster_float_line
    // returns early on a segment of no length.
    if (dw != 0.0f) half = std::max(round16(0.5f * std::sqrt(dw * dw + du * du) / du), 0x8000);
    const int32_t slope = round16(dw / du);
    const int32_t Us = round16(us), Ue = round16(ue), Ws = round16(ws), We = round16(we);
    const int32_t first = Us >> 16;
    const int32_t limit = static_cast<int32_t>((int64_t{Ue} + 0xFFFF) >> 16);
    const int32_t from = std::max(first, ax.major_low), to = std::min(ax.major_high, limit);
    if (from >= to) return;
    // The centre at the leading edge of the first row or column drawn, so a start cut off by the
    // clip still lies on the same line. The product needs 64 bits.
    int32_t w = Ws + static_cast<int32_t>((int64_t{slope} * (int64_t{from} * 65536 - Us) + 0x8000) >> 16);

    // The box of the drawn part decides once whether pixels need the clip test across the axis.
    const int32_t box_low = static_cast<int32_t>((int64_t{std::min(w, We)} - half) >> 16);
    const int32_t box_high = static_cast<int32_t>((int64_t{std::max(w, We)} + half + 0xFFFF) >> 16);
    if (box_high <= ax.minor_low || box_low >= ax.minor_high) return;
    const bool test = box_low < ax.minor_low || box_high > ax.minor_high;

    // The parts of the first and last row or column that the segment really covers, in 1/256. Us
    // at 2.25 gives 192 and Ue at 7.25 gives 64; a whole number gives 256 for either, not 0.
    const int32_t first_fraction = (((Us + 0x10000) & ~0xFFFF) - Us) >> 8;
    const int32_t last_fraction = (Ue - ((Ue - 1) & ~0xFFFF)) >> 8;
    const auto strength = static_cast<int32_t>(width);
    const CPixmap& map = *drawer->target;

    for (int32_t i = from; i < to; ++i, w += slope) {
        const int32_t low = w - half, high = w + half;
        const int32_t first_cell = low >> 16;
        const int32_t last_cell = static_cast<int32_t>(((int64_t{high} + 0xFFFF) >> 16) - 1);
        // e_first and e_last are the covered parts of the outer cells in 1/128, so doubling them
        // gives coverage in 1/256. An upright line centred on 5.25 spans 4.75 to 5.75 and gives 64
        // and 192.
        const auto e_first =
            static_cast<int32_t>(static_cast<uint32_t>(((low + 0x10000) & ~0xFFFF) - low) >> 9);
        const auto e_last = static_cast<int32_t>(static_cast<uint32_t>(high - ((high - 1) & ~0xFFFF)) >> 9);
        const int32_t cells = last_cell - first_cell + 1;
        int32_t cov_first, cov_middle = 0, cov_last;
        if (cells <= 1) {
            cov_first = cov_last = 2 * e_first;
        } else if (cells == 2) {
            cov_first = 2 * e_first;
            cov_last = 2 * e_last;
        } else {
            // A span over three cells belongs to a slanted line, so the outer cells count half. At
            // 45 degrees with the centre on 5.5 the coverages are 26, 255 and 26.
            cov_first = e_first;
            cov_middle = std::min((2 * half) >> 8, 255);
            cov_last = e_last;
        }
        int32_t* covs[3] = {&cov_first, &cov_middle, &cov_last};
        if (strength <= 65536)
            for (int32_t* c : covs)
                *c = (*c * strength) >> 16;
        // The end that joins the previous segment gets the compensated share and the other end the
        // plain one. If the clip cut off the first row or column, i never equals first and no
        // share is taken.
        if (i == first) {
            for (int32_t* c : covs)
                *c = start_join ? join_compensated(*c, first_fraction) : (*c * first_fraction) >> 8;
        }
        if (i == limit - 1 && !(cells <= 1 && !start_join)) {
            for (int32_t* c : covs)
                *c = start_join ? (*c * last_fraction) >> 8 : join_compensated(*c, last_fraction);
        }
        for (int32_t j = first_cell; j <= last_cell; ++j) {
            if (test && (j < ax.minor_low || j >= ax.minor_high)) continue;
            const int32_t cov = j == first_cell ? cov_first : j == last_cell ? cov_last : cov_middle;
            uint32_t* p = ax.steep ? pixel_at(map, i, j) : pixel_at(map, j, i);
            *p = blend_pixel_color(colour, *p, cov);
        }
    }
}

// Keeps the entries from following a null clip, map or pixel pointer; they then draw nothing.
bool ready(const line_drawer* drawer) {
    return drawer && drawer->clip && drawer->target && drawer->target->data;
}

} // namespace

void float_buffer_init(line_drawer* drawer) {
    drawer->clip = nullptr;
    drawer->target = nullptr;
}

uint32_t blend_pixel_color(uint32_t colour, uint32_t pixel, int32_t coverage) {
    // Multiplying by 257 stretches 0 .. 255 to 0 .. 65535, so 255 lands exactly on the colour. 256
    // would pass that range and is held to 65535.
    const int32_t w = coverage <= 255 ? coverage * 257 : 65535;
    uint32_t out = pixel & 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        const int32_t from = static_cast<int32_t>((pixel >> shift) & 0xFF);
        const int32_t to = static_cast<int32_t>((colour >> shift) & 0xFF);
        const int32_t value = from + (((to - from) * w + 0x8000) >> 16);
        out |= static_cast<uint32_t>(value & 0xFF) << shift;
    }
    return out;
}

bool clip_float_segment(const line_drawer* drawer, float* x0, float* y0, float* t0, float* x1, float* y1,
                        float* t1) {
    // The margin puts the partial end row of a steep line cut at top - 2 or bottom + 2 outside the
    // drawn rows, so the cut does not show as a faint end.
    const LongRect& c = *drawer->clip;
    const float L = static_cast<float>(c.left - 2), R = static_cast<float>(c.right + 2);
    const float T = static_cast<float>(c.top - 2), B = static_cast<float>(c.bottom + 2);
    auto code = [&](float x, float y) {
        int out = x > R ? 1 : x < L ? 2 : 0;
        out |= y > B ? 8 : y < T ? 4 : 0;
        return out;
    };
    int c0 = code(*x0, *y0), c1 = code(*x1, *y1);
    for (int step = 1; c0 != 0 || c1 != 0; ++step) {
        // A shared bit means both ends lie beyond the same side, so nothing can cross the clip.
        // The step limit ends the loop after eight moves even if rounding keeps an end outside.
        if (step == 9 || (c0 & c1) != 0) return false;
        const bool first = c0 != 0;
        float* x = first ? x0 : x1;
        float* y = first ? y0 : y1;
        float* t = first ? t0 : t1;
        const float xo = first ? *x1 : *x0, yo = first ? *y1 : *y0, to = first ? *t1 : *t0;
        const int bits = first ? c0 : c1;
        if ((bits & 3) != 0) {
            const float X = (bits & 2) != 0 ? L : R;
            if (xo != *x) {
                // The start (-10, 0) of a segment to (10, 0), with L at -2, gives u = 0.4, so t0
                // goes from 0 to 0.4. Setting x to the side itself afterwards keeps rounding from
                // leaving it outside.
                const float u = (X - *x) / (xo - *x);
                *y += u * (yo - *y);
                *t += u * (to - *t);
            }
            *x = X;
        } else {
            const float Y = (bits & 8) != 0 ? B : T;
            if (yo != *y) {
                const float u = (Y - *y) / (yo - *y);
                *x += u * (xo - *x);
                *t += u * (to - *t);
            }
            *y = Y;
        }
        (first ? c0 : c1) = code(*x, *y);
    }
    return true;
}

void raster_steep_line(line_drawer* drawer, float xs, float ys, float xe, float ye, float width,
                       uint32_t colour, bool start_join) {
    if (!ready(drawer)) return;
    const LongRect& c = *drawer->clip;
    raster_ordered(drawer, axes{true, c.top, c.bottom, c.left, c.right}, xs, ys, xe, ye, width, colour,
                   start_join);
}

void raster_shallow_line(line_drawer* drawer, float xs, float ys, float xe, float ye, float width,
                         uint32_t colour, bool start_join) {
    if (!ready(drawer)) return;
    const LongRect& c = *drawer->clip;
    // The coordinates change places here: x runs along the major axis and y across it.
    raster_ordered(drawer, axes{false, c.left, c.right, c.top, c.bottom}, ys, xs, ye, xe, width, colour,
                   start_join);
}

void raster_float_line(line_drawer* drawer, const float_segment* s) {
    // Written as a negation so that a width that is not a number is turned away too.
    if (!ready(drawer) || !s || !(s->width > 0.0f)) return;
    float x0 = s->x0, y0 = s->y0, x1 = s->x1, y1 = s->y1, t0 = 0.0f, t1 = 1.0f;
    if (!clip_float_segment(drawer, &x0, &y0, &t0, &x1, &y1, &t1)) return;
    if (std::fabs(y0 - y1) >= std::fabs(x0 - x1)) {
        if (y0 == y1) return;
        // Moves whole coordinates to pixel centres, across the line only. An upright line at x = 5
        // is centred on 5.5 and fills column 5 alone.
        x0 += 0.5f;
        x1 += 0.5f;
        if (y0 <= y1)
            raster_steep_line(drawer, x0, y0, x1, y1, s->width, s->colour, t0 < t1);
        else
            raster_steep_line(drawer, x1, y1, x0, y0, s->width, s->colour, t1 < t0);
        return;
    }
    y0 += 0.5f;
    y1 += 0.5f;
    if (x0 <= x1)
        raster_shallow_line(drawer, x0, y0, x1, y1, s->width, s->colour, t0 < t1);
    else
        raster_shallow_line(drawer, x1, y1, x0, y0, s->width, s->colour, t1 < t0);
}

void overlay_lines::Line(CPixmap& target, const LongRect& clip, float x0, float y0, float x1, float y1, float width,
                         uint32_t colour) {
    // The drawer holds a pointer to a clip that is not const, so it gets a copy that lives for
    // this call.
    LongRect kept = clip;
    line_drawer drawer{&kept, &target};
    const float_segment segment{x0, y0, x1, y1, width, colour};
    raster_float_line(&drawer, &segment);
}
