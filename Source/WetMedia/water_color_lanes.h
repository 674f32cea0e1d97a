#pragma once
// The diffusion step's pixel work, one pixel at a time and four or eight side by side. Pigment is packed
// absorbance (red bits 20-29, green 10-19, blue 0-9, each 0..1023); water is f32, wet above 0. The wide
// forms do lane by lane exactly the operations of the single pixel's form, in the same order, so the
// planes do not depend on the width; only pixels whose draws do not wrap round the random table go wide.
// Included by water_color_diffusion.cpp alone.
#include <algorithm>
#include <cstdint>
#include <emmintrin.h>
#include <immintrin.h>
#include <limits>

#include "WetMedia/water_color_diffusion.h"
#include "WetMedia/water_color_layer.h"

#define WATER_COLOR_AVX2_FN __attribute__((target("avx2")))
// A row function of the eight-lane form, with its kernels inlined into it.
#define WATER_COLOR_AVX2_ROW __attribute__((target("avx2"), flatten))

namespace water_color_lanes {

inline const float kNoScore = -std::numeric_limits<float>::infinity();

// One centre row of the flow pass with its Count candidates in evaluation order: the snapshots the
// scores and amounts read, the live rows the transfers change, each candidate's rows already moved by
// its column offset.
template <int Count> struct flow_row {
    const float* water;
    const float* grain; // whole numbers 0..255, so that their differences are exact
    const uint32_t* pigment;
    uint32_t* live_pigment;
    float* live_water;
    const float* cand_water[Count];
    const float* cand_grain[Count];
    uint32_t* cand_live_pigment[Count];
    float* cand_live_water[Count];
    float cand_wind[Count]; // -1 where the direction has no wind: no draw is below it
    float capillary, bonus, amount;
    const float* table;
    int32_t table_count;
};

// The live part of a transfer: the centre gives its shares of pigment, the neighbour takes them up to
// 1023 a channel, and e of water goes across. Nothing moves between two pixels without pigment.
inline void give_pigment(uint32_t* live_centre, uint32_t* live_neighbour, uint32_t share_r, uint32_t share_g,
                         uint32_t share_b) {
    const uint32_t c = *live_centre, nb = *live_neighbour;
    const uint32_t cr = pigment_red(c), cg = pigment_green(c), cb = pigment_blue(c);
    *live_centre =
        make_pigment(cr - std::min(cr, share_r), cg - std::min(cg, share_g), cb - std::min(cb, share_b));
    *live_neighbour =
        make_pigment(pigment_red(nb) + share_r, pigment_green(nb) + share_g, pigment_blue(nb) + share_b);
}

// Two packed pigments added channel by channel, each sum held to 1023: red and blue add in one word,
// green in another, so that no sum (at most 11 bits) runs into the next channel.
inline uint32_t add_pigment_held(uint32_t a, uint32_t b) {
    constexpr uint32_t kRedBlue = 0x3FF003FFu, kGreen = 0x000FFC00u;
    const uint32_t rb = (a & kRedBlue) + (b & kRedBlue), g = (a & kGreen) + (b & kGreen);
    const uint32_t rb_over = (rb & 0x40000400u) >> 10, g_over = (g & 0x00100000u) >> 10;
    return (rb & kRedBlue) | (rb_over * 0x3FFu) | (g & kGreen) | (g_over * 0x3FFu);
}

// The transfer with the amount already held to 0..1.
inline void move_water(uint32_t centre_pigment, float centre_water, uint32_t* live_centre_pigment,
                       float* live_centre_water, float neighbour_water, uint32_t* live_neighbour_pigment,
                       float* live_neighbour_water, float amount) {
    const float e = (centre_water - neighbour_water) * amount;
    if (!(e > 0)) return;
    if ((*live_centre_pigment | *live_neighbour_pigment) != 0) {
        // e never exceeds the centre's water: k lies in 0..65536, rounded to nearest as lrintf does.
        const auto k = static_cast<uint32_t>(_mm_cvtss_si32(_mm_set_ss(e / centre_water * 65536.0f)));
        give_pigment(live_centre_pigment, live_neighbour_pigment, (pigment_red(centre_pigment) * k) >> 16,
                     (pigment_green(centre_pigment) * k) >> 16, (pigment_blue(centre_pigment) * k) >> 16);
    }
    *live_centre_water -= e;
    *live_neighbour_water += e;
}

template <int Count> inline void transfer(const flow_row<Count>& row, int32_t i, int best) {
    move_water(row.pigment[i], row.water[i], &row.live_pigment[i], &row.live_water[i],
               row.cand_water[best][i], &row.cand_live_pigment[best][i], &row.cand_live_water[best][i],
               row.amount);
}

// One wet pixel's best candidate: Count draws; a strictly greater score replaces the best, so among equal
// scores the first evaluated wins.
template <int Count> inline int best_candidate(const flow_row<Count>& row, int32_t i, int32_t& cursor) {
    const float W = row.water[i];
    const float gc = row.grain[i];
    int best = 0;
    float best_score = kNoScore;
    for (int k = 0; k < Count; ++k) {
        const float rho = row.table[cursor];
        if (++cursor == row.table_count) cursor = 0;
        float score = row.capillary * (row.cand_grain[k][i] - gc) + (W - row.cand_water[k][i]) + rho;
        if (rho < row.cand_wind[k]) score += row.bonus;
        if (score > best_score) {
            best_score = score;
            best = k;
        }
    }
    return best;
}

// One pixel at a time.
struct single_lane {
    static constexpr int width = 1;
    static bool all_wet(const float*) { return false; }
    template <int Count> static void group(const flow_row<Count>&, int32_t, int32_t&) {}
};

// Four pixels scored at once; the transfers go pixel by pixel.
struct four_lanes {
    static constexpr int width = 4;
    static bool all_wet(const float* w) {
        return _mm_movemask_ps(_mm_cmpgt_ps(_mm_loadu_ps(w), _mm_setzero_ps())) == 0xF;
    }
    template <int Count> static void group(const flow_row<Count>& row, int32_t i, int32_t& cursor) {
        const __m128 W = _mm_loadu_ps(row.water + i);
        const __m128 gc = _mm_loadu_ps(row.grain + i);
        const __m128 cap = _mm_set1_ps(row.capillary), bonus = _mm_set1_ps(row.bonus);
        __m128 best_score = _mm_set1_ps(kNoScore);
        __m128i best = _mm_setzero_si128();
        const float* draws = row.table + cursor;
        // The four pixels' draws, turned so that each vector holds one candidate's.
        __m128 rhos[Count];
        for (int k = 0; k < Count; k += 4) {
            __m128 d0 = _mm_loadu_ps(draws + k), d1 = _mm_loadu_ps(draws + Count + k);
            __m128 d2 = _mm_loadu_ps(draws + 2 * Count + k), d3 = _mm_loadu_ps(draws + 3 * Count + k);
            _MM_TRANSPOSE4_PS(d0, d1, d2, d3);
            rhos[k] = d0;
            rhos[k + 1] = d1;
            rhos[k + 2] = d2;
            rhos[k + 3] = d3;
        }
        for (int k = 0; k < Count; ++k) {
            const __m128 rho = rhos[k];
            const __m128 diff = _mm_sub_ps(_mm_loadu_ps(row.cand_grain[k] + i), gc);
            __m128 score = _mm_add_ps(
                _mm_add_ps(_mm_mul_ps(cap, diff), _mm_sub_ps(W, _mm_loadu_ps(row.cand_water[k] + i))), rho);
            score = _mm_add_ps(score, _mm_and_ps(_mm_cmplt_ps(rho, _mm_set1_ps(row.cand_wind[k])), bonus));
            const __m128 better = _mm_cmpgt_ps(score, best_score);
            best_score = _mm_or_ps(_mm_and_ps(better, score), _mm_andnot_ps(better, best_score));
            const __m128i take = _mm_castps_si128(better);
            best = _mm_or_si128(_mm_and_si128(take, _mm_set1_epi32(k)), _mm_andnot_si128(take, best));
        }
        cursor += 4 * Count;
        if (cursor == row.table_count) cursor = 0;
        alignas(16) int32_t chosen[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(chosen), best);
        for (int j = 0; j < 4; ++j)
            transfer(row, i + j, chosen[j]);
    }
};

// Rows j * stride of eight floats from d, turned: out[k] holds d[j * stride + k] in lane j.
WATER_COLOR_AVX2_FN inline void turn_eight(const float* d, int stride, __m256* out) {
    __m256 r[8], t[8], s[8];
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j)
        r[j] = _mm256_loadu_ps(d + j * stride);
#pragma GCC unroll 4
    for (int j = 0; j < 8; j += 2) {
        t[j] = _mm256_unpacklo_ps(r[j], r[j + 1]);
        t[j + 1] = _mm256_unpackhi_ps(r[j], r[j + 1]);
    }
#pragma GCC unroll 2
    for (int j = 0; j < 8; j += 4) {
        s[j] = _mm256_shuffle_ps(t[j], t[j + 2], _MM_SHUFFLE(1, 0, 1, 0));
        s[j + 1] = _mm256_shuffle_ps(t[j], t[j + 2], _MM_SHUFFLE(3, 2, 3, 2));
        s[j + 2] = _mm256_shuffle_ps(t[j + 1], t[j + 3], _MM_SHUFFLE(1, 0, 1, 0));
        s[j + 3] = _mm256_shuffle_ps(t[j + 1], t[j + 3], _MM_SHUFFLE(3, 2, 3, 2));
    }
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        out[k] = _mm256_permute2f128_ps(s[k], s[k + 4], 0x20);
        out[k + 4] = _mm256_permute2f128_ps(s[k], s[k + 4], 0x31);
    }
}

