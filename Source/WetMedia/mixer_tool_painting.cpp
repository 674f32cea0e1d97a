// The per-pixel work of the mixer's bristle tools. Pad pixels and bristle colours are 0xAARRGGBB, AA the
// paint coverage (0 empty, 255 opaque), not premultiplied; bristle amounts run 0..20000.
#include <algorithm>
#include <cmath>

#include "DrawKit/pixmap.h"
#include "WetMedia/mixer_pad.h"
#include "WetMedia/mixer_tools.h"

namespace {

// In the default rounding mode halves go to the even neighbour, 2.5 to 2 and 3.5 to 4, unlike
// std::round.
int32_t paint_round(float v) {
    return int32_t(std::nearbyint(v));
}

// A bell curve: 1 at t = 0, about 0.216 at 0.5 and about 0.002 at 1. It never reaches 0 over that
// range, so Deposit can divide by it.
float gauss_taper(float t) {
    const float x = t * 3.5f;
    return std::exp(-x * x / 2.0f);
}

// Hashes a lattice point to 16 bits. The arithmetic is unsigned so that it wraps instead of
// overflowing, and equal inputs give equal values, which keeps the noise continuous from one cell
// to the next.
uint32_t noise_lattice(int32_t i, int32_t j, int32_t seed) {
    const uint32_t ui = uint32_t(i), uj = uint32_t(j);
    const uint32_t k = ui * 214013u + uint32_t(seed);
    const uint32_t c = k * uint32_t(-709807431) * ui + ui * 1103501489u - 1243971351u + k * 1103501489u;
    const uint32_t r = (uj * 214013u - 1640531527u) * (uj - 1640531527u);
    const uint32_t t = c ^ (c * r);
    return (t ^ (t >> 16)) & 0xFFFFu;
}

// The curve 3f² - 2f³ on a 16-bit fraction, flat at both ends so that no creases show at cell
// borders: 0x8000 stays 0x8000, while 0x4000 becomes 0x2800.
int64_t smooth16(int64_t f) {
    return (((f * f) >> 16) * (0x30000 - 2 * f)) >> 16;
}

int64_t lerp16(int64_t a, int64_t b, int64_t s) {
    return (a + (((b - a) * s) >> 16)) & 0xFFFF;
}

// One end of a row's span: where it lies, its quad parameters and what made it.
struct span_end {
    float x = 0.0f, u = 0.0f, v = 0.0f, k = 1.0f, s = 0.0f;
    bool side = false;
};

// The slope |dx/dy| of a side (|dx| when it is horizontal) and its coverage slope, min(1, 1/s).
struct side_slope {
    float s, k;
};
// A side from (0, 0) to (30, 10) has s = 3 and k = 1/3: it moves three columns a row, so coverage
// takes three pixels to rise from 0 to 1.
side_slope slope_of(mixer_vec p, mixer_vec q) {
    const float dx = std::fabs(q.x - p.x), dy = std::fabs(q.y - p.y);
    const float s = dy == 0.0f ? dx : dx / dy;
    return {s, s <= 1.0f ? 1.0f : 1.0f / s};
}

// d is the distance inside the edge in pixels; with k = 1/3, 1.5 pixels in gives 0.5, and a pixel
// outside the edge gives 0.
float coverage_ramp(float d, float k) {
    return std::clamp(d * k, 0.0f, 1.0f);
}

} // namespace

