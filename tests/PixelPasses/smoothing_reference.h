/*
 * Computes on plain arrays the exact cells that the tests expect from the planes. tap filters one
 * cell from three, pass applies it down the columns into scratch and along the rows back into the
 * image, and blend mixes the result with the cell from before the pass. run chains such passes at
 * doubling spacings and then combines the outcome with the unblurred copy. The tests compare for
 * equality, so a change to any rounding, clamp or edge rule here changes what the tested code has
 * to produce.
 */
#pragma once
// The smoothing passes and drivers written the plain way, byte by byte and pixel by pixel, from their
// formulas: the oracle the pass and driver tests compare the planes with.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Platform/DAR32_14/dar_types.h"

namespace smoothing_reference {

// pixels filters the three low bytes and, on request, the top one; top_byte changes byte 3 alone;
// coverage weights the colours by 255 minus the top byte; mask uses the low byte and returns the
// others as 0.
enum class family { pixels, top_byte, coverage, mask };
enum class combine { none, highpass, sharpen };

// Cells are stored row by row, and cells must already hold height * width entries because at does
// not check its range. With a width of 22, row 5, column 3 is entry 113.
struct plane {
    int height, width;
    std::vector<uint32_t> cells;
    uint32_t& at(int y, int x) { return cells[size_t(y * width + x)]; }
    uint32_t at(int y, int x) const { return cells[size_t(y * width + x)]; }
};

inline int edge(int i, int n, bool wrap) {
    // The remainder of a negative number is negative in C++, so n is added and the remainder taken
    // again: -1 with n = 22 gives -1, then 21.
    if (wrap) return ((i % n) + n) % n;
    return std::clamp(i, 0, n - 1);
}

inline uint32_t byte_of(uint32_t p, int k) {
    return (p >> (8 * k)) & 0xFFu;
}

// Plain division rounds toward zero, which would treat negative differences unlike positive ones.
// Here -3 / 2 gives -((3 + 1) / 2) = -2. d must be positive.
inline int64_t floor_div(int64_t a, int64_t d) {
    return a >= 0 ? a / d : -((-a + d - 1) / d);
}

// The three taps of one output: l and r absent only for the coverage family at a line's ends.
inline uint32_t tap(family f, bool blur_top, uint32_t l, uint32_t c, uint32_t r, bool has_l = true,
                    bool has_r = true) {
    // Adding 2 rounds to the nearest value with halves going up: 0, 0, 255 gives 257 / 4 = 64. The
    // largest sum is 1022, which gives 255, so a result cannot spill into the next byte.
    auto quarter = [&](int k) { return (byte_of(l, k) + 2 * byte_of(c, k) + byte_of(r, k) + 2) / 4; };
    uint32_t out = 0;
    switch (f) {
    case family::pixels:
        for (int k = 0; k < 4; ++k)
            out |= (k < 3 || blur_top ? quarter(k) : byte_of(c, k)) << (8 * k);
        return out;
    case family::top_byte:
        return (c & 0x00FFFFFFu) | quarter(3) << 24;
    case family::mask:
        return quarter(0);
    case family::coverage: {
        // An absent neighbour counts as fully transparent: it adds no colour weight but still
        // raises the resulting top byte.
        const int64_t tl = has_l ? byte_of(l, 3) : 255, tm = byte_of(c, 3), tr = has_r ? byte_of(r, 3) : 255;
        const int64_t wl = 255 - tl, wm = 2 * (255 - tm), wr = 255 - tr, total = wl + wm + wr;
        if (total == 0) return 0xFF000000u;
        // The three weights add up to 1020 when all taps are fully covered. The factor 255 then
        // cancels, so this equals the weighted form below.
        if (total == 1020) return quarter(0) | quarter(1) << 8 | quarter(2) << 16;
        out = uint32_t((tl + 2 * tm + tr + 2) / 4) << 24;
        for (int k = 0; k < 3; ++k) {
            const int64_t sum =
                (has_l ? byte_of(l, k) * wl : 0) + byte_of(c, k) * wm + (has_r ? byte_of(r, k) * wr : 0);
            // With no left neighbour and top bytes of 0, the weights are 0, 510 and 255. Colours
            // 100 and 40 give (51000 + 10200 + 382) / 765 = 80.
            out |= uint32_t((sum + total / 2) / total) << (8 * k);
        }
        return out;
    }
    }
    return 0;
}

// u is the weight times 65536. At u = 32768, going from 10 to 13 and from 13 to 10 both give 12,
// because the floor sends halves upward in either direction. The clamp matters for weights above
// 1.
inline uint32_t mix(uint32_t o, uint32_t f, int64_t u) {
    return uint32_t(
        std::clamp<int64_t>(int64_t(o) + floor_div(u * (int64_t(f) - int64_t(o)) + 32768, 65536), 0, 255));
}

inline uint32_t blend(family fam, bool blur_top, uint32_t o, uint32_t f, float amount) {
    const auto u = int64_t(amount * 65536.0f + 0.5f);
    auto byte = [&](int k) { return mix(byte_of(o, k), byte_of(f, k), u); };
    switch (fam) {
    case family::pixels:
        return byte(0) | byte(1) << 8 | byte(2) << 16 | (blur_top ? byte(3) : byte_of(o, 3)) << 24;
    case family::top_byte:
        return (o & 0x00FFFFFFu) | byte(3) << 24;
    case family::mask:
        return byte(0);
    case family::coverage: {
        const uint32_t t = byte(3);
        uint32_t colour;
        // The order of these cases matters: a fully transparent result drops its colour first, and
        // after that a side that is fully transparent lends no colour to the mix.
        if (t == 255)
            colour = 0;
        else if (byte_of(o, 3) == 255)
            colour = f & 0x00FFFFFFu;
        else if (byte_of(f, 3) == 255)
            colour = o & 0x00FFFFFFu;
        else
            colour = byte(0) | byte(1) << 8 | byte(2) << 16;
        return t << 24 | colour;
    }
    }
    return 0;
}

// One pass over the area: down the columns into scratch, then along the rows back into image. Pixel
// family: the picture's edges (tiled or repeated) stand in beyond it; the others stay inside the area's
// lines, whose end entries stand in (coverage: nothing stands in).
inline void pass(plane& image, plane& scratch, const Rect& a, int s, family f, bool blur_top, bool wrap,
                 bool blended = false, float amount = 0) {
    const int h = image.height, w = image.width;
    if (f == family::pixels) {
        // The row half reads scratch up to s columns beyond the area, so those columns must be
        // filtered too or it would read old contents. Tiled columns wrap round; repeated ones
        // outside the picture are skipped, since the row half clamps to the edge column.
        for (int x = a.left - s; x < a.right + s; ++x) {
            const int column = wrap ? edge(x, w, true) : x;
            if (column < 0 || column >= w) continue;
            const int from = edge(x, w, wrap);
            for (int y = a.top; y < a.bottom; ++y)
                scratch.at(y, column) = tap(f, blur_top, image.at(edge(y - s, h, wrap), from),
                                            image.at(y, from), image.at(edge(y + s, h, wrap), from));
        }
    } else {
        for (int x = a.left; x < a.right; ++x)
            for (int y = a.top; y < a.bottom; ++y) {
                // The limits are those of the area, not of the picture, so cells just outside the
                // area have no influence on these families.
                const bool has_l = y - s >= a.top, has_r = y + s < a.bottom;
                const uint32_t l = image.at(has_l ? y - s : a.top, x),
                               r = image.at(has_r ? y + s : a.bottom - 1, x);
                scratch.at(y, x) = tap(f, blur_top, l, image.at(y, x), r, has_l, has_r);
            }
    }
    // Starting from a copy keeps the cells outside the area, and the blend still reads the image
    // from before the pass.
    plane out = image;
    for (int y = a.top; y < a.bottom; ++y)
        for (int x = a.left; x < a.right; ++x) {
            uint32_t v;
            if (f == family::pixels) {
                v = tap(f, blur_top, scratch.at(y, edge(x - s, w, wrap)), scratch.at(y, x),
                        scratch.at(y, edge(x + s, w, wrap)));
            } else {
                const bool has_l = x - s >= a.left, has_r = x + s < a.right;
                v = tap(f, blur_top, scratch.at(y, has_l ? x - s : a.left), scratch.at(y, x),
                        scratch.at(y, has_r ? x + s : a.right - 1), has_l, has_r);
            }
            out.at(y, x) = blended ? blend(f, blur_top, image.at(y, x), v, amount) : v;
        }
    image = out;
}

struct driver {
    family fam;
    combine comb;
    // A byte of this mask that is not 0 marks a byte to combine: 0x00FFFFFF leaves the top byte as
    // it was before the blur.
    uint32_t bytes; // the bytes the combine changes
    float highlight = 0, shadow = 0;
    bool top = false;
};

// The schedule: levels from the area's shorter side, whole passes for the integer part of log2(radius),
// one blended pass for the rest; then the combine with the copy taken before.
inline void run(const driver& d, plane& work, plane& scratch, plane& unblurred, const Rect& a, float radius,
                bool wrap) {
    const int w = a.right - a.left, h = a.bottom - a.top;
    if (std::min(w, h) < 2 || radius == 0.0f) return;
    const int levels = int(std::floor(float(std::log(0.5 * std::min(w, h)) / std::log(2.0))));
    const float y = std::max(0.0f, float(double(float(std::log(double(radius)))) / std::log(2.0)));
    // For a shorter side of 18, levels is 3. Radius 6 has log2 2.585: whole passes at spacings 1
    // and 2, then a blend of 0.585 at 4. Radius 20 has log2 4.32, is held to 3 passes, and blends
    // 1.32 at 8, so the weight can exceed 1.
    const int n = std::min(levels, int(std::floor(y)));
    const float weight = y - float(n);
    const plane before = work;
    if (d.comb != combine::none)
        for (int r = a.top; r < a.bottom; ++r)
            for (int x = a.left; x < a.right; ++x)
                unblurred.at(r, x) = work.at(r, x);
    for (int i = 0; i < n; ++i)
        pass(work, scratch, a, 1 << i, d.fam, d.top, wrap);
    pass(work, scratch, a, 1 << n, d.fam, d.top, wrap, true, weight);
    if (d.comb == combine::none) return;
    const auto gh = int64_t(d.highlight * 65536.0f + 0.5f), gs = int64_t(d.shadow * 65536.0f + 0.5f);
    for (int r = a.top; r < a.bottom; ++r)
        for (int x = a.left; x < a.right; ++x) {
            const uint32_t o = before.at(r, x), s = work.at(r, x);
            uint32_t v = 0;
            for (int k = 0; k < 4; ++k) {
                int64_t b = byte_of(o, k);
                if (byte_of(d.bytes, k) != 0) {
                    const int64_t diff = b - int64_t(byte_of(s, k));
                    // Where the blur changed nothing, highpass gives 128 and sharpen keeps the
                    // byte. With highlight 0.5, a byte of 200 blurred to 180 becomes 200 + 10 =
                    // 210; shadow scales the negative differences.
                    b = d.comb == combine::highpass ? diff + 128
                                                    : b + floor_div(diff * (diff > 0 ? gh : gs), 65536);
                    b = std::clamp<int64_t>(b, 0, 255);
                }
                v |= uint32_t(b) << (8 * k);
            }
            work.at(r, x) = v;
        }
}

} // namespace smoothing_reference