WATER_COLOR_AVX2_FN inline __m256i channel8(__m256i p, int shift) {
    return _mm256_and_si256(_mm256_srli_epi32(p, shift), _mm256_set1_epi32(0x3FF));
}

// Eight pixels scored at once, carrying the best candidate's water along; the amounts and pigment shares
// come from the snapshots alone, so they are worked out side by side too. Only the live changes go pixel
// by pixel, in order, since a pixel may take water from the one before it.
struct eight_lanes {
    static constexpr int width = 8;
    WATER_COLOR_AVX2_FN static bool all_wet(const float* w) {
        return _mm256_movemask_ps(_mm256_cmp_ps(_mm256_loadu_ps(w), _mm256_setzero_ps(), _CMP_GT_OQ)) == 0xFF;
    }
    template <int Count>
    WATER_COLOR_AVX2_FN static void group(const flow_row<Count>& row, int32_t i, int32_t& cursor) {
        const __m256 W = _mm256_loadu_ps(row.water + i);
        const __m256 gc = _mm256_loadu_ps(row.grain + i);
        const __m256 cap = _mm256_set1_ps(row.capillary), bonus = _mm256_set1_ps(row.bonus);
        __m256 best_score = _mm256_set1_ps(kNoScore);
        __m256 best_water = _mm256_loadu_ps(row.cand_water[0] + i);
        __m256i best = _mm256_setzero_si256();
        const float* draws = row.table + cursor;
#pragma GCC unroll 2
        for (int kb = 0; kb < Count; kb += 8) {
            __m256 rhos[8];
            turn_eight(draws + kb, Count, rhos);
#pragma GCC unroll 8
            for (int k8 = 0; k8 < 8; ++k8) {
                const int k = kb + k8;
                const __m256 rho = rhos[k8];
                const __m256 wn = _mm256_loadu_ps(row.cand_water[k] + i);
                const __m256 diff = _mm256_sub_ps(_mm256_loadu_ps(row.cand_grain[k] + i), gc);
                __m256 score =
                    _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(cap, diff), _mm256_sub_ps(W, wn)), rho);
                // At most two directions have wind; adding nothing to the others changes no comparison.
                if (row.cand_wind[k] > 0)
                    score = _mm256_add_ps(
                        score, _mm256_and_ps(_mm256_cmp_ps(rho, _mm256_set1_ps(row.cand_wind[k]), _CMP_LT_OQ),
                                             bonus));
                const __m256 better = _mm256_cmp_ps(score, best_score, _CMP_GT_OQ);
                best_score = _mm256_blendv_ps(best_score, score, better);
                best_water = _mm256_blendv_ps(best_water, wn, better);
                best = _mm256_blendv_epi8(best, _mm256_set1_epi32(k), _mm256_castps_si256(better));
            }
        }
        cursor += 8 * Count;
        if (cursor == row.table_count) cursor = 0;
        const __m256 e = _mm256_mul_ps(_mm256_sub_ps(W, best_water), _mm256_set1_ps(row.amount));
        const int moving = _mm256_movemask_ps(_mm256_cmp_ps(e, _mm256_setzero_ps(), _CMP_GT_OQ));
        if (moving == 0) return;
        const __m256i k = _mm256_cvtps_epi32(_mm256_mul_ps(_mm256_div_ps(e, W), _mm256_set1_ps(65536.0f)));
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row.pigment + i));
        alignas(32) int32_t chosen[8];
        alignas(32) float amounts[8];
        alignas(32) uint32_t shares[3][8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(chosen), best);
        _mm256_store_ps(amounts, e);
        __m256i share[3];
        for (int c = 0; c < 3; ++c)
            share[c] = _mm256_srli_epi32(_mm256_mullo_epi32(channel8(p, 20 - 10 * c), k), 16);
        // With k at most 65536 a share never exceeds the centre's snapshot, which the live centre holds
        // at least (pigment leaves a pixel only as the centre): the packed shares come off without a
        // borrow and go onto the neighbour held to 1023 a channel.
        if (_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(k, _mm256_set1_epi32(65536)))) == 0) {
            alignas(32) uint32_t packed[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(packed),
                               _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(share[0], 20),
                                                               _mm256_slli_epi32(share[1], 10)),
                                               share[2]));
            for (int j = 0; j < 8; ++j) {
                if ((moving >> j & 1) == 0) continue;
                const int32_t at = i + j;
                const int b = chosen[j];
                row.live_pigment[at] = (row.live_pigment[at] & 0x3FFFFFFFu) - packed[j];
                uint32_t* neighbour = &row.cand_live_pigment[b][at];
                *neighbour = add_pigment_held(*neighbour, packed[j]);
                row.live_water[at] -= amounts[j];
                row.cand_live_water[b][at] += amounts[j];
            }
            return;
        }
        for (int c = 0; c < 3; ++c)
            _mm256_store_si256(reinterpret_cast<__m256i*>(shares[c]), share[c]);
        for (int j = 0; j < 8; ++j) {
            if ((moving >> j & 1) == 0) continue;
            const int32_t at = i + j;
            const int b = chosen[j];
            uint32_t* neighbour = &row.cand_live_pigment[b][at];
            if ((row.live_pigment[at] | *neighbour) != 0)
                give_pigment(&row.live_pigment[at], neighbour, shares[0][j], shares[1][j], shares[2][j]);
            row.live_water[at] -= amounts[j];
            row.cand_live_water[b][at] += amounts[j];
        }
    }
};

