#pragma once
// The targets of the colour-model methods (hls_color, lightness_hue, hue, saturation, color and value):
// the destination's packed HLS or HSV form with some fields taken from the source's, turned back into a
// colour, in the scalar form and in a lane form that gives the same colours. Target rules of the row
// loops of combine_normal_rows.h. Internal to the library (tests run the row loops with them directly).
#include <cstdint>

#include "GessaryRIPLib/color_models.h"
#include "GessaryRIPLib/combine_lanes.h"

namespace color_model_targets {

// Field positions of the packed forms: hue, saturation, value or lightness, from the top byte down.
constexpr uint32_t kHue = 0xFF000000u;
constexpr uint32_t kSat = 0x00FF0000u;
constexpr uint32_t kLevel = 0x0000FF00u;

enum class Model { hsv, hls };

// The destination's packed form with the fields kFromSource taken from the source's. Its low byte is 0,
// so as a pixel it is opaque.
template <Model kModel, uint32_t kFromSource> struct FieldsFromSource {
    static constexpr bool kSkipsSome = false;
    static bool skips(uint32_t) { return false; }

    static uint32_t target(uint32_t d, uint32_t s) {
        using namespace color_models;
        const uint32_t pd = kModel == Model::hsv ? rgb_to_hsv(d) : rgb_to_hls(d);
        const uint32_t ps = kModel == Model::hsv ? rgb_to_hsv(s) : rgb_to_hls(s);
        const uint32_t packed = ((pd & ~kFromSource) | (ps & kFromSource)) & 0xFFFFFF00u;
        return kModel == Model::hsv ? hsv_to_rgb(packed) : hls_to_rgb(packed);
    }

    template <int N>
    GESSARY_LANES_FN static void target_lanes(lanes::uvec<N>& t, const lanes::uvec<N>& d,
                                              const lanes::uvec<N>& s) {
        lanes::Rgb<N> cd, cs, out;
        lanes::unpack_rgb<N>(cd, d);
        lanes::unpack_rgb<N>(cs, s);
        color_models::ModelLanes<N> md, ms;
        if constexpr (kModel == Model::hsv) {
            color_models::rgb_to_hsv_lanes<N>(md, cd);
            color_models::rgb_to_hsv_lanes<N>(ms, cs);
        } else {
            color_models::rgb_to_hls_lanes<N>(md, cd);
            color_models::rgb_to_hls_lanes<N>(ms, cs);
        }
        if constexpr ((kFromSource & kHue) != 0) md.hue = ms.hue;
        if constexpr ((kFromSource & kSat) != 0) md.saturation = ms.saturation;
        if constexpr ((kFromSource & kLevel) != 0) md.level = ms.level;
        if constexpr (kModel == Model::hsv)
            color_models::hsv_to_rgb_lanes<N>(out, md);
        else
            color_models::hls_to_rgb_lanes<N>(out, md);
        lanes::pack_rgb<N>(t, out);
    }
    template <int N> GESSARY_LANES_FN static void skip_lanes(lanes::ivec<N>& skip, const lanes::uvec<N>&) {
        skip = lanes::ivec<N>{};
    }
};

// lightness_hue: the source's lightness serves as the hue, saturation and lightness stay.
struct LightnessAsHue {
    static constexpr bool kSkipsSome = false;
    static bool skips(uint32_t) { return false; }

    static uint32_t target(uint32_t d, uint32_t s) {
        using namespace color_models;
        const uint32_t pd = rgb_to_hls(d);
        const uint32_t ps = rgb_to_hls(s);
        return hls_to_rgb(((ps & kLevel) << 16) | (pd & (kSat | kLevel)));
    }

    template <int N>
    GESSARY_LANES_FN static void target_lanes(lanes::uvec<N>& t, const lanes::uvec<N>& d,
                                              const lanes::uvec<N>& s) {
        lanes::Rgb<N> cd, cs, out;
        lanes::unpack_rgb<N>(cd, d);
        lanes::unpack_rgb<N>(cs, s);
        color_models::ModelLanes<N> md, ms;
        color_models::rgb_to_hls_lanes<N>(md, cd);
        color_models::rgb_to_hls_lanes<N>(ms, cs);
        md.hue = ms.level;
        color_models::hls_to_rgb_lanes<N>(out, md);
        lanes::pack_rgb<N>(t, out);
    }
    template <int N> GESSARY_LANES_FN static void skip_lanes(lanes::ivec<N>& skip, const lanes::uvec<N>&) {
        skip = lanes::ivec<N>{};
    }
};

// Target rule R, except that a grey source (HSV saturation 0) leaves the destination and takes no ring
// value. Saturation 0 means the three channels are equal, which is what the lane form tests.
template <class R> struct SkippingGreySource : R {
    static constexpr bool kSkipsSome = true;
    static bool skips(uint32_t s) { return (color_models::rgb_to_hsv(s) & kSat) == 0; }

    template <int N> GESSARY_LANES_FN static void skip_lanes(lanes::ivec<N>& skip, const lanes::uvec<N>& s) {
        lanes::Rgb<N> c;
        lanes::unpack_rgb<N>(c, s);
        lanes::ivec<N> red_is_green, green_is_blue;
        lanes::equal<N>(red_is_green, c.r, c.g);
        lanes::equal<N>(green_is_blue, c.g, c.b);
        skip = red_is_green & green_is_blue;
    }
};

using HlsColor = FieldsFromSource<Model::hls, kHue | kSat>;
using Hue = FieldsFromSource<Model::hsv, kHue>;
using Saturation = FieldsFromSource<Model::hsv, kSat>;
using Color = FieldsFromSource<Model::hsv, kHue | kSat>;
using Value = FieldsFromSource<Model::hsv, kLevel>;

} // namespace color_model_targets
