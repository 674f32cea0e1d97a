/*
 * Darkens or lightens pixels in place by an amount that fades across bands of a rectangle. The
 * drawing functions make sure the lookup table exists, then describe their shape as rectangular
 * pieces, each with a fade along x, y or both. shade_piece cuts a piece to the clip and the block
 * and turns each pixel's position into a table entry, which shade_pixel applies. The table is
 * shared by all shapes and stays allocated once built. Each piece reads back what earlier ones
 * wrote, so overlapping shapes add up and their order matters.
 */
#include "Controls/soft_shading.h"

#include <cstring>
#include <new>

#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_rect_ops.h"

namespace {

uint16_t* falloff_table = nullptr;

// How the falloff runs along one axis of a piece: from the pixel at full (strongest) k pixels on in the
// direction step (+1 or -1), over a band width pixels wide. width 0: the axis does not fade.
struct axis_falloff {
    int32_t full = 0;
    int32_t step = 1;
    int32_t width = 0;
};

// Spreads the 512 table entries over the band in 16.16 steps (0x2000000 is 512 in that form) and
// samples at pixel centres, hence the half step in start. With width 4, k = 0 to 3 read entries
// 64, 192, 320 and 448. width must not be 0, since it divides; shade_piece calls this only for an
// axis that fades.
int32_t index_along(const axis_falloff& a, int32_t coordinate) {
    const int64_t k = int64_t(coordinate - a.full) * a.step;
    const int64_t advance = 0x2000000 / a.width;
    const int64_t start = 0x2000000 / (2 * int64_t(a.width));
    int64_t i = (start + k * advance + 0x8000) >> 16;
    // Pixels outside the band take the nearest end of the table: with width 4, k = -1 gives -64
    // and becomes 0, k = 4 gives 576 and becomes 511.
    if (i < 0) i = 0;
    if (i >= kFalloffEntries) i = kFalloffEntries - 1;
    return int32_t(i);
}

// The area the block's pixels cover: its size placed at the clip's top-left, cut by the clip. False when
// the block is damaged or nothing is left.
bool block_area(pixel_handle pixels, const Rect& clip, Rect* area, int32_t* row_length) {
    // row_length is the block's full width, not that of the cut area, because the rows keep this
    // stride in memory even when the clip covers only part of them.
    Rect bounds{};
    if (!pixel_block_bounds(pixels, &bounds)) return false;
    *row_length = bounds.right - bounds.left;
    const Rect covered{clip.top, clip.left, int16_t(clip.top + (bounds.bottom - bounds.top)),
                       int16_t(clip.left + (bounds.right - bounds.left))};
    return rect_intersect(covered, clip, area);
}

// Shades the part of piece inside the area: the falloff of x times the falloff of y when both fade.
void shade_piece(const Rect& piece, const axis_falloff& x, const axis_falloff& y, int32_t strength,
                 pixel_handle pixels, const Rect& clip, bool lighten) {
    // An empty piece is an ordinary case: the edge bands of a ring vanish when the rectangle is
    // too small to leave room between the corners.
    if (!falloff_table || rect_is_empty(piece)) return;
    Rect area{}, part{};
    int32_t row_length = 0;
    if (!block_area(pixels, clip, &area, &row_length) || !rect_intersect(piece, area, &part)) return;
    uint32_t* base = reinterpret_cast<uint32_t*>(*pixels + sizeof(Rect));
    for (int32_t v = part.top; v < part.bottom; ++v) {
        const int32_t fy = y.width ? falloff_table[index_along(y, v)] : kFalloffFull;
        uint32_t* row = base + size_t(v - clip.top) * size_t(row_length);
        for (int32_t h = part.left; h < part.right; ++h) {
            const int32_t fx = x.width ? falloff_table[index_along(x, h)] : kFalloffFull;
            // Both factors are scaled by 4096, so the product is shifted back by 12: two halves of
            // 2048 make a quarter, 1024. A single fading axis is used unchanged, and with none fy
            // already holds the full value.
            const int32_t f = (x.width && y.width) ? (fx * fy) >> 12 : (x.width ? fx : fy);
            uint32_t p = 0;
            std::memcpy(&p, row + (h - clip.left), sizeof p);
            p = shade_pixel(p, strength, f, lighten);
            std::memcpy(row + (h - clip.left), &p, sizeof p);
        }
    }
}

// Lets callers add and subtract in 32 bits and narrow once; the results must fit 16 bits.
Rect rect_of(int32_t top, int32_t left, int32_t bottom, int32_t right) {
    return Rect{int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)};
}

} // namespace

void build_falloff_table() {
    if (falloff_table) return;
    falloff_table = new (std::nothrow) uint16_t[kFalloffEntries];
    if (!falloff_table) return;
    for (int32_t i = 0; i < kFalloffEntries; ++i) {
        // With x = i / 512 in 16.16, i << 7 is x and i * 256 - 0x30000 is 2x - 3, so a is 2x³ -
        // 3x². Adding 1 and shifting by 4 scales the curve to 4096: entry 0 is 4096 and entry 256
        // is 2048.
        const Fixed a = fixed_mul(fixed_mul(i * 256 - 0x30000, i << 7), i << 7);
        falloff_table[i] = uint16_t((a + 0x10000) >> 4);
    }
}

int32_t falloff_entry(int i) {
    if (!falloff_table || i < 0 || i >= kFalloffEntries) return -1;
    return falloff_table[i];
}

