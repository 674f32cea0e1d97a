// Method table and row kernels of the computed dabs.
// Pixels are 32-bit: top byte, red, green, blue. On layers the top byte is 255 minus coverage and the
// colour is not premultiplied; on the canvas the top byte is the selection mask and is kept.
#include "Platform/Daubery/dab_methods.h"

#include <algorithm>
#include <cmath>

#include <emmintrin.h>

namespace {

using K = DabKernel;
using C = DabCoverage;
using G = DabGrain;

constexpr DabMethod kMethods[] = {
    {1, K::cover, C::flat, G::none, false, false},        // FlatOverwrite
    {2, K::cover, C::soft, G::none, false, false},        // Opacity
    {3, K::buildup, C::soft, G::none, false, false},      // Subtractive
    {4, K::cover, C::soft, G::soft, false, false},        // GrainFlatOpacity
    {5, K::cover, C::soft, G::soft, false, false},        // (unnamed cover method)
    {6, K::buildup, C::soft, G::soft, false, false},      // GrainPenSubtractive
    {7, K::cover, C::soft, G::threshold, false, false},   // GrainThresholdOverwrite
    {8, K::cover, C::soft, G::bandpass, false, false},    // GrainBandpassOpacity
    {9, K::buildup, C::soft, G::bandpass, false, false},  // GrainBandpassSubtractive
    {10, K::buildup, C::bandpass, G::none, false, false}, // BandpassSubtractive
    {11, K::cover, C::soft, G::none, true, false},        // CloneOpacity
    {12, K::cover, C::soft, G::soft, true, false},        // GrainCloneOpacity
    {13, K::cover, C::flat, G::none, true, false},        // CloneFlatOverwrite
    {14, K::cover, C::soft, G::bandpass, true, false},    // GrainCloneBandpassOpacity
    {15, K::eraser, C::soft, G::none, false, false},      // Eraser
    {16, K::colorize, C::soft, G::none, false, false},    // MaskColorize
    {17, K::cover, C::soft, G::none, false, false},       // Drop
    {18, K::cover, C::soft, G::none, true, false},        // CloneDrop
    {19, K::remove_density, C::soft, G::none, false, false},
    {20, K::increase_density, C::soft, G::none, false, false},
    {21, K::buildup, C::soft, G::threshold, false, false}, // GrainThresholdSubtractive
    {25, K::cover, C::soft, G::soft, false, false},        // GrainDrop
    {26, K::cover, C::flat, G::none, false, false},        // HardDrop
    {27, K::cover, C::flat, G::soft, false, false},        // HardGrainDrop
    {28, K::mask, C::soft, G::none, false, false},         // Frisket
    {29, K::mask, C::flat, G::none, false, false},         // FlatFrisket
    {30, K::mask, C::soft, G::bandpass, false, false},     // GrainBandpassOpacityMask
    {31, K::mask, C::soft, G::threshold, false, false},    // GrainThresholdOverwriteMask
    {32, K::mask, C::soft, G::soft, false, false},         // GrainPenOpacityMask
    {33, K::mask, C::flat, G::none, false, true},          // Linoleum
    {34, K::colorize, C::soft, G::soft, false, false},     // GrainColorize
};

inline int chan(uint32_t p, int shift) {
    return static_cast<int>((p >> shift) & 0xFF);
}

inline float lum(uint32_t p) {
    return 0.299f * static_cast<float>(chan(p, 16)) + 0.587f * static_cast<float>(chan(p, 8)) +
           0.114f * static_cast<float>(chan(p, 0));
}

inline uint32_t to_byte(float v) {
    return static_cast<uint32_t>(std::min(255.0f, std::max(0.0f, v + 0.5f)));
}

inline uint32_t pack(uint32_t top, float r, float g, float b) {
    return (top << 24) | (to_byte(r) << 16) | (to_byte(g) << 8) | to_byte(b);
}

// Moves the colour channels of d towards p by w/65536, keeping d's top byte.
inline uint32_t mix_rgb(uint32_t d, uint32_t p, int32_t w) {
    uint32_t out = d & 0xFF000000u;
    for (int s = 0; s <= 16; s += 8) {
        int dc = chan(d, s), pc = chan(p, s);
        int v = dc + (((pc - dc) * w + 0x8000) >> 16);
        out |= static_cast<uint32_t>(v) << s;
    }
    return out;
}

inline float alpha_of(uint32_t p) {
    return static_cast<float>(255 - chan(p, 24)) * (1.0f / 255.0f);
}

inline uint32_t top_of_alpha(float a) {
    return 255u - to_byte(a * 255.0f);
}

// Walks the row, skipping uncovered pixels; op(pixel, coverage, colour) gives the new pixel.
template <class Op>
bool walk(uint32_t* px, const float* cov, uint32_t colour, const uint32_t* colours, int n, Op op) {
    bool any = false;
    for (int i = 0; i < n; ++i) {
        float c = cov[i];
        if (c <= 0.0f) continue;
        any = true;
        px[i] = op(px[i], std::min(c, 1.0f), colours ? colours[i] : colour);
    }
    return any;
}

} // namespace

