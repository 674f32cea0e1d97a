#include "BrushLab/variant_parameters.h"

#include <algorithm>
#include <cmath>

#include "Brushes/brush_variant.h"
#include "Brushes/parameter_values.h"
#include "Brushes/variant_kinds.h"

namespace {

enum class kind : uint8_t { short_value, long_value, float_value, bool_value };

// Which variants a setting means something for.
enum class family : uint8_t { any, grain, bristle, airbrush, multi, rake, water, liquid_ink, oil };

struct parameter {
    const char* name;
    kind type;
    family applies;
    double minimum, maximum;
    bool randomized, rebuilds;
    // The field, by its type; the others are null.
    int16_t BrushVariant::*s = nullptr;
    int32_t BrushVariant::*l = nullptr;
    uint32_t BrushVariant::*u = nullptr;
    float BrushVariant::*f = nullptr;
    uint8_t BrushVariant::*b = nullptr;
};

constexpr double kPi = 3.14159265358979;

parameter short_p(const char* n, int16_t BrushVariant::*m, family a, double lo, double hi, bool rnd,
                  bool rb) {
    parameter p{n, kind::short_value, a, lo, hi, rnd, rb};
    p.s = m;
    return p;
}
parameter long_p(const char* n, int32_t BrushVariant::*m, family a, double lo, double hi, bool rnd, bool rb) {
    parameter p{n, kind::long_value, a, lo, hi, rnd, rb};
    p.l = m;
    return p;
}
parameter ulong_p(const char* n, uint32_t BrushVariant::*m, family a, double lo, double hi, bool rnd,
                  bool rb) {
    parameter p{n, kind::long_value, a, lo, hi, rnd, rb};
    p.u = m;
    return p;
}
parameter float_p(const char* n, float BrushVariant::*m, family a, double lo, double hi, bool rnd, bool rb) {
    parameter p{n, kind::float_value, a, lo, hi, rnd, rb};
    p.f = m;
    return p;
}
parameter bool_p(const char* n, uint8_t BrushVariant::*m, family a, bool rnd, bool rb) {
    parameter p{n, kind::bool_value, a, 0, 1, rnd, rb};
    p.b = m;
    return p;
}

using V = BrushVariant;

// In the order of the brush controls' panels: the dab, size, angle, bristles, spacing, spread and flow,
// colour variability, well, rake, water, liquid ink and artists' oils. The ranges are the controls'.
const parameter kParameters[kVariantParameterCount] = {
    long_p("Dab Type", &V::dab_type, family::any, 0, dab_digital_oil_tool, false, true),
    short_p("Source", &V::brush_source, family::any, 0, 3, false, false),
    short_p("Stroke Type", &V::stroke_type, family::any, 0, 3, false, true),
    ulong_p("Brush Tip", &V::profile, family::any, 0, 12, true, true),
    float_p("Opacity", &V::opacity, family::any, 0, 1, true, false),
    float_p("Grain", &V::grain, family::grain, 0, 1, true, false),
    float_p("Size", &V::radius, family::any, 0.5, 375, true, true),
    float_p("Min Size", &V::min_radius_fraction, family::any, 0, 1, true, true),
    float_p("Size Step", &V::radius_log, family::any, 1.01, 2, true, true),
    float_p("Squeeze", &V::thinness, family::any, 0.01, 1, true, true),
    float_p("Angle", &V::base_angle, family::any, 0, 2 * kPi, true, true),
    float_p("Angle Range", &V::delta_angle, family::any, 0, kPi, true, true),
    float_p("Angle Step", &V::min_angle, family::any, 0, kPi, true, true),
    float_p("Clumpiness", &V::rand_rad, family::bristle, 0, 1, true, true),
    float_p("Bristle Thickness", &V::factor, family::bristle, 0, 1, true, true),
    float_p("Hair Scale", &V::speckle_scale, family::bristle, 1, 10, true, true),
    float_p("Scale Size", &V::scale_size, family::bristle, 0, 1, true, true),
    float_p("Bristle Fraction", &V::bristle_fraction, family::bristle, 0, 1, true, true),
    float_p("Bristle Random Size", &V::bristle_random_size, family::bristle, 0, 1, true, true),
    float_p("Bristle Random Volume", &V::bristle_random_volume, family::bristle, 0, 1, true, true),
    float_p("Spacing", &V::advance, family::any, 0.01, 2, true, false),
    float_p("Min Spacing", &V::min_advance, family::any, 0, 20, true, false),
    short_p("Bristles", &V::njitter, family::multi, 2, 30, true, true),
    float_p("Jitter", &V::jitter, family::any, 0, 4, true, false),
    float_p("Spread", &V::spread, family::airbrush, 0, kPi, true, true),
    float_p("Flow", &V::flow, family::airbrush, 0, 1, true, false),
    float_p("Min Flow", &V::min_flow, family::airbrush, 0, 1, true, false),
    float_p("Feature", &V::feature_size, family::any, 0.5, 20, true, true),
    float_p("Min Feature", &V::min_feature_size, family::any, 0, 1, true, true),
    float_p("Hue Variability", &V::h_jitter, family::any, 0, 1, true, false),
    float_p("Saturation Variability", &V::s_jitter, family::any, 0, 1, true, false),
    float_p("Value Variability", &V::v_jitter, family::any, 0, 1, true, false),
    float_p("Resaturation", &V::resat, family::any, 0, 1, true, false),
    float_p("Bleed", &V::bleed, family::any, 0, 1, true, false),
    float_p("Dryout", &V::resat_taper_dist, family::any, 1, 30000, true, false),
    float_p("Boost", &V::boost, family::any, 0, 1, true, false),
    float_p("Contact Angle", &V::contact_angle, family::rake, 0, kPi, true, true),
    float_p("Brush Scale", &V::bristle_scale, family::rake, 0, 25, true, true),
    float_p("Turn Amount", &V::turn, family::rake, 0, 2, true, false),
    float_p("Wetness", &V::wetness, family::water, 0, 100, true, false),
    float_p("Pickup", &V::pickup, family::water, 0, 1, true, false),
    float_p("Dry Rate", &V::dry_rate, family::water, 0, 1, true, false),
    float_p("Evaporation Threshold", &V::evaporation_threshold, family::water, 0, 1, true, false),
    float_p("Diffusion", &V::diffusion_amount, family::water, 0, 1, true, false),
    float_p("Capillary Factor", &V::capillary_factor, family::water, 0, 1, true, false),
    float_p("Grain Soak-In", &V::grain_soak_in, family::water, 0, 1, true, false),
    float_p("Wind Force", &V::diffuse_direction_amount, family::water, 0, 1, true, false),
    float_p("Wet Fringe", &V::wet_fringe, family::water, 0, 1, true, false),
    float_p("Smoothness", &V::smoothness, family::liquid_ink, 0, 1, true, false),
    float_p("Volume", &V::volume, family::liquid_ink, 0, 1, true, false),
    float_p("Min Volume", &V::min_volume, family::liquid_ink, 0, 1, true, false),
    float_p("Random Volume", &V::random_volume, family::liquid_ink, 0, 1, true, false),
    float_p("Random Size", &V::random_size, family::liquid_ink, 0, 1, true, false),
    float_p("Paint Load", &V::oil_load, family::oil, 0, 100, true, false),
    float_p("Viscosity", &V::oil_viscosity, family::oil, 0, 100, true, false),
    float_p("Blend", &V::oil_blend, family::oil, 0, 100, true, false),
    float_p("Bristling", &V::oil_bristling, family::oil, 0, 100, true, false),
    float_p("Oil Clumpiness", &V::oil_clumpiness, family::oil, 0, 100, true, false),
    bool_p("Subtractive", &V::oil_subtractive, family::oil, false, false),
};

bool applies_to(family a, const BrushVariant& v) {
    switch (a) {
    case family::any:
        return true;
    case family::grain:
        return variant_uses_grain(v);
    case family::bristle:
        return variant_is_bristle_family(v);
    case family::airbrush:
        return variant_is_airbrush_family(v);
    case family::multi:
        return v.stroke_type == stroke_multi;
    case family::rake:
        return v.stroke_type == stroke_rake;
    case family::water:
        return dab_type_is_water_color(v.dab_type);
    case family::liquid_ink:
        return dab_type_is_liquid_ink(v.dab_type);
    case family::oil:
        return v.dab_type == dab_digital_oil_tool;
    }
    return false;
}

EnumeratorValue* make_value(kind type, double x) {
    switch (type) {
    case kind::short_value:
        return make_short_value(int16_t(x));
    case kind::long_value:
        return make_long_value(int32_t(x));
    case kind::float_value:
        return make_float_value(float(x));
    case kind::bool_value:
        return make_bool_value(x != 0);
    }
    return nullptr;
}

double field_value(const parameter& p, const BrushVariant& v) {
    if (p.s) return v.*p.s;
    if (p.l) return v.*p.l;
    if (p.u) return double(v.*p.u);
    if (p.f) return v.*p.f;
    return (v.*p.b) != 0 ? 1 : 0;
}

} // namespace