// Puts src over dst with colours that are not premultiplied. The early returns also ensure that
// the division by ra below never meets 0, since as is above 0 by then.
uint32_t blend_over_argb(uint32_t src, uint32_t dst) {
    const uint32_t sa8 = src >> 24, da8 = dst >> 24;
    if (sa8 == 0) return dst;
    if (sa8 == 255 || da8 == 0) return src;
    // Multiplying by 257 widens a byte to 16 bits exactly, 255 becoming 65535.
    const uint32_t as = sa8 * 257, ad = da8 * 257;
    if (da8 == 255) {
        uint32_t out = 0xFF000000u;
        for (int shift = 0; shift <= 16; shift += 8) {
            const int32_t s = int32_t(src >> shift & 0xFF), d = int32_t(dst >> shift & 0xFF);
            // Signed because s - d may be negative. Alpha 128 of channel value 255 over 0 gives
            // 255 * 32896 / 65535 = 128.
            out |= uint32_t(d + (s - d) * int32_t(as) / 65535) << shift;
        }
        return out;
    }
    // What dst still contributes through src. For alpha 128 over alpha 128 it is 16383, so ra is
    // 49279 and the result's alpha is 192. Channels are weighted by these two parts and divided by
    // ra, which keeps them unpremultiplied.
    const uint32_t dst_part = ad * (65535 - as) / 65535;
    const uint32_t ra = as + dst_part;
    uint32_t out = ((ra + 128) / 257) << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint64_t s = src >> shift & 0xFF, d = dst >> shift & 0xFF;
        out |= uint32_t(std::min<uint64_t>((s * as + d * dst_part) / ra, 255)) << shift;
    }
    return out;
}

// x and y are 16.16: the high half picks the lattice cell and the low half the place inside it.
// The four corner values are blended along y and then x, giving 0..65535; x = 0x18000 lies halfway
// between lattice columns 1 and 2.
uint32_t mixer_value_noise(int32_t x, int32_t y, int32_t seed) {
    const int32_t ix = x >> 16, iy = y >> 16;
    const int64_t sx = smooth16(x & 0xFFFF), sy = smooth16(y & 0xFFFF);
    const int64_t left = lerp16(noise_lattice(ix, iy, seed), noise_lattice(ix, iy + 1, seed), sy);
    const int64_t right = lerp16(noise_lattice(ix + 1, iy, seed), noise_lattice(ix + 1, iy + 1, seed), sy);
    return uint32_t(lerp16(left, right, sx));
}

// Both ends of the side count as part of it, so a row through a corner can meet two sides there.
// From (0, 0) to (10, 5), row 2 gives x = 4 and row 6 gives kMixerNoPoint.
float CColorMixToolBase::EdgeXInRow(mixer_vec p, mixer_vec q, float row) {
    // A horizontal side crosses no row: it is passed over, never divided by.
    if (p.y == q.y) return kMixerNoPoint;
    if ((row < p.y && row < q.y) || (row > p.y && row > q.y)) return kMixerNoPoint;
    return p.x + (row - p.y) / (q.y - p.y) * (q.x - p.x);
}

// Unlike EdgeXInRow, this follows the line beyond its ends. FillQuad needs that near a corner,
// where a side's ramp runs on past the side itself.
float CColorMixToolBase::EdgeXAtRow(mixer_vec p, mixer_vec q, float row) {
    if (p.y == q.y) return kMixerNoPoint;
    return p.x + (row - p.y) / (q.y - p.y) * (q.x - p.x);
}