// The cover rows come in two kinds, one body each: plain, where each pixel moves from what it is now
// by the dab's coverage, and held, through a stroke's record (before: the pixels as they were before the
// stroke; held: the highest coverage laid there so far), where only a pixel whose coverage here is
// above held changes, held rising to it and the pixel becoming the paint over before by it.
namespace {

// Canvas pixels and layers whose coverage stays: each channel moves towards the paint by the
// coverage, d + (p - d) * c in single precision, rounded to nearest (ties to even); the top byte
// stays. A coverage of 0 leaves a pixel exactly as it was.
template <bool kHeld>
bool cover_rgb_scalar(uint32_t* px, const uint32_t* before, float* held, const float* cov, uint32_t colour,
                      const uint32_t* colours, int n) {
    bool any = false;
    for (int i = 0; i < n; ++i) {
        float c = cov[i];
        if constexpr (kHeld) {
            if (!(c > held[i])) continue;
            held[i] = c;
            any = true;
        } else {
            any |= c > 0.0f;
        }
        uint32_t d = kHeld ? before[i] : px[i], p = colours ? colours[i] : colour;
        uint32_t out = px[i] & 0xFF000000u;
        for (int s = 0; s <= 16; s += 8) {
            float dc = static_cast<float>((d >> s) & 0xFF), pc = static_cast<float>((p >> s) & 0xFF);
            out |= static_cast<uint32_t>(std::nearbyint(dc + (pc - dc) * c)) << s;
        }
        px[i] = out;
    }
    return any;
}

// The lanes of four pixels that this dab covers: with a stroke's record, those above the highest coverage
// laid so far (which rises with them); without one, those above zero.
template <bool kHeld>
inline __m128 covered_lanes(__m128 c, [[maybe_unused]] float* held, [[maybe_unused]] int i) {
    if constexpr (kHeld) {
        __m128 h = _mm_loadu_ps(held + i);
        __m128 raise = _mm_cmpgt_ps(c, h);
        _mm_storeu_ps(held + i, _mm_or_ps(_mm_and_ps(raise, c), _mm_andnot_ps(raise, h)));
        return raise;
    } else {
        return _mm_cmpgt_ps(c, _mm_setzero_ps());
    }
}

// Red, green and blue of four pixels as floats.
inline void unpack_channels(__m128i p, __m128& r, __m128& g, __m128& b) {
    const __m128i byte = _mm_set1_epi32(0xFF);
    r = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(p, 16), byte));
    g = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(p, 8), byte));
    b = _mm_cvtepi32_ps(_mm_and_si128(p, byte));
}