uint32_t shade_pixel(uint32_t pixel, int32_t strength, int32_t falloff, bool lighten) {
    // e is the share of brightness kept, out of 4096. Half strength (0x8000) at full falloff keeps
    // 2048, so a byte of 200 becomes 100.
    const int32_t e = kFalloffFull - int32_t((int64_t(strength) * falloff + 0x8000) >> 16);
    // Lightening is darkening of the inverted colour, inverted back at the end: at half strength
    // 200 becomes 55, then 27, then 228.
    if (lighten) pixel ^= 0xFFFFFF;
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int32_t byte = int32_t((pixel >> shift) & 0xFF);
        int32_t shaded = (byte * e) >> 12;
        // A strength above full makes e negative and a negative strength makes it exceed 4096; the
        // limits keep such a byte from spilling into its neighbours.
        if (shaded < 0) shaded = 0;
        if (shaded > 255) shaded = 255;
        out |= uint32_t(shaded) << shift;
    }
    if (lighten) out ^= 0xFFFFFF;
    return out;
}

void soft_frame_bounds(Rect r, int16_t dx, int16_t dy, int16_t w, Rect* out) {
    if (!out) return;
    // The ring straddles the moved edge: for a left edge at 100 and w = 10 it covers columns 95 to
    // 104. With an odd w the extra pixel falls inside.
    const int32_t grow = w / 2;
    *out = rect_of(r.top + dy - grow, r.left + dx - grow, r.bottom + dy + grow, r.right + dx + grow);
}

void draw_soft_frame(Rect r, int16_t dx, int16_t dy, int16_t w, int32_t strength, pixel_handle pixels,
                     Rect clip, bool lighten) {
    build_falloff_table();
    if (w <= 0 || !falloff_table) return;
    Rect g{};
    soft_frame_bounds(r, dx, dy, w, &g);
    Rect area{}, touched{};
    int32_t row_length = 0;
    // Checked once for the whole ring, so one that lies outside the visible area costs no work on
    // its eight pieces.
    if (!block_area(pixels, clip, &area, &row_length) || !rect_intersect(g, area, &touched)) return;
    const int32_t t = g.top, l = g.left, b = g.bottom, rt = g.right;
    // Each axis fades from the ring's inner side outwards.
    const axis_falloff left_side{l + w - 1, -1, w}, right_side{rt - w, 1, w};
    const axis_falloff top_side{t + w - 1, -1, w}, bottom_side{b - w, 1, w};
    const axis_falloff none{};
    // Corners: both axes fade from the corner that points into the ring.
    shade_piece(rect_of(t, l, t + w, l + w), left_side, top_side, strength, pixels, clip, lighten);
    shade_piece(rect_of(t, rt - w, t + w, rt), right_side, top_side, strength, pixels, clip, lighten);
    shade_piece(rect_of(b - w, l, b, l + w), left_side, bottom_side, strength, pixels, clip, lighten);
    shade_piece(rect_of(b - w, rt - w, b, rt), right_side, bottom_side, strength, pixels, clip, lighten);
    // Edge bands between the corners.
    shade_piece(rect_of(t, l + w, t + w, rt - w), none, top_side, strength, pixels, clip, lighten);
    shade_piece(rect_of(b - w, l + w, b, rt - w), none, bottom_side, strength, pixels, clip, lighten);
    shade_piece(rect_of(t + w, l, b - w, l + w), left_side, none, strength, pixels, clip, lighten);
    shade_piece(rect_of(t + w, rt - w, b - w, rt), right_side, none, strength, pixels, clip, lighten);
}

void draw_soft_bevel(Rect r, int16_t dx, int16_t dy, int16_t w, int32_t strength, pixel_handle pixels,
                     Rect clip) {
    // The order shows where the rings overlap: at half strength a byte of 200 goes to 228 and then
    // 114, while darkening first would give 178.
    draw_soft_frame(r, dx, dy, w, strength, pixels, clip, true);
    draw_soft_frame(r, int16_t(-dx), int16_t(-dy), w, strength, pixels, clip, false);
}

void soft_pair_bounds(Rect r, int16_t dx, int16_t dy, int16_t w, Rect* out) {
    if (!out) return;
    Rect a{}, b{};
    soft_frame_bounds(r, dx, dy, w, &a);
    soft_frame_bounds(r, int16_t(-dx), int16_t(-dy), w, &b);
    *out = rect_union(a, b);
}

void draw_soft_inner_edges(Rect r, int16_t w, int32_t strength, pixel_handle pixels, Rect clip,
                           bool lighten) {
    build_falloff_table();
    if (w <= 0) return;
    const axis_falloff none{};
    // The strongest row is r.top itself, and the fade runs w pixels down from it.
    shade_piece(rect_of(r.top, r.left, r.top + w, r.right), none, axis_falloff{r.top, 1, w}, strength, pixels,
                clip, lighten);
    shade_piece(rect_of(r.top, r.left, r.bottom, r.left + w), axis_falloff{r.left, 1, w}, none, strength,
                pixels, clip, lighten);
}

void darken_vertical_falloff(Rect r, int32_t strength, pixel_handle pixels, Rect clip) {
    build_falloff_table();
    const int32_t height = r.bottom - r.top;
    if (height <= 0) return;
    // The band is as wide as the rectangle is high, so the fade uses the whole table whatever the
    // height.
    shade_piece(r, axis_falloff{}, axis_falloff{r.top, 1, height}, strength, pixels, clip, false);
}

void darken_horizontal_falloff(Rect r, int32_t strength, pixel_handle pixels, Rect clip) {
    build_falloff_table();
    const int32_t width = r.right - r.left;
    if (width <= 0) return;
    shade_piece(r, axis_falloff{r.left, 1, width}, axis_falloff{}, strength, pixels, clip, false);
}
