// Composite methods that trade hue, saturation, lightness or value between the two pixels through the
// packed HLS and HSV forms: hls_color, lightness_hue, hue, saturation, color and value.
#include "GessaryRIPLib/color_models.h"
#include "GessaryRIPLib/combine_variants.h"

namespace {

using color_models::hls_to_rgb;
using color_models::hsv_to_rgb;
using color_models::rgb_to_hls;
using color_models::rgb_to_hsv;

// Field positions of the packed forms: hue, saturation, value or lightness, from the top byte down.
constexpr uint32_t kHue = 0xFF000000u;
constexpr uint32_t kSat = 0x00FF0000u;
constexpr uint32_t kLevel = 0x0000FF00u;

// The target of a model: the destination's packed form with the chosen fields taken from the
// source's. Its low byte is 0, so as a pixel it is opaque.
template <uint32_t (*ToModel)(uint32_t), uint32_t (*FromModel)(uint32_t), uint32_t kFromSource>
uint32_t model_target(uint32_t d, uint32_t s) {
    uint32_t pd = ToModel(d);
    uint32_t ps = ToModel(s);
    return FromModel(((pd & ~kFromSource) | (ps & kFromSource)) & 0xFFFFFF00u);
}

// lightness_hue: the source's lightness serves as the hue, saturation and lightness stay.
uint32_t lightness_hue_target(uint32_t d, uint32_t s) {
    uint32_t pd = rgb_to_hls(d);
    uint32_t ps = rgb_to_hls(s);
    return hls_to_rgb(((ps & kLevel) << 16) | (pd & (kSat | kLevel)));
}

template <uint32_t (*Target)(uint32_t, uint32_t), bool kSkipGreySource> struct ColourModel {
    static constexpr bool kDither = true;

    // 32-bit pixels, colour bytes 0..255: towards the model's target by w. saturation leaves a grey
    // source alone, except in invmask_inv.
    template <Variant V, class Ring>
    static uint32_t colour(uint32_t d, uint32_t s, uint32_t w, uint32_t /*op*/, Ring& ring) {
        if constexpr (kSkipGreySource && V != Variant::invmask_inv) {
            if ((rgb_to_hsv(s) & kSat) == 0) return d & 0x00FFFFFFu;
        }
        return dither_mix(d, Target(d, s), w, ring.next());
    }

    // Premultiplied floats: Out = a_s a_d B + (1 - a_d) S + (1 - a_s) D with B the opaque target.
    static uint32_t float_pixel(uint32_t d, uint32_t s, uint32_t op) {
        const uint32_t b = Target(d, s);
        return float_channels(d, s, op, [b](const FloatPair& p, int c) {
            float B = static_cast<float>((b >> (16 - 8 * c)) & 0xFF) / 255.0f;
            return p.as * p.ad * B + (1.0f - p.ad) * p.S[c] + (1.0f - p.as) * p.D[c];
        });
    }
};

using HlsColor = ColourModel<model_target<rgb_to_hls, hls_to_rgb, kHue | kSat>, false>;
using LightnessHue = ColourModel<lightness_hue_target, false>;
using Hue = ColourModel<model_target<rgb_to_hsv, hsv_to_rgb, kHue>, false>;
using Saturation = ColourModel<model_target<rgb_to_hsv, hsv_to_rgb, kSat>, true>;
using Color = ColourModel<model_target<rgb_to_hsv, hsv_to_rgb, kHue | kSat>, false>;
using Value = ColourModel<model_target<rgb_to_hsv, hsv_to_rgb, kLevel>, false>;

constexpr MethodProcs kHlsColorProcs = make_method_procs<HlsColor>();
constexpr MethodProcs kLightnessHueProcs = make_method_procs<LightnessHue>();
constexpr MethodProcs kHueProcs = make_method_procs<Hue>();
constexpr MethodProcs kSaturationProcs = make_method_procs<Saturation>();
constexpr MethodProcs kColorProcs = make_method_procs<Color>();
constexpr MethodProcs kValueProcs = make_method_procs<Value>();

} // namespace

const MethodProcs* color_model_method_procs(int method) {
    switch (method) {
    case 2:
        return &kHlsColorProcs;
    case 6:
        return &kLightnessHueProcs;
    case 21:
        return &kHueProcs;
    case 22:
        return &kSaturationProcs;
    case 23:
        return &kColorProcs;
    case 24:
        return &kValueProcs;
    default:
        return nullptr;
    }
}