// The same four pixels at a time with SSE2; the tail goes through the scalar form.
template <bool kHeld>
bool cover_rgb_vector(uint32_t* px, const uint32_t* before, float* held, const float* cov, uint32_t colour,
                      const uint32_t* colours, int n) {
    const __m128i top = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    __m128 pr, pg, pb;
    unpack_channels(_mm_set1_epi32(static_cast<int>(colour)), pr, pg, pb);
    __m128 covered = _mm_setzero_ps();
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128 c = _mm_loadu_ps(cov + i);
        __m128 raise = covered_lanes<kHeld>(c, held, i);
        covered = _mm_or_ps(covered, raise);
        __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i));
        __m128i d = kHeld ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(before + i)) : now;
        if (colours)
            unpack_channels(_mm_loadu_si128(reinterpret_cast<const __m128i*>(colours + i)), pr, pg, pb);
        __m128 dr, dg, db;
        unpack_channels(d, dr, dg, db);
        __m128i r = _mm_cvtps_epi32(_mm_add_ps(dr, _mm_mul_ps(_mm_sub_ps(pr, dr), c)));
        __m128i g = _mm_cvtps_epi32(_mm_add_ps(dg, _mm_mul_ps(_mm_sub_ps(pg, dg), c)));
        __m128i b = _mm_cvtps_epi32(_mm_add_ps(db, _mm_mul_ps(_mm_sub_ps(pb, db), c)));
        __m128i out =
            _mm_or_si128(_mm_and_si128(now, top),
                         _mm_or_si128(_mm_slli_epi32(r, 16), _mm_or_si128(_mm_slli_epi32(g, 8), b)));
        if constexpr (kHeld) {
            __m128i keep = _mm_castps_si128(raise);
            out = _mm_or_si128(_mm_and_si128(keep, out), _mm_andnot_si128(keep, now));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(px + i), out);
    }
    bool any = _mm_movemask_ps(covered) != 0;
    if (i < n)
        any |= cover_rgb_scalar<kHeld>(px + i, kHeld ? before + i : nullptr, kHeld ? held + i : nullptr,
                                       cov + i, colour, colours ? colours + i : nullptr, n - i);
    return any;
}

// Layers: coverage grows by the dab's, a + c (1 - a), and the colour is the mix of paint and pixel by
// their shares of it; uncovered pixels stay exactly as they were.
template <bool kHeld>
bool cover_layer_scalar(uint32_t* px, const uint32_t* before, float* held, const float* cov, uint32_t colour,
                        const uint32_t* colours, int n) {
    bool any = false;
    for (int i = 0; i < n; ++i) {
        float c = std::min(cov[i], 1.0f);
        if constexpr (kHeld) {
            if (!(c > held[i])) continue;
            held[i] = c;
        } else {
            if (!(c > 0.0f)) continue;
        }
        any = true;
        uint32_t d = kHeld ? before[i] : px[i], p = colours ? colours[i] : colour;
        float a = static_cast<float>(255 - static_cast<int>(d >> 24)) * (1.0f / 255.0f);
        float an = a + c * (1.0f - a);
        float kd = (a * (1.0f - c)) / an, kp = c / an;
        uint32_t out = static_cast<uint32_t>(
                           255 - static_cast<int>(std::min(255.0f, std::max(0.0f, an * 255.0f + 0.5f))))
                       << 24;
        for (int s = 0; s <= 16; s += 8) {
            float v = static_cast<float>((p >> s) & 0xFF) * kp + static_cast<float>((d >> s) & 0xFF) * kd;
            out |= static_cast<uint32_t>(std::min(255.0f, std::max(0.0f, v + 0.5f))) << s;
        }
        px[i] = out;
    }
    return any;
}