// The centre columns begin..end-1 of one row: wet pixels side by side go Lanes wide while their draws do
// not wrap round the table, the rest one at a time. Dry pixels draw nothing.
template <class Lanes, int Count>
inline void flow_row_pass(const flow_row<Count>& row, int32_t begin, int32_t end, int32_t& cursor) {
    constexpr int L = Lanes::width;
    for (int32_t i = begin; i < end;) {
        if (L > 1 && i + L <= end && cursor + L * Count <= row.table_count && Lanes::all_wet(row.water + i)) {
            Lanes::template group<Count>(row, i, cursor);
            i += L;
            continue;
        }
        if (row.water[i] > 0) transfer(row, i, best_candidate(row, i, cursor));
        ++i;
    }
}

template <int Count>
WATER_COLOR_AVX2_ROW void flow_row_eight(const flow_row<Count>& row, int32_t begin, int32_t end,
                                         int32_t& cursor) {
    flow_row_pass<eight_lanes>(row, begin, end, cursor);
}

// Pick-up, evaporation and deposition of one wet pixel; its water left.
inline float dry_pixel(const water_color_settings& s, float W, int32_t g, uint32_t* deposited,
                       uint32_t* suspended) {
    uint32_t d[3] = {pigment_red(*deposited), pigment_green(*deposited), pigment_blue(*deposited)};
    uint32_t p[3] = {pigment_red(*suspended), pigment_green(*suspended), pigment_blue(*suspended)};
    if (s.pickup > 0) {
        for (int c = 0; c < 3; ++c) {
            const auto t = static_cast<uint32_t>(float(d[c]) * s.pickup);
            d[c] -= t;
            p[c] += t;
        }
    }
    float E, fraction;
    if (W >= s.evaporation_threshold) {
        E = s.evaporation_threshold + (W - s.evaporation_threshold) * s.dry_rate;
        fraction = std::clamp(E / W, 0.0f, 1.0f);
        if (fraction < 1) fraction *= 1 + s.grain_soak_in * (float(g) / 255.0f - 1);
    } else {
        E = W;
        fraction = 1;
    }
    for (int c = 0; c < 3; ++c) {
        const auto t = static_cast<uint32_t>(float(p[c]) * fraction);
        p[c] -= t;
        d[c] += t;
    }
    *deposited = make_pigment(d[0], d[1], d[2]);
    *suspended = make_pigment(p[0], p[1], p[2]);
    return W - E;
}