// Fills the quad between the old head a0-b0 and the new head a1-b1 row by row, calling
// DepositPixel for each pixel. u runs from 0 at the old head to 1 at the new one, v from 0 at end
// A to 1 at end B. Only the sides a0-a1 and b0-b1 have soft edges of their own.
void CColorMixToolBase::FillQuad(mixer_pad& pad, mixer_vec a0, mixer_vec b0, mixer_vec a1, mixer_vec b1) {
    if (!pad.pixmap) return;
    float ys[4] = {a0.y, b0.y, a1.y, b1.y};
    std::sort(ys, ys + 4);
    const float xs[4] = {a0.x, b0.x, a1.x, b1.x};
    if (ys[0] >= float(pad.height) || ys[3] < 0.0f) return;
    if (std::all_of(xs, xs + 4, [](float x) { return x < 0.0f; })) return;
    if (std::all_of(xs, xs + 4, [&pad](float x) { return x >= float(pad.width); })) return;
    // Corners far outside the pad (a stroke thrown off it) stay finite; rows and columns are clipped below.
    if (!std::all_of(ys, ys + 4, [](float y) { return std::isfinite(y); })) return;
    const side_slope side_a = slope_of(a0, a1), side_b = slope_of(b0, b1);
    // Corners reaching from y 2.2 to 7.6 give rows 3 to 7: 2.7 rounds to 3, and 8.1 rounds to 8,
    // one past the last. The 1.0e8 limit keeps the cast in range.
    const int32_t first_row = paint_round(std::max(ys[0] + 0.5f, 0.0f));
    const int32_t end_row = std::min(pad.height, paint_round(std::min(ys[3] + 0.5f, 1.0e8f)));
    const int32_t mid_a = paint_round(ys[1]), mid_b = paint_round(ys[2]);

    for (int32_t row = first_row; row < end_row; ++row) {
        const float r = float(row);
        span_end left, right;
        int crossings = 0, heads = 0;
        // The first crossing serves as both ends, so a row that touches the quad once still has a
        // span; the second then replaces whichever end it lies beyond.
        auto take = [&](const span_end& e) {
            if (crossings == 0) {
                left = right = e;
            } else if (e.x > left.x) {
                right = e;
            } else {
                left = e;
            }
            ++crossings;
        };
        const float x_old = EdgeXInRow(a0, b0, r);
        if (x_old != kMixerNoPoint) {
            left = right = {x_old, 0.0f, (r - a0.y) / (b0.y - a0.y), 1.0f, 0.0f, false};
            crossings = heads = 1;
        }
        const float x_new = EdgeXInRow(a1, b1, r);
        if (x_new != kMixerNoPoint) {
            const span_end e{x_new, 1.0f, (r - a1.y) / (b1.y - a1.y), 1.0f, 0.0f, false};
            if (crossings == 0 || x_new <= left.x) left = e;
            if (crossings == 0 || x_new >= right.x) right = e;
            ++crossings;
            ++heads;
        }
        // Heads are tried first. A row that crosses both is bounded by them alone, and sides are
        // consulted only until two ends are known.
        if (heads < 2) {
            const float x = EdgeXInRow(a0, a1, r);
            if (x != kMixerNoPoint) take({x, (r - a0.y) / (a1.y - a0.y), 0.0f, side_a.k, side_a.s, true});
        }
        if (crossings < 2) {
            const float x = EdgeXInRow(b0, b1, r);
            if (x != kMixerNoPoint) take({x, (r - b0.y) / (b1.y - b0.y), 1.0f, side_b.k, side_b.s, true});
        }
        if (crossings == 0) continue;

        // ys[1] and ys[2] are the middle corners, where a row's end passes between a head and a
        // side. Within a row of them, a head end may still lie inside a side's ramp.
        const bool near_corner = std::abs(row - mid_a) <= 1 || std::abs(row - mid_b) <= 1;
        const float xl = left.x, xr = right.x;
        int32_t start, left_ramp_end, right_ramp_start, end;
        float left_from = xl, left_k = left.k, right_from = xr, right_k = right.k;
        if (left.side) {
            // The ramp is taken a little wide, as coverage_ramp gives 0 outside the edge. With xl
            // 10.2 and s 1, columns 10, 11 and 12 get coverage 0, 0.8 and 1.
            start = paint_round(xl - 0.5f);
            left_ramp_end = paint_round(xl + left.s + 1.5f);
        } else {
            start = left_ramp_end = paint_round(xl);
            if (near_corner) {
                const float xa = EdgeXAtRow(a0, a1, r), xb = EdgeXAtRow(b0, b1, r);
                // Carries on the side's ramp so that the soft edge does not break off at the
                // corner. With xa 10, s 3 and xl 12, the ramp still counts from 10, and column 12
                // gets 2/3 instead of full coverage.
                if (xa != kMixerNoPoint && xa < xl && xl <= xa + side_a.s + 0.5f) {
                    left_ramp_end = paint_round(xa + side_a.s + 1.5f);
                    left_from = xa;
                    left_k = side_a.k;
                } else if (xb != kMixerNoPoint && xb < xl && xl <= xb + side_b.s + 0.5f) {
                    left_ramp_end = paint_round(xb + side_b.s + 1.5f);
                    left_from = xb;
                    left_k = side_b.k;
                }
            }
        }
        if (right.side) {
            end = paint_round(xr + 0.5f);
            right_ramp_start = paint_round(xr - right.s - 1.0f);
        } else {
            end = right_ramp_start = paint_round(xr);
            if (near_corner) {
                const float xa = EdgeXAtRow(a0, a1, r), xb = EdgeXAtRow(b0, b1, r);
                if (xa != kMixerNoPoint && xa > xr && xr >= xa - side_a.s - 0.5f) {
                    right_ramp_start = paint_round(xa - side_a.s - 1.0f);
                    right_from = xa;
                    right_k = side_a.k;
                } else if (xb != kMixerNoPoint && xb > xr && xr >= xb - side_b.s - 0.5f) {
                    right_ramp_start = paint_round(xb - side_b.s - 1.0f);
                    right_from = xb;
                    right_k = side_b.k;
                }
            }
        }
        start = std::max(start, 0);
        left_ramp_end = std::max(left_ramp_end, 0);
        right_ramp_start = std::min(right_ramp_start, pad.width);
        end = std::min(end, pad.width);
        // In a narrow span the two ramps can overlap. The loop tests the left one first, so
        // cutting it short here lets the right ramp have the shared pixels.
        left_ramp_end = std::min(left_ramp_end, right_ramp_start);

        const float span = xr - xl;
        // A span of almost no width takes u and v from its left end rather than dividing by nearly
        // 0.
        const float per_x = span < 0.0005f ? 0.0f : 1.0f / span;
        uint32_t* pixels = reinterpret_cast<uint32_t*>(pad.pixmap->Row(row));
        for (int32_t x = start; x < end; ++x) {
            float coverage = 1.0f;
            if (x < left_ramp_end)
                coverage = coverage_ramp(float(x) - left_from, left_k);
            else if (x >= right_ramp_start)
                coverage = coverage_ramp(right_from - float(x), right_k);
            const float t = (float(x) - xl) * per_x;
            const float u = std::clamp(left.u + t * (right.u - left.u), 0.0f, 1.0f);
            const float v = std::clamp(left.v + t * (right.v - left.v), 0.0f, 1.0f);
            const float ax = a0.x + u * (a1.x - a0.x), ay = a0.y + u * (a1.y - a0.y);
            const float bx = b0.x + u * (b1.x - b0.x), by = b0.y + u * (b1.y - b0.y);
            // The head's length at this u, which Deposit needs to work out how many bristles fall
            // on one pixel.
            const float width = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
            DepositPixel(pad, &pixels[x], u, v, width, x, row, coverage);
        }
    }
}