template <bool kHeld>
bool cover_layer_vector(uint32_t* px, const uint32_t* before, float* held, const float* cov, uint32_t colour,
                        const uint32_t* colours, int n) {
    const __m128i full = _mm_set1_epi32(255);
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), half = _mm_set1_ps(0.5f);
    const __m128 c255 = _mm_set1_ps(255.0f), inv255 = _mm_set1_ps(1.0f / 255.0f);
    __m128 pr, pg, pb;
    unpack_channels(_mm_set1_epi32(static_cast<int>(colour)), pr, pg, pb);
    __m128 covered = zero;
    auto to_byte = [&](__m128 v) {
        return _mm_cvttps_epi32(_mm_min_ps(c255, _mm_max_ps(zero, _mm_add_ps(v, half))));
    };
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128 c = _mm_min_ps(_mm_loadu_ps(cov + i), one);
        __m128 on = covered_lanes<kHeld>(c, held, i);
        covered = _mm_or_ps(covered, on);
        __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i));
        __m128i d = kHeld ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(before + i)) : now;
        if (colours)
            unpack_channels(_mm_loadu_si128(reinterpret_cast<const __m128i*>(colours + i)), pr, pg, pb);
        __m128 a = _mm_mul_ps(_mm_cvtepi32_ps(_mm_sub_epi32(full, _mm_srli_epi32(d, 24))), inv255);
        __m128 an = _mm_add_ps(a, _mm_mul_ps(c, _mm_sub_ps(one, a)));
        __m128 kd = _mm_div_ps(_mm_mul_ps(a, _mm_sub_ps(one, c)), an);
        __m128 kp = _mm_div_ps(c, an);
        __m128 dr, dg, db;
        unpack_channels(d, dr, dg, db);
        __m128i r = to_byte(_mm_add_ps(_mm_mul_ps(pr, kp), _mm_mul_ps(dr, kd)));
        __m128i g = to_byte(_mm_add_ps(_mm_mul_ps(pg, kp), _mm_mul_ps(dg, kd)));
        __m128i b = to_byte(_mm_add_ps(_mm_mul_ps(pb, kp), _mm_mul_ps(db, kd)));
        __m128i top = _mm_sub_epi32(full, to_byte(_mm_mul_ps(an, c255)));
        __m128i out =
            _mm_or_si128(_mm_slli_epi32(top, 24),
                         _mm_or_si128(_mm_slli_epi32(r, 16), _mm_or_si128(_mm_slli_epi32(g, 8), b)));
        __m128i keep = _mm_castps_si128(on);
        out = _mm_or_si128(_mm_and_si128(keep, out), _mm_andnot_si128(keep, now));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(px + i), out);
    }
    bool any = _mm_movemask_ps(covered) != 0;
    if (i < n)
        any |= cover_layer_scalar<kHeld>(px + i, kHeld ? before + i : nullptr, kHeld ? held + i : nullptr,
                                         cov + i, colour, colours ? colours + i : nullptr, n - i);
    return any;
}

} // namespace

bool cover_rgb_row_scalar(uint32_t* px, const float* cov, uint32_t colour, const uint32_t* colours, int n) {
    return cover_rgb_scalar<false>(px, nullptr, nullptr, cov, colour, colours, n);
}
bool cover_rgb_row_vector(uint32_t* px, const float* cov, uint32_t colour, const uint32_t* colours, int n) {
    return cover_rgb_vector<false>(px, nullptr, nullptr, cov, colour, colours, n);
}
bool cover_layer_row_scalar(uint32_t* px, const float* cov, uint32_t colour, const uint32_t* colours, int n) {
    return cover_layer_scalar<false>(px, nullptr, nullptr, cov, colour, colours, n);
}
bool cover_layer_row_vector(uint32_t* px, const float* cov, uint32_t colour, const uint32_t* colours, int n) {
    return cover_layer_vector<false>(px, nullptr, nullptr, cov, colour, colours, n);
}
bool cover_rgb_held_row_scalar(uint32_t* px, const uint32_t* before, float* held, const float* cov,
                               uint32_t colour, const uint32_t* colours, int n) {
    return cover_rgb_scalar<true>(px, before, held, cov, colour, colours, n);
}
bool cover_rgb_held_row_vector(uint32_t* px, const uint32_t* before, float* held, const float* cov,
                               uint32_t colour, const uint32_t* colours, int n) {
    return cover_rgb_vector<true>(px, before, held, cov, colour, colours, n);
}
bool cover_layer_held_row_scalar(uint32_t* px, const uint32_t* before, float* held, const float* cov,
                                 uint32_t colour, const uint32_t* colours, int n) {
    return cover_layer_scalar<true>(px, before, held, cov, colour, colours, n);
}
bool cover_layer_held_row_vector(uint32_t* px, const uint32_t* before, float* held, const float* cov,
                                 uint32_t colour, const uint32_t* colours, int n) {
    return cover_layer_vector<true>(px, before, held, cov, colour, colours, n);
}