inline __m128i min_epi32(__m128i a, __m128i b) {
    const __m128i gt = _mm_cmpgt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(gt, b), _mm_andnot_si128(gt, a));
}

inline __m128i channel4(__m128i p, int shift) {
    return _mm_and_si128(_mm_srli_epi32(p, shift), _mm_set1_epi32(0x3FF));
}

// dry_pixel for four pixels at once; lanes without water keep everything. The mask of the lanes still
// wet afterwards.
inline int dry_four(const water_color_settings& s, float* f, const int32_t* g, uint32_t* a, uint32_t* b) {
    const __m128 W = _mm_loadu_ps(f);
    const __m128 wet = _mm_cmpgt_ps(W, _mm_setzero_ps());
    if (_mm_movemask_ps(wet) == 0) return 0;
    const __m128i A = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i B = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    __m128i d[3] = {channel4(A, 20), channel4(A, 10), channel4(A, 0)};
    __m128i p[3] = {channel4(B, 20), channel4(B, 10), channel4(B, 0)};
    if (s.pickup > 0) {
        const __m128 k = _mm_set1_ps(s.pickup);
        for (int c = 0; c < 3; ++c) {
            const __m128i t = _mm_cvttps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(d[c]), k));
            d[c] = _mm_sub_epi32(d[c], t);
            p[c] = _mm_add_epi32(p[c], t);
        }
    }
    const __m128 thr = _mm_set1_ps(s.evaporation_threshold), one = _mm_set1_ps(1.0f);
    const __m128 above = _mm_cmpge_ps(W, thr);
    const __m128 E_above = _mm_add_ps(thr, _mm_mul_ps(_mm_sub_ps(W, thr), _mm_set1_ps(s.dry_rate)));
    __m128 fr = _mm_min_ps(_mm_max_ps(_mm_div_ps(E_above, W), _mm_setzero_ps()), one);
    const __m128 paper = _mm_div_ps(_mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(g))),
                                    _mm_set1_ps(255.0f));
    const __m128 soaked =
        _mm_mul_ps(fr, _mm_add_ps(one, _mm_mul_ps(_mm_set1_ps(s.grain_soak_in), _mm_sub_ps(paper, one))));
    const __m128 below_one = _mm_cmplt_ps(fr, one);
    fr = _mm_or_ps(_mm_and_ps(below_one, soaked), _mm_andnot_ps(below_one, fr));
    fr = _mm_or_ps(_mm_and_ps(above, fr), _mm_andnot_ps(above, one));
    const __m128 E = _mm_or_ps(_mm_and_ps(above, E_above), _mm_andnot_ps(above, W));
    for (int c = 0; c < 3; ++c) {
        const __m128i t = _mm_cvttps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(p[c]), fr));
        p[c] = _mm_sub_epi32(p[c], t);
        d[c] = _mm_add_epi32(d[c], t);
    }
    const __m128i most = _mm_set1_epi32(int32_t(kPigmentMost));
    auto pack = [&](const __m128i* ch) {
        return _mm_or_si128(_mm_or_si128(_mm_slli_epi32(min_epi32(ch[0], most), 20),
                                         _mm_slli_epi32(min_epi32(ch[1], most), 10)),
                            min_epi32(ch[2], most));
    };
    const __m128i keep = _mm_castps_si128(wet);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(a),
                     _mm_or_si128(_mm_and_si128(keep, pack(d)), _mm_andnot_si128(keep, A)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(b),
                     _mm_or_si128(_mm_and_si128(keep, pack(p)), _mm_andnot_si128(keep, B)));
    const __m128 left = _mm_sub_ps(W, E);
    _mm_storeu_ps(f, _mm_or_ps(_mm_and_ps(wet, left), _mm_andnot_ps(wet, W)));
    return _mm_movemask_ps(_mm_and_ps(wet, _mm_cmpgt_ps(left, _mm_setzero_ps())));
}

