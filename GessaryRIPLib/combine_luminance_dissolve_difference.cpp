// Three per-channel methods that do not follow the plain blend: lighter luminance changes only the
// pixels that the source outshines, dissolve copies pixels by a random draw against the weight, and
// difference subtracts the weighted source without dithering.
#include <algorithm>
#include <cstdlib>

#include "GessaryRIPLib/combine_variants.h"
#include "Source/Base/random_generator.h"

namespace {

int32_t luminance(uint32_t pixel) {
    return 30 * int32_t((pixel >> 16) & 0xFF) + 59 * int32_t((pixel >> 8) & 0xFF) +
           11 * int32_t(pixel & 0xFF);
}

struct LighterLuminance {
    static constexpr bool kDither = true;

    // 32-bit pixels: only where the source is lighter does the destination move towards it by w.
    template <Variant V, class Ring>
    static uint32_t colour(uint32_t d, uint32_t s, uint32_t w, uint32_t /*op*/, Ring& ring) {
        if (luminance(s) > luminance(d)) return dither_mix(d, s, w, ring.next());
        return d & 0x00FFFFFFu;
    }

    // The lighter pixel (the destination on a tie) is scaled by the opacity and laid over the other.
    static uint32_t float_pixel(uint32_t d, uint32_t s, uint32_t op) {
        const bool source_wins = luminance(s) > luminance(d);
        float aw, w[3], ao, o[3];
        float_pixel::unpack(source_wins ? s : d, aw, w[0], w[1], w[2]);
        float_pixel::unpack(source_wins ? d : s, ao, o[0], o[1], o[2]);
        float_pixel::scale(static_cast<float>(op) / 65536.0f, aw, w[0], w[1], w[2]);
        float out[3];
        for (int c = 0; c < 3; ++c)
            out[c] = w[c] + (1.0f - aw) * o[c];
        return float_pixel::pack(aw + ao - aw * ao, out[0], out[1], out[2]);
    }
};

// One step of the library's generator per pixel; R is bits 12..27 of the new state.
uint32_t dissolve_draw() {
    random_next();
    return (static_cast<uint32_t>(random_state) >> 12) & 0xFFFFu;
}

struct Dissolve {
    static constexpr bool kDither = false;

    // 32-bit pixels: the source's colour replaces the destination's when the weight reaches the draw.
    template <Variant V, class Ring>
    static uint32_t colour(uint32_t d, uint32_t s, uint32_t w, uint32_t /*op*/, Ring&) {
        return w >= dissolve_draw() ? (s & 0x00FFFFFFu) : (d & 0x00FFFFFFu);
    }

    // Premultiplied floats: a pixel that passes is laid over as the normal method does, top byte
    // included; one that fails stays whole.
    static uint32_t float_pixel(uint32_t d, uint32_t s, uint32_t op) {
        const uint32_t w = variant_weight<Variant::mask_flat>(op, s >> 24, d >> 24);
        if (w < dissolve_draw()) return d;
        return float_channels(d, s, op,
                              [](const FloatPair& p, int c) { return p.S[c] + (1.0f - p.as) * p.D[c]; });
    }
};

struct Difference {
    static constexpr bool kDither = false;

    // 32-bit pixels: each channel becomes |Cd - ((w x Cs) >> 16)|.
    template <Variant V, class Ring>
    static uint32_t colour(uint32_t d, uint32_t s, uint32_t w, uint32_t /*op*/, Ring&) {
        return per_channel(d, s, [w](int32_t cd, int32_t cs) {
            return std::abs(cd - static_cast<int32_t>((w * static_cast<uint32_t>(cs)) >> 16));
        });
    }

    // Premultiplied floats 0..1: Out = S + D - 2 min(a_s D, a_d S).
    static uint32_t float_pixel(uint32_t d, uint32_t s, uint32_t op) {
        return float_channels(d, s, op, [](const FloatPair& p, int c) {
            float S = p.S[c], D = p.D[c];
            return S + D - 2.0f * std::min(p.as * D, p.ad * S);
        });
    }
};

} // namespace

const MethodProcs kLighterLuminanceProcs = make_method_procs<LighterLuminance>();
const MethodProcs kDissolveProcs = make_method_procs<Dissolve>();
const MethodProcs kDifferenceProcs = make_method_procs<Difference>();