bool combine_held_cover_row(DabTargetKind target, uint32_t* pixels, const uint32_t* before, float* held,
                            const float* cov, uint32_t colour, const uint32_t* colours, int count) {
    if (!target.layer || target.preserve_transparency)
        return cover_rgb_held_row_vector(pixels, before, held, cov, colour, colours, count);
    return cover_layer_held_row_vector(pixels, before, held, cov, colour, colours, count);
}

namespace {

bool cover_row(DabTargetKind t, uint32_t* px, const float* cov, uint32_t colour, const uint32_t* colours,
               int n) {
    if (!t.layer || t.preserve_transparency) {
        return cover_rgb_row_vector(px, cov, colour, colours, n);
    }
    return cover_layer_row_vector(px, cov, colour, colours, n);
}

// Ink: each channel is multiplied by the paint's, weighted by coverage. On a layer the result is what
// the layer shows over white, and its coverage grows by the paint's strength.
bool buildup_row(DabTargetKind t, uint32_t* px, const float* cov, uint32_t colour, const uint32_t* colours,
                 int n) {
    bool layer = t.layer && !t.preserve_transparency;
    return walk(px, cov, colour, colours, n, [layer](uint32_t d, float c, uint32_t p) {
        float f[3];
        for (int k = 0; k < 3; ++k)
            f[k] = 1.0f - c + c * static_cast<float>(chan(p, 16 - 8 * k)) / 255.0f;
        if (!layer) {
            return pack(d >> 24, static_cast<float>(chan(d, 16)) * f[0],
                        static_cast<float>(chan(d, 8)) * f[1], static_cast<float>(chan(d, 0)) * f[2]);
        }
        float a = alpha_of(d);
        float strength = 1.0f - static_cast<float>(std::min({chan(p, 16), chan(p, 8), chan(p, 0)})) / 255.0f;
        float an = 1.0f - (1.0f - a) * (1.0f - c * strength);
        if (an <= 0.0f) return d;
        float out[3];
        for (int k = 0; k < 3; ++k) {
            float seen = 255.0f + (static_cast<float>(chan(d, 16 - 8 * k)) - 255.0f) * a; // over white
            float res = seen * f[k];
            out[k] = 255.0f - (255.0f - res) / an;
        }
        return pack(top_of_alpha(an), out[0], out[1], out[2]);
    });
}

bool eraser_row(DabTargetKind t, uint32_t* px, const float* cov, int n, uint32_t paper) {
    if (t.layer) {
        if (t.preserve_transparency) return false;
        return walk(px, cov, 0, nullptr, n, [](uint32_t d, float c, uint32_t) {
            return (top_of_alpha(alpha_of(d) * (1.0f - c)) << 24) | (d & 0xFFFFFF);
        });
    }
    return walk(px, cov, paper, nullptr, n, [](uint32_t d, float c, uint32_t p) {
        return mix_rgb(d, p, static_cast<int32_t>(c * 65536.0f + 0.5f));
    });
}

// Density: a channel's density is -log of its reflectance; removing or adding a share of it keeps the
// hue while lightening or deepening.
bool density_row(bool increase, DabTargetKind t, uint32_t* px, const float* cov, int n) {
    if (t.layer && !t.preserve_transparency && !increase) {
        return walk(px, cov, 0, nullptr, n, [](uint32_t d, float c, uint32_t) {
            return (top_of_alpha(alpha_of(d) * (1.0f - c)) << 24) | (d & 0xFFFFFF);
        });
    }
    return walk(px, cov, 0, nullptr, n, [increase](uint32_t d, float c, uint32_t) {
        float e = increase ? 1.0f + c : 1.0f - c;
        float out[3];
        for (int k = 0; k < 3; ++k)
            out[k] = 255.0f * std::pow(static_cast<float>(chan(d, 16 - 8 * k)) / 255.0f, e);
        return pack(d >> 24, out[0], out[1], out[2]);
    });
}

bool colorize_row(uint32_t* px, const float* cov, uint32_t colour, const uint32_t* colours, int n) {
    return walk(px, cov, colour, colours, n, [](uint32_t d, float c, uint32_t p) {
        float shift = lum(d) - lum(p);
        uint32_t target =
            pack(0, static_cast<float>(chan(p, 16)) + shift, static_cast<float>(chan(p, 8)) + shift,
                 static_cast<float>(chan(p, 0)) + shift);
        return mix_rgb(d, target, static_cast<int32_t>(c * 65536.0f + 0.5f));
    });
}

// The canvas mask: dark paint masks (towards 0xff, not selected), light paint selects. On a layer the
// same paint sets its coverage: dark paint makes it opaque.
bool mask_row(bool invert, DabTargetKind t, uint32_t* px, const float* cov, uint32_t colour,
              const uint32_t* colours, int n) {
    if (t.layer) {
        if (t.preserve_transparency) return false; // the layer's coverage is what stays
        return walk(px, cov, colour, colours, n, [invert](uint32_t d, float c, uint32_t p) {
            float target = invert ? lum(p) / 255.0f : 1.0f - lum(p) / 255.0f;
            float a = alpha_of(d);
            float an = a + (target - a) * c;
            uint32_t rgb = a > 0.0f ? (d & 0xFFFFFF) : (p & 0xFFFFFF);
            return (top_of_alpha(an) << 24) | rgb;
        });
    }
    return walk(px, cov, colour, colours, n, [invert](uint32_t d, float c, uint32_t p) {
        float target = invert ? lum(p) : 255.0f - lum(p);
        float m = static_cast<float>(chan(d, 24));
        return (to_byte(m + (target - m) * c) << 24) | (d & 0xFFFFFF);
    });
}

} // namespace

DabMethod dab_method_for(int16_t pen_type) {
    for (const DabMethod& m : kMethods)
        if (m.pen_type == pen_type) return m;
    return DabMethod{pen_type, K::none, C::soft, G::none, false, false};
}

bool combine_dab_row(DabKernel kernel, bool invert_target, DabTargetKind target, uint32_t* pixels,
                     const float* cov, uint32_t colour, const uint32_t* colours, int count, uint32_t paper) {
    switch (kernel) {
    case K::cover:
        return cover_row(target, pixels, cov, colour, colours, count);
    case K::buildup:
        return buildup_row(target, pixels, cov, colour, colours, count);
    case K::eraser:
        return eraser_row(target, pixels, cov, count, paper);
    case K::remove_density:
        return density_row(false, target, pixels, cov, count);
    case K::increase_density:
        return density_row(true, target, pixels, cov, count);
    case K::colorize:
        return colorize_row(pixels, cov, colour, colours, count);
    case K::mask:
        return mask_row(invert_target, target, pixels, cov, colour, colours, count);
    case K::none:
        break;
    }
    return false;
}