// Three channels of eight pixels packed, each held to 1023.
WATER_COLOR_AVX2_FN inline __m256i pack_eight(const __m256i* ch) {
    const __m256i most = _mm256_set1_epi32(int32_t(kPigmentMost));
    return _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(_mm256_min_epi32(ch[0], most), 20),
                                           _mm256_slli_epi32(_mm256_min_epi32(ch[1], most), 10)),
                           _mm256_min_epi32(ch[2], most));
}

// dry_four eight wide, the same operations: min and max keep their operand order, so a quotient that is
// no number turns out as it does four wide.
WATER_COLOR_AVX2_FN inline int dry_eight(const water_color_settings& s, float* f, const int32_t* g,
                                         uint32_t* a, uint32_t* b) {
    const __m256 W = _mm256_loadu_ps(f);
    const __m256 wet = _mm256_cmp_ps(W, _mm256_setzero_ps(), _CMP_GT_OQ);
    if (_mm256_movemask_ps(wet) == 0) return 0;
    const __m256i A = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
    const __m256i B = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
    __m256i d[3] = {channel8(A, 20), channel8(A, 10), channel8(A, 0)};
    __m256i p[3] = {channel8(B, 20), channel8(B, 10), channel8(B, 0)};
    if (s.pickup > 0) {
        const __m256 k = _mm256_set1_ps(s.pickup);
        for (int c = 0; c < 3; ++c) {
            const __m256i t = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(d[c]), k));
            d[c] = _mm256_sub_epi32(d[c], t);
            p[c] = _mm256_add_epi32(p[c], t);
        }
    }
    const __m256 thr = _mm256_set1_ps(s.evaporation_threshold), one = _mm256_set1_ps(1.0f);
    const __m256 above = _mm256_cmp_ps(W, thr, _CMP_GE_OQ);
    const __m256 E_above =
        _mm256_add_ps(thr, _mm256_mul_ps(_mm256_sub_ps(W, thr), _mm256_set1_ps(s.dry_rate)));
    __m256 fr = _mm256_min_ps(_mm256_max_ps(_mm256_div_ps(E_above, W), _mm256_setzero_ps()), one);
    const __m256 paper = _mm256_div_ps(
        _mm256_cvtepi32_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(g))), _mm256_set1_ps(255.0f));
    const __m256 soaked = _mm256_mul_ps(
        fr, _mm256_add_ps(one, _mm256_mul_ps(_mm256_set1_ps(s.grain_soak_in), _mm256_sub_ps(paper, one))));
    fr = _mm256_blendv_ps(fr, soaked, _mm256_cmp_ps(fr, one, _CMP_LT_OS));
    fr = _mm256_blendv_ps(one, fr, above);
    const __m256 E = _mm256_blendv_ps(W, E_above, above);
    for (int c = 0; c < 3; ++c) {
        const __m256i t = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(p[c]), fr));
        p[c] = _mm256_sub_epi32(p[c], t);
        d[c] = _mm256_add_epi32(d[c], t);
    }
    const __m256i keep = _mm256_castps_si256(wet);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(a), _mm256_blendv_epi8(A, pack_eight(d), keep));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(b), _mm256_blendv_epi8(B, pack_eight(p), keep));
    const __m256 left = _mm256_sub_ps(W, E);
    _mm256_storeu_ps(f, _mm256_blendv_ps(W, left, wet));
    return _mm256_movemask_ps(_mm256_and_ps(wet, _mm256_cmp_ps(left, _mm256_setzero_ps(), _CMP_GT_OQ)));
}