// Colours one pad pixel from the bristles over it. It averages the bristles' present load and the
// load saved by PickUp, mixes the two by u, breaks up the paint at the ends of a stroke with
// noise, and blends the result over the pixel. The comparison is written so that a NaN width
// returns too.
void CColorMixOilPaint::Deposit(const deposit_form& form, uint32_t* pixel, float u, float v, float w,
                                float c) {
    if (!(w > 0.0f)) return;
    float vp = reversed ? 1.0f - v : v;
    // Narrows the segment to a point at u = 0. At u = 0.5 the taper is about 0.216, so v 0.6 maps
    // to about 0.96 and is painted, while v 0.7 maps beyond 1 and is left out. A segment_end
    // narrows towards u = 1 instead.
    if (segment_state == segment_start) vp = (vp - 0.5f) / gauss_taper(1.0f - u) + 0.5f;
    if (segment_state == segment_end) vp = (vp - 0.5f) / gauss_taper(u) + 0.5f;
    if (!(vp >= 0.0f && vp <= 1.0f)) return;

    // A pixel spans 100 / w bristles. With w 25 and vp 0.5 that is 47.5 to 51.5: bristles 48, 49
    // and 50 count in full, 47 and 51 by half, which makes four.
    const float half = (100.0f / w) / 2.0f;
    const float lo = std::max(vp * 99.0f - half, 0.0f), hi = std::min(vp * 99.0f + half, 99.0f);
    const int32_t i0 = paint_round(lo + 0.5f), i1 = paint_round(hi - 0.5f);
    struct sums {
        float alpha = 0, red = 0, green = 0, blue = 0, amount = 0;
    } now, before;
    float profile_sum = 0.0f;
    auto add = [&](int32_t i, float weight) {
        if (i < 0 || i >= kMixerBristles || weight <= 0.0f) return;
        auto one = [weight](sums& into, uint32_t colour, int32_t amount) {
            // Colours are summed weighted by alpha, so a bristle without paint does not darken the
            // mean.
            const float a = std::nearbyint(float(colour >> 24) * weight);
            into.alpha += a;
            into.red += a * float(colour >> 16 & 0xFF);
            into.green += a * float(colour >> 8 & 0xFF);
            into.blue += a * float(colour & 0xFF);
            into.amount += float(amount) * weight;
        };
        one(now, bristle_colors[i], bristle_amounts[i]);
        one(before, saved_colors[i], saved_amounts[i]);
        profile_sum += form.profile[i] * weight;
    };
    add(std::max(i0 - 1, 0), 1.0f - (lo - float(i0 - 1)));
    for (int32_t i = i0; i < i1; ++i)
        add(i, 1.0f);
    add(i1, hi - float(i1));

    const float k = w / 100.0f;
    // The old head shows the saved load and the new head the present one. If either holds no paint
    // the other is used alone, because its colour mean would be a meaningless black.
    float mix = u;
    if (now.alpha == 0.0f) mix = 0.0f;
    if (before.alpha == 0.0f) mix = 1.0f;
    // k is the pixels per bristle, so sum * k is a mean: with w 25, four bristles times 0.25. It
    // is applied twice, once to the alpha sum and once to the profile sum.
    float a = std::nearbyint((now.alpha * mix + before.alpha * (1.0f - mix)) * k * c * profile_sum * k);
    auto mean = [](float sum, float alpha) { return alpha > 0.0f ? sum / alpha : 0.0f; };
    const uint32_t red = uint32_t(std::clamp(
        std::nearbyint(mean(now.red, now.alpha) * mix + mean(before.red, before.alpha) * (1.0f - mix)), 0.0f,
        255.0f));
    const uint32_t green = uint32_t(std::clamp(
        std::nearbyint(mean(now.green, now.alpha) * mix + mean(before.green, before.alpha) * (1.0f - mix)),
        0.0f, 255.0f));
    const uint32_t blue = uint32_t(std::clamp(
        std::nearbyint(mean(now.blue, now.alpha) * mix + mean(before.blue, before.alpha) * (1.0f - mix)),
        0.0f, 255.0f));
    // Saves the noise work; blend_over_argb would leave the pixel unchanged for alpha 0 in any
    // case.
    if (form.skip_clear && a < 0.000001f) return;

    // Removes paint up to the threshold, fades it in across the ramp and leaves it whole above.
    // With threshold 0.5 and ramp 0.23, a g of 0.615 halves the alpha.
    auto texture = [&](float g, float threshold, float ramp) {
        if (g <= threshold)
            a = 0.0f;
        else if (g < threshold + ramp)
            a = std::nearbyint(a * (g - threshold) / ramp);
    };
    auto centred = [](float t) { return gauss_taper(t - 0.5f); };
    if (segment_state == segment_first_dab) {
        const float f = w * 20000.0f + 800000.0f;
        const float n =
            float(mixer_value_noise(travel + paint_round(u * f * 0.5f), paint_round(v * f), noise_seed)) /
            65535.0f;
        // The noise adds at most 0.24. The dab's centre, at 1 or more, is always whole; its
        // corners, near 0.05, stay below 0.3 and are always empty; in between the noise makes the
        // rim ragged.
        texture(n * 0.3f * 0.8f + centred(u) * centred(v), 0.3f, 0.33f);
    } else if (segment_state != segment_plain) {
        // The noise varies far faster across the stroke than along it, so it forms streaks. With
        // start_freq_w 10000, start_freq_c 400000 and w 50, f is 900000: about 27 lattice cells
        // across the head, but hardly any change along u.
        const float f = w * form.start_freq_w + form.start_freq_c;
        const float n = float(mixer_value_noise(travel + paint_round(u * f * 0.0001f),
                                                paint_round((v * 2.0f - 1.0f) * f), noise_seed)) /
                        form.noise_divisor;
        const float taper = segment_state == segment_end ? gauss_taper(u) : gauss_taper(1.0f - u);
        texture(n * 0.5f * 0.95f + taper, 0.5f, 0.23f);
    }
    const int32_t amount = paint_round((now.amount * mix + before.amount * (1.0f - mix)) * k);
    int32_t alpha = int32_t(std::clamp(a, 0.0f, 255.0f));
    // Bristles that are nearly dry fade out: a mean amount of 500 halves the alpha, and from 1000
    // up it is left alone.
    if (amount < 1000) alpha = alpha * std::max(amount, 0) / 1000;
    *pixel = blend_over_argb(uint32_t(alpha) << 24 | red << 16 | green << 8 | blue, *pixel);
}