bool enumerate_variant_parameter(const BrushVariant& variant, int index,
                                 const variant_parameter_outputs& out) {
    if (index < 0 || index >= kVariantParameterCount) return false;
    const parameter& p = kParameters[index];
    if (out.value) out.value->reset(make_value(p.type, field_value(p, variant)));
    if (out.minimum) out.minimum->reset(make_value(p.type, p.minimum));
    if (out.maximum) out.maximum->reset(make_value(p.type, p.maximum));
    if (out.applies) *out.applies = applies_to(p.applies, variant);
    if (out.randomized) *out.randomized = p.randomized;
    if (out.rebuilds) *out.rebuilds = p.rebuilds;
    if (out.name) *out.name = p.name;
    return true;
}

bool store_variant_parameter(BrushVariant& variant, int index, const EnumeratorValue& value) {
    if (index < 0 || index >= kVariantParameterCount) return false;
    const parameter& p = kParameters[index];
    // A sum or a scaled value may leave the range: it is brought back into it.
    auto limited = [&p](double x) { return std::clamp(x, p.minimum, p.maximum); };
    switch (p.type) {
    case kind::short_value: {
        const auto* v = dynamic_cast<const EnumeratorCValue<int16_t>*>(&value);
        if (!v) return false;
        variant.*p.s = int16_t(limited(v->value()));
        return true;
    }
    case kind::long_value: {
        const auto* v = dynamic_cast<const EnumeratorCValue<int32_t>*>(&value);
        if (!v) return false;
        if (p.l)
            variant.*p.l = int32_t(limited(v->value()));
        else
            variant.*p.u = uint32_t(limited(v->value()));
        return true;
    }
    case kind::float_value: {
        const auto* v = dynamic_cast<const EnumeratorCValue<float>*>(&value);
        // A value that is not a number is refused; the setting stays as it was.
        if (!v || std::isnan(v->value())) return false;
        variant.*p.f = float(limited(v->value()));
        return true;
    }
    case kind::bool_value: {
        const auto* v = dynamic_cast<const EnumeratorCValue<bool>*>(&value);
        if (!v) return false;
        variant.*p.b = v->value() ? 1 : 0;
        return true;
    }
    }
    return false;
}
