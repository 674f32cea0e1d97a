// Composite methods whose target colour is worked out channel by channel and then reached by the
// dithered blend: invert, multiply, screen, overlay, soft light, hard light, darken and lighten.
// Their mask_float forms combine premultiplied channels with both coverages as alphas.
#include <algorithm>

#include "GessaryRIPLib/combine_variants.h"

namespace {

// A method given by its target T(cd, cs) and its float result Out(pair, channel).
template <class T> struct Pattern {
    static constexpr bool kDither = true;

    // 32-bit pixels, colour bytes 0..255: towards the per-channel target by w.
    template <Variant V, class Ring>
    static uint32_t colour(uint32_t d, uint32_t s, uint32_t w, uint32_t /*op*/, Ring& ring) {
        return dither_mix(d, per_channel(d, s, T::target), w, ring.next());
    }

    // Premultiplied floats 0..1, source scaled by the opacity.
    static uint32_t float_pixel(uint32_t d, uint32_t s, uint32_t op) {
        return float_channels(d, s, op, T::out);
    }
};

struct Invert {
    static int32_t target(int32_t cd, int32_t) { return 255 - cd; }
    static float out(const FloatPair& p, int c) {
        float S = p.S[c], D = p.D[c];
        return p.as * p.ad + D + (1.0f - p.ad) * S - 2.0f * p.as * D;
    }
};

struct Multiply {
    // Divided by 256, so white over white gives 254.
    static int32_t target(int32_t cd, int32_t cs) { return (cd * cs) >> 8; }
    static float out(const FloatPair& p, int c) {
        float S = p.S[c], D = p.D[c];
        return S * (1.0f - p.ad) + S * D + (1.0f - p.as) * D;
    }
};

struct Screen {
    static int32_t target(int32_t cd, int32_t cs) { return 255 - ((255 - cd) * (255 - cs)) / 255; }
    static float out(const FloatPair& p, int c) {
        float S = p.S[c], D = p.D[c];
        return S + D - S * D;
    }
};

// Overlay and hard light use 511 so that a deciding channel of 128 gives the other channel exactly.
struct Overlay {
    static int32_t target(int32_t cd, int32_t cs) {
        if (cd < 128) return (2 * cd * cs) / 255;
        return 255 - ((511 - 2 * cd) * (255 - cs)) / 255;
    }
    static float out(const FloatPair& p, int c) {
        float S = p.S[c], D = p.D[c];
        if (2.0f * D >= p.ad)
            return (1.0f - p.ad) * S + (1.0f - p.as) * D + p.as * p.ad - 2.0f * (p.as - S) * (p.ad - D);
        return (1.0f - p.ad) * S + (1.0f - p.as) * D + 2.0f * S * D;
    }
};

struct HardLight {
    static int32_t target(int32_t cd, int32_t cs) {
        if (cs < 128) return (2 * cd * cs) / 255;
        return 255 - ((511 - 2 * cs) * (255 - cd)) / 255;
    }
    static float out(const FloatPair& p, int c) {
        float S = p.S[c], D = p.D[c];
        if (2.0f * S >= p.as)
            return (1.0f - p.ad) * S + (1.0f - p.as) * D + p.as * p.ad - 2.0f * (p.ad - D) * (p.as - S);
        return (1.0f - p.ad) * S + (1.0f - p.as) * D + 2.0f * S * D;
    }
};

struct SoftLight {
    static int32_t target(int32_t cd, int32_t cs) {
        if (cs >= 128) return cd + ((cs - 128) * (255 - cd)) / 510;
        return cd - (cd * (128 - cs)) / 510;
    }
    // The integer variants' curve in float, laid over like any blend: a_s a_d B + (1 - a_d) S + (1 - a_s) D.
    // B moves the destination's straight channel m towards white by k (1 - m), or towards black by
    // -k m, with k = (Cs - 128) / 510; both branches give m at Cs = 128, so nothing jumps. The straight
    // channels come from the bytes, so that they are defined where an alpha is 0.
    static float out(const FloatPair& p, int c) {
        const float m = static_cast<float>(p.cd[c]) / 255.0f;
        const float k = static_cast<float>(p.cs[c] - 128) / 510.0f;
        const float B = k >= 0.0f ? m + k * (1.0f - m) : m + k * m;
        return p.as * p.ad * B + (1.0f - p.ad) * p.S[c] + (1.0f - p.as) * p.D[c];
    }
};

struct Darken {
    static int32_t target(int32_t cd, int32_t cs) { return std::min(cd, cs); }
    static float out(const FloatPair& p, int c) {
        float S = p.S[c], D = p.D[c];
        if (p.ad * S >= p.as * D) return D + (1.0f - p.ad) * S;
        return S + (1.0f - p.as) * D;
    }
};

struct Lighten {
    static int32_t target(int32_t cd, int32_t cs) { return std::max(cd, cs); }
    static float out(const FloatPair& p, int c) {
        float S = p.S[c], D = p.D[c];
        if (p.ad * S > p.as * D) return S + (1.0f - p.as) * D;
        return D + (1.0f - p.ad) * S;
    }
};

constexpr MethodProcs kInvertProcs = make_method_procs<Pattern<Invert>>();
constexpr MethodProcs kMultiplyProcs = make_method_procs<Pattern<Multiply>>();
constexpr MethodProcs kScreenProcs = make_method_procs<Pattern<Screen>>();
constexpr MethodProcs kOverlayProcs = make_method_procs<Pattern<Overlay>>();
constexpr MethodProcs kSoftLightProcs = make_method_procs<Pattern<SoftLight>>();
constexpr MethodProcs kHardLightProcs = make_method_procs<Pattern<HardLight>>();
constexpr MethodProcs kDarkenProcs = make_method_procs<Pattern<Darken>>();
constexpr MethodProcs kLightenProcs = make_method_procs<Pattern<Lighten>>();

} // namespace

const MethodProcs* per_channel_method_procs(int method) {
    switch (method) {
    case 3:
        return &kInvertProcs;
    case 4:
    case 11:
        return &kMultiplyProcs;
    case 5:
        return &kLighterLuminanceProcs;
    case 9:
        return &kDissolveProcs;
    case 12:
        return &kScreenProcs;
    case 13:
        return &kOverlayProcs;
    case 14:
        return &kSoftLightProcs;
    case 15:
        return &kHardLightProcs;
    case 17:
        return &kDarkenProcs;
    case 18:
        return &kLightenProcs;
    case 19:
        return &kDifferenceProcs;
    default:
        return nullptr;
    }
}
