// Composite methods whose target colour is worked out channel by channel and then reached by the
// dithered blend: invert, multiply, screen, overlay, soft light, hard light, darken and lighten. Their
// integer variants run the shared row loops with the targets of combine_per_channel_targets.h; their
// mask_float forms combine premultiplied channels with both coverages as alphas.
#include "GessaryRIPLib/combine_method_rows.h"
#include "GessaryRIPLib/combine_per_channel_targets.h"
#include "GessaryRIPLib/combine_variants.h"

namespace {

// A method given by its channel target T::target(cd, cs) and its float result T::out(pair, channel).
template <class T> struct Pattern {
    // 32-bit pixels, colour bytes 0..255: towards the per-channel target by the variant's weight.
    template <Variant> using Target = per_channel_targets::PerChannel<T>;

    // Premultiplied floats 0..1, source scaled by the opacity.
    static uint32_t float_pixel(uint32_t d, uint32_t s, uint32_t op) {
        return float_channels(d, s, op, T::out);
    }
};

struct Invert : per_channel_targets::Invert {
    static float out(const FloatPair& p, int c) {
        float S = p.S[c], D = p.D[c];
        return p.as * p.ad + D + (1.0f - p.ad) * S - 2.0f * p.as * D;
    }
};

struct Multiply : per_channel_targets::Multiply {
    static float out(const FloatPair& p, int c) {
        float S = p.S[c], D = p.D[c];
        return S * (1.0f - p.ad) + S * D + (1.0f - p.as) * D;
    }
};

struct Screen : per_channel_targets::Screen {
    static float out(const FloatPair& p, int c) {
        float S = p.S[c], D = p.D[c];
        return S + D - S * D;
    }
};

struct Overlay : per_channel_targets::Overlay {
    static float out(const FloatPair& p, int c) {
        float S = p.S[c], D = p.D[c];
        if (2.0f * D >= p.ad)
            return (1.0f - p.ad) * S + (1.0f - p.as) * D + p.as * p.ad - 2.0f * (p.as - S) * (p.ad - D);
        return (1.0f - p.ad) * S + (1.0f - p.as) * D + 2.0f * S * D;
    }
};

struct HardLight : per_channel_targets::HardLight {
    static float out(const FloatPair& p, int c) {
        float S = p.S[c], D = p.D[c];
        if (2.0f * S >= p.as)
            return (1.0f - p.ad) * S + (1.0f - p.as) * D + p.as * p.ad - 2.0f * (p.ad - D) * (p.as - S);
        return (1.0f - p.ad) * S + (1.0f - p.as) * D + 2.0f * S * D;
    }
};

struct SoftLight : per_channel_targets::SoftLight {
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

struct Darken : per_channel_targets::Darken {
    static float out(const FloatPair& p, int c) {
        float S = p.S[c], D = p.D[c];
        if (p.ad * S >= p.as * D) return D + (1.0f - p.ad) * S;
        return S + (1.0f - p.as) * D;
    }
};

struct Lighten : per_channel_targets::Lighten {
    static float out(const FloatPair& p, int c) {
        float S = p.S[c], D = p.D[c];
        if (p.ad * S > p.as * D) return S + (1.0f - p.as) * D;
        return D + (1.0f - p.ad) * S;
    }
};

constexpr MethodProcs kInvertProcs = method_rows::make_procs<Pattern<Invert>>();
constexpr MethodProcs kMultiplyProcs = method_rows::make_procs<Pattern<Multiply>>();
constexpr MethodProcs kScreenProcs = method_rows::make_procs<Pattern<Screen>>();
constexpr MethodProcs kOverlayProcs = method_rows::make_procs<Pattern<Overlay>>();
constexpr MethodProcs kSoftLightProcs = method_rows::make_procs<Pattern<SoftLight>>();
constexpr MethodProcs kHardLightProcs = method_rows::make_procs<Pattern<HardLight>>();
constexpr MethodProcs kDarkenProcs = method_rows::make_procs<Pattern<Darken>>();
constexpr MethodProcs kLightenProcs = method_rows::make_procs<Pattern<Lighten>>();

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