// One row of the drying pass, Lanes pixels at a time (1, 4 or 8) and the rest singly; row_low and
// row_high receive the first and last position still wet (count and -1 when none).
template <int Lanes>
inline void dry_row_pass(const water_color_settings& s, float* f, const int32_t* g, uint32_t* a, uint32_t* b,
                         int32_t count, int32_t& row_low, int32_t& row_high) {
    row_low = count;
    row_high = -1;
    int32_t j = 0;
    if constexpr (Lanes > 1) {
        for (; j + Lanes <= count; j += Lanes) {
            int still;
            if constexpr (Lanes == 8)
                still = dry_eight(s, f + j, g + j, a + j, b + j);
            else
                still = dry_four(s, f + j, g + j, a + j, b + j);
            if (still == 0) continue;
            row_low = std::min(row_low, j + __builtin_ctz(unsigned(still)));
            row_high = std::max(row_high, j + 31 - __builtin_clz(unsigned(still)));
        }
    }
    for (; j < count; ++j) {
        if (!(f[j] > 0)) continue;
        f[j] = dry_pixel(s, f[j], g[j], &a[j], &b[j]);
        if (f[j] > 0) {
            row_low = std::min(row_low, j);
            row_high = std::max(row_high, j);
        }
    }
}

WATER_COLOR_AVX2_ROW inline void dry_row_eight(const water_color_settings& s, float* f, const int32_t* g,
                                               uint32_t* a, uint32_t* b, int32_t count, int32_t& row_low,
                                               int32_t& row_high) {
    dry_row_pass<8>(s, f, g, a, b, count, row_low, row_high);
}

} // namespace water_color_lanes
