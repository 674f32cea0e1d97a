/*
 * Simulates how water evaporates and carries pigment across a wet layer, on copies that leave the
 * layer untouched. read_layer fills a planes record, and step then runs dry_pass and flow_pass on
 * it in place. Drying settles pigment and shrinks the wet rectangle to what is still wet; flow
 * moves water and pigment to one chosen neighbour per pixel and widens the rectangle again. The
 * record carries its own random cursor, so to match another run it must be read before that run
 * draws numbers.
 */
#pragma once
// A plain transcription of one watercolour diffusion step over whole planes held in vectors: every pixel
// read and written by its position, every snapshot a copy of the whole plane. The oracle the layer's own
// step is compared with (tests and benchmark), so it shares nothing of that step's code but the settings
// record and the wind weights.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Libraries/paper_grain.h"
#include "Pictures/picture.h"
#include "WetMedia/water_color_diffusion.h"
#include "WetMedia/water_color_layer.h"

namespace plainwc {

// Planes are row by row without padding: pixel (v, h) is at v * width + h. Pigment words hold
// three 10-bit channels, at bits 20, 10 and 0.
struct planes {
    int32_t height = 0, width = 0;
    std::vector<float> water;
    std::vector<uint32_t> deposited, suspended;
    Rect wet_rect{};
    bool dry = true;
    int32_t cursor = 0; // in random_table.values
};

// The second addition handles negative positions, where % gives a negative remainder: -1 into 5
// gives -1, then 4. n must be positive.
inline int32_t wrap_into(int32_t v, int32_t n) {
    return ((v % n) + n) % n;
}

// The paper repeats in both directions. Without a paper the grain is 0 everywhere, so grain
// differences vanish in the flow.
inline int32_t grain(int32_t row, int32_t col) {
    const paper_grain& p = current_paper_grain;
    if (p.buffer == nullptr || p.width <= 0 || p.height <= 0) return 0;
    return reinterpret_cast<const uint8_t*>(
        *p.buffer)[wrap_into(row, p.height) * p.stride + wrap_into(col, p.width)];
}

// Clamping keeps an overfull channel from spilling into its neighbour's bits: 1030 is stored as
// 1023 and the excess is lost.
inline uint32_t pack(uint32_t r, uint32_t g, uint32_t b) {
    return std::min(r, 1023u) << 20 | std::min(g, 1023u) << 10 | std::min(b, 1023u);
}

// The layer's planes, wet area and dry flag copied out.
inline planes read_layer(water_color_layer* layer) {
    planes p;
    p.height = layer->height;
    p.width = layer->width;
    const size_t n = size_t(p.height) * size_t(p.width);
    p.water.resize(n);
    p.deposited.resize(n);
    p.suspended.resize(n);
    for (int32_t v = 0; v < p.height; ++v) {
        const size_t at = size_t(v) * size_t(p.width);
        // The wet plane's 32-bit pixels hold the bits of floats, so they are read straight into
        // the float vector with no conversion.
        slot_database(layer->wet_plane)
            ->pb_get(short(v), 0, short(p.width), reinterpret_cast<uint32_t*>(&p.water[at]));
        slot_database(layer->extra_plane)->pb_get(short(v), 0, short(p.width), &p.deposited[at]);
        slot_database(layer->aux_plane)->pb_get(short(v), 0, short(p.width), &p.suspended[at]);
    }
    p.wet_rect = layer->wet_rect;
    p.dry = layer->dry != 0;
    // Copied, not shared: the passes advance this cursor and leave random_table.cursor where it
    // was.
    p.cursor = random_table.cursor;
    return p;
}

inline bool inside(const planes& p, int32_t v, int32_t h) {
    return v >= 0 && v < p.height && h >= 0 && h < p.width;
}

// Works pixel by pixel with no snapshot, as no pixel depends on another here. For each wet pixel,
// pigment is first lifted from the paper, then part of what floats settles, so freshly lifted
// pigment can settle again in the same pass.
inline void dry_pass(planes& p, const water_color_settings& given) {
    if (p.dry) return;
    const water_color_settings s = held_drying_settings(given);
    const paper_grain& paper = current_paper_grain;
    int32_t low_row = p.height, low_col = p.width, high_row = 0, high_col = 0;
    for (int32_t v = p.wet_rect.top; v < p.wet_rect.bottom; ++v) {
        bool marked = false;
        for (int32_t h = p.wet_rect.left; h < p.wet_rect.right; ++h) {
            if (!inside(p, v, h)) continue;
            const size_t at = size_t(v) * size_t(p.width) + size_t(h);
            const float W = p.water[at];
            if (!(W > 0)) continue;
            uint32_t d[3] = {(p.deposited[at] >> 20) & 1023, (p.deposited[at] >> 10) & 1023,
                             p.deposited[at] & 1023};
            uint32_t u[3] = {(p.suspended[at] >> 20) & 1023, (p.suspended[at] >> 10) & 1023,
                             p.suspended[at] & 1023};
            bool changed = false;
            if (s.pickup > 0) {
                for (int c = 0; c < 3; ++c) {
                    // The fraction is cut off and the same whole amount is taken and given, so
                    // nothing is lost to rounding. Pickup must not exceed 1, or the unsigned
                    // subtraction would wrap.
                    const auto t = static_cast<uint32_t>(float(d[c]) * s.pickup);
                    d[c] -= t;
                    u[c] += t;
                }
                changed = true;
            }
            float E, f;
            // Above the threshold only part of the excess evaporates, and pigment settles in the
            // same proportion. With threshold 10, dry_rate 0.1 and W 30, E is 12, f is 0.4 and 18
            // of water stays. Grain 255 leaves f as it is; grain 0 with grain_soak_in 0.5 halves
            // it to 0.2.
            if (W >= s.evaporation_threshold) {
                E = s.evaporation_threshold + (W - s.evaporation_threshold) * s.dry_rate;
                f = std::clamp(E / W, 0.0f, 1.0f);
                if (f < 1)
                    f *= 1 + s.grain_soak_in *
                                 (float(grain(v - paper.origin_row, h - paper.origin_column)) / 255.0f - 1);
            } else {
                // Below the threshold the pixel dries out at once: all water goes and all floating
                // pigment settles.
                E = W;
                f = 1;
            }
            if (f > 0) {
                for (int c = 0; c < 3; ++c) {
                    const auto t = static_cast<uint32_t>(float(u[c]) * f);
                    u[c] -= t;
                    d[c] += t;
                }
                changed = true;
            }
            if (changed) {
                p.deposited[at] = pack(d[0], d[1], d[2]);
                p.suspended[at] = pack(u[0], u[1], u[2]);
            }
            p.water[at] = W - E;
            if (p.water[at] > 0) {
                low_col = std::min(low_col, h);
                high_col = std::max(high_col, h);
                marked = true;
            }
        }
        if (marked) {
            low_row = std::min(low_row, v);
            high_row = std::max(high_row, v);
        }
    }
    // The bounds started inverted, so they are still crossed when no pixel kept water. wet_rect
    // then keeps its old value and only dry counts.
    if (low_row > high_row || low_col > high_col) {
        p.dry = true;
        return;
    }
    p.wet_rect = Rect{int16_t(low_row), int16_t(low_col), int16_t(high_row + 1), int16_t(high_col + 1)};
}

// Choices and amounts come from the snapshots while changes go to the live planes, so water
// received in this pass is not passed on until the next step, whatever the scan order.
inline void flow_pass(planes& p, const water_color_settings& s, int reach) {
    if (p.dry) return;
    build_wind_weights();
    const std::vector<float> water0 = p.water;
    const std::vector<uint32_t> pigment0 = p.suspended;
    const float amount = std::clamp(s.diffusion_amount, 0.0f, 1.0f);
    static const int16_t ring_order[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    // Reach 1 tries only these eight directions, with their offsets halved below. The order
    // matters in both lists: it decides which random number a direction gets and which one wins a
    // tie.
    static const int16_t near_order[8] = {4, 0, 12, 8, 6, 2, 14, 10};
    const int16_t* order = reach == 2 ? ring_order : near_order;
    const int count = reach == 2 ? 16 : 8;
    auto snap_water = [&](int32_t v, int32_t h) {
        return inside(p, v, h) ? water0[size_t(v) * size_t(p.width) + size_t(h)] : 0.0f;
    };
    uint32_t lost_pigment = 0;
    float lost_water = 0;
    for (int32_t v = p.wet_rect.top; v < p.wet_rect.bottom; ++v) {
        for (int32_t h = p.wet_rect.left; h < p.wet_rect.right; ++h) {
            const float W = snap_water(v, h);
            if (!(W > 0)) continue;
            int best_v = 0, best_h = 0;
            float best = 0;
            bool any = false;
            for (int k = 0; k < count; ++k) {
                const int16_t d = order[k];
                int16_t dx, dy;
                ring_direction_offset(d, &dx, &dy);
                if (reach == 1) {
                    dx = int16_t(dx / 2);
                    dy = int16_t(dy / 2);
                }
                const int32_t nv = v - dy, nh = h + dx;
                const float rho = random_table.values[p.cursor];
                // One number is used up per candidate, even for one outside the canvas; skipping
                // any would shift all later draws.
                p.cursor = (p.cursor + 1) % random_table.count;
                // Higher grain, less water and chance attract the flow. With capillary_factor 0.5,
                // grains 120 against 100, water 30 against 12 and rho 0.3, the score is 10 + 18 +
                // 0.3 = 28.3.
                float score = s.capillary_factor * float(grain(nv + paper_offset[0], nh + paper_offset[1]) -
                                                         grain(v + paper_offset[0], h + paper_offset[1])) +
                              (W - snap_water(nv, nh)) + rho;
                // The same rho also decides the wind bonus, so a direction with a larger weight
                // gets it more often.
                if (wind_weights.weights[d] > 0 && rho < wind_weights.weights[d])
                    score += 40.0f * s.diffuse_direction_amount;
                // The first candidate is taken whatever its score, even a negative one; after that
                // only a strictly higher score replaces it.
                if (!any || score > best) {
                    best = score;
                    best_v = nv;
                    best_h = nh;
                    any = true;
                }
            }
            const size_t at = size_t(v) * size_t(p.width) + size_t(h);
            const float Wn = snap_water(best_v, best_h);
            const bool in = inside(p, best_v, best_h);
            const size_t nat = in ? size_t(best_v) * size_t(p.width) + size_t(best_h) : 0;
            lost_pigment = 0;
            lost_water = 0;
            // Past the edge the water counts as 0, so such a neighbour can win. Its share lands in
            // these scratch values, cleared for each pixel, and so leaves the canvas.
            uint32_t& np = in ? p.suspended[nat] : lost_pigment;
            float& nw = in ? p.water[nat] : lost_water;
            const float e = (W - Wn) * amount;
            // Water moves only toward a drier pixel. If the best score belongs to a wetter one,
            // nothing moves and no second choice is tried.
            if (!(e > 0)) continue;
            if (p.suspended[at] != 0 || np != 0) {
                // The share of water leaving, in 65536ths, applied to the snapshot's pigment. With
                // W 30, Wn 12 and amount 0.5, e is 9 and k is 19661, so a channel of 500 gives up
                // 150.
                const auto k = static_cast<uint32_t>(std::lrintf(e / W * 65536.0f));
                const uint32_t c0 = pigment0[at];
                const uint32_t share[3] = {(((c0 >> 20) & 1023) * k) >> 16, (((c0 >> 10) & 1023) * k) >> 16,
                                           ((c0 & 1023) * k) >> 16};
                const uint32_t c = p.suspended[at], n = np;
                const uint32_t cc[3] = {(c >> 20) & 1023, (c >> 10) & 1023, c & 1023};
                const uint32_t nn[3] = {(n >> 20) & 1023, (n >> 10) & 1023, n & 1023};
                p.suspended[at] = pack(cc[0] - std::min(cc[0], share[0]), cc[1] - std::min(cc[1], share[1]),
                                       cc[2] - std::min(cc[2], share[2]));
                np = pack(nn[0] + share[0], nn[1] + share[1], nn[2] + share[2]);
            }
            p.water[at] -= e;
            nw += e;
        }
    }
    // Water may have moved up to reach pixels outward, so the rectangle grows by that much on each
    // side, cut to the canvas. It can take in dry pixels; the next drying pass trims them.
    const Rect g{int16_t(p.wet_rect.top - reach), int16_t(p.wet_rect.left - reach),
                 int16_t(p.wet_rect.bottom + reach), int16_t(p.wet_rect.right + reach)};
    p.wet_rect =
        Rect{std::max<int16_t>(g.top, 0), std::max<int16_t>(g.left, 0),
             std::min<int16_t>(g.bottom, int16_t(p.height)), std::min<int16_t>(g.right, int16_t(p.width))};
}

// One step as the layer's: drying, then the flow of the settings' reach.
inline void step(planes& p, const water_color_settings& s) {
    if (p.dry) return;
    dry_pass(p, s);
    // If drying removed the last water, this returns at once and draws no random numbers.
    flow_pass(p, s, s.diffuse_accurate ? 1 : 2);
}

} // namespace plainwc