void CColorMixOilPaint::DepositPixel(mixer_pad&, uint32_t* pixel, float u, float v, float width, int32_t,
                                     int32_t, float coverage) {
    Deposit({deposit_profile, true, 10000.0f, 400000.0f, 65535.0f}, pixel, u, v, width, coverage);
}

void CColorMixSmearTool::DepositPixel(mixer_pad&, uint32_t* pixel, float u, float v, float width, int32_t,
                                      int32_t, float coverage) {
    // Dividing the 16-bit noise by 1048575 leaves at most about 0.06, so the smear's stroke ends
    // follow the taper closely and are much less ragged than the oil paint's.
    Deposit({smear_deposit_profile, false, 100000.0f, 4000000.0f, 1048575.0f}, pixel, u, v, width, coverage);
}

namespace {

// The walk along the head that both pick-ups share: every bristle index once, from end A to end B,
// with the pad pixel under it; indexes whose pixels fall outside the pad are passed over.
template <typename Take> void walk_head(const mixer_pad& pad, mixer_vec e0, mixer_vec e1, Take take) {
    const float dx = e1.x - e0.x, dy = e1.y - e0.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // t is divided by length, so a head without length, or with a NaN one, is not walked.
    if (!(length >= 0.00001f) || !pad.pixmap) return;
    int32_t previous = 0;
    const int32_t steps = int32_t(std::min(length, 1.0e6f));
    for (int32_t i = 0; i <= steps; ++i) {
        const float t = float(i) / length;
        if (t > 1.0f) break;
        const int32_t px = paint_round(e0.x + t * dx), py = paint_round(e0.y + t * dy);
        // On a head 50 pixels long each step covers two bristles, which share one pixel. On one
        // 200 long about half the steps add no bristle.
        const int32_t n = std::min(paint_round(t * 100.0f), kMixerBristles);
        if (px >= 0 && py >= 0 && px < pad.width && py < pad.height) {
            const uint32_t p = pad.at(py, px);
            for (int32_t j = previous; j < n; ++j)
                take(j, p);
        }
        // Advances past pixels off the pad too, so the bristles there keep their load and the rest
        // stay matched to their places.
        previous = std::max(previous, n);
    }
}

} // namespace

