// Composite methods that trade hue, saturation, lightness or value between the two pixels through the
// packed HLS and HSV forms: hls_color, lightness_hue, hue, saturation, color and value.
#include <type_traits>

#include "GessaryRIPLib/combine_color_model_targets.h"
#include "GessaryRIPLib/combine_method_rows.h"
#include "GessaryRIPLib/combine_variants.h"

namespace {

namespace targets = color_model_targets;

// A method given by its target rule R (combine_color_model_targets.h). saturation leaves a grey source
// alone, except in invmask_inv.
template <class R, bool kSkipGreySource> struct ColourModel {
    // 32-bit pixels, colour bytes 0..255: towards the model's target by the variant's weight.
    template <Variant V>
    using Target =
        std::conditional_t<kSkipGreySource && V != Variant::invmask_inv, targets::SkippingGreySource<R>, R>;

    // Premultiplied floats: Out = a_s a_d B + (1 - a_d) S + (1 - a_s) D with B the opaque target.
    static uint32_t float_pixel(uint32_t d, uint32_t s, uint32_t op) {
        const uint32_t b = R::target(d, s);
        return float_channels(d, s, op, [b](const FloatPair& p, int c) {
            float B = static_cast<float>((b >> (16 - 8 * c)) & 0xFF) / 255.0f;
            return p.as * p.ad * B + (1.0f - p.ad) * p.S[c] + (1.0f - p.as) * p.D[c];
        });
    }
};

using HlsColor = ColourModel<targets::HlsColor, false>;
using LightnessHue = ColourModel<targets::LightnessAsHue, false>;
using Hue = ColourModel<targets::Hue, false>;
using Saturation = ColourModel<targets::Saturation, true>;
using Color = ColourModel<targets::Color, false>;
using Value = ColourModel<targets::Value, false>;

constexpr MethodProcs kHlsColorProcs = method_rows::make_procs<HlsColor>();
constexpr MethodProcs kLightnessHueProcs = method_rows::make_procs<LightnessHue>();
constexpr MethodProcs kHueProcs = method_rows::make_procs<Hue>();
constexpr MethodProcs kSaturationProcs = method_rows::make_procs<Saturation>();
constexpr MethodProcs kColorProcs = method_rows::make_procs<Color>();
constexpr MethodProcs kValueProcs = method_rows::make_procs<Value>();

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