// Exchanges paint between the pad under the head and the bristles, reading the pad without
// changing it. The load is copied first because Deposit blends from the saved state to the new one
// along the segment.
void CColorMixOilPaint::PickUp(mixer_pad& pad, mixer_vec e0, mixer_vec e1) {
    std::copy(bristle_colors, bristle_colors + kMixerBristles, saved_colors);
    std::copy(bristle_amounts, bristle_amounts + kMixerBristles, saved_amounts);
    const float length = std::sqrt((e1.x - e0.x) * (e1.x - e0.x) + (e1.y - e0.y) * (e1.y - e0.y));
    // Spaces the bristles in the noise field, wider with head length and pressure. At length 100
    // and pressure 0 it is 70150, more than one lattice cell (65536), so neighbouring bristles
    // take up paint unevenly.
    const float f = (length * 500.0f + 20000.0f) * (1.0f + last_point.pressure) + 150.0f;
    walk_head(pad, e0, e1, [&](int32_t j, uint32_t p) {
        const int32_t b = reversed ? kMixerBristles - 1 - j : j;
        const float q = float(mixer_value_noise(travel, paint_round(float(b) * f), noise_seed)) / 65535.0f;
        const float r = 1.0f - pickup_profile[b];
        int32_t s = bristle_amounts[b];
        // The paint the pixel can give, in bristle units: alpha 255 offers 2490 and alpha 128
        // offers 1250.
        const int32_t offered = int32_t((p >> 24) * 20000u >> 11);
        int32_t z;
        if (s < offered) {
            // Gains at most a quarter of the difference while q and r are within 1. With both at
            // 1, s 490 and offered 2490, s becomes 990, and z, worked out from the new s, is 12.
            // offered is above 0 here, since s is never negative.
            s = std::min(s + paint_round(q * r * 0.25f * float(offered - s)), kBristleFull);
            z = std::min(paint_round(q * r * float(s) * 30.0f / float(offered)), 158);
        } else {
            // A bristle as full as the pixel or fuller takes on colour but loses paint. z uses s
            // before the loss: with q and r 1, s 10000 and offered 2490 give z = 40. An empty
            // pixel gives z = 0, which leaves the colour as it was.
            z = offered == 0 ? 0 : std::min(paint_round(q * r * float(s) * 10.0f / float(offered)), 128);
            s = std::max(s - paint_round(q * 200.0f), 0);
        }
        bristle_amounts[b] = s;
        // z acts as the alpha of the pad's colour over the bristle's own, so the caps of 158 and
        // 128 keep some of the old colour. A bristle with alpha 0 takes the pad's colour outright,
        // with alpha z.
        bristle_colors[b] =
            blend_over_argb(uint32_t(std::max(z, 0)) << 24 | (p & 0x00FFFFFFu), bristle_colors[b]);
    });
}

// Works like the oil paint's pick-up but without noise, so equal bristles load evenly, and with
// larger factors and caps. With r 1, s 490 and offered 2490, z is 18 where the oil paint reaches
// 12, so the pad's colour takes over sooner.
void CColorMixSmearTool::PickUp(mixer_pad& pad, mixer_vec e0, mixer_vec e1) {
    std::copy(bristle_colors, bristle_colors + kMixerBristles, saved_colors);
    std::copy(bristle_amounts, bristle_amounts + kMixerBristles, saved_amounts);
    walk_head(pad, e0, e1, [&](int32_t j, uint32_t p) {
        const int32_t b = reversed ? kMixerBristles - 1 - j : j;
        const float r = 1.0f - smear_pickup_profile[b];
        int32_t s = bristle_amounts[b];
        const int32_t offered = int32_t((p >> 24) * 20000u >> 11);
        int32_t z;
        if (s < offered) {
            s = std::min(s + paint_round(r * 0.25f * float(offered - s)), kBristleFull);
            z = std::min(paint_round(r * float(s) * 45.0f / float(offered)), 208);
        } else {
            z = offered == 0 ? 0 : std::min(paint_round(r * float(s) * 20.0f / float(offered)), 188);
            // A fixed loss per pick-up, stopping at 0 so that the amount never turns negative.
            s = s <= 100 ? 0 : s - 100;
        }
        bristle_amounts[b] = s;
        bristle_colors[b] =
            blend_over_argb(uint32_t(std::max(z, 0)) << 24 | (p & 0x00FFFFFFu), bristle_colors[b]);
    });
}
