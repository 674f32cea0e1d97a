/*
 * Reads and writes one brush setting at a time through a table of rows, so a caller can walk the
 * settings by index without knowing the fields. A read goes from the row's member pointer to a
 * double and on to a typed value object; a store goes from a typed value through the row's range
 * into the field. The table is constant and no state is kept between calls.
 */
#include "BrushLab/variant_parameters.h"

#include <algorithm>
#include <cmath>

#include "BrushLab/variant_parameter_rows.h"
#include "Brushes/brush_variant.h"
#include "Brushes/parameter_values.h"
#include "Brushes/variant_kinds.h"

namespace {

using family = parameter_family;
using kind = parameter_kind;
using parameter = variant_parameter_row;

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

// A double holds 16-bit and 32-bit integers and floats exactly, so nothing is lost on the way from
// field_value. For the integer kinds the cast drops a fraction: 2.5 would come out as 2.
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

// The first pointer set in the row decides. The last one, b, is used without a test, so a row must
// have one of the five set.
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
    const parameter& p = kVariantParameterRows[index];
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
    const parameter& p = kVariantParameterRows[index];
    // A sum or a scaled value may leave the range: it is brought back into it.
    auto limited = [&p](double x) { return std::clamp(x, p.minimum, p.maximum); };
    switch (p.type) {
    case kind::short_value: {
        // The cast tests the value's own type: a long offered to a short row is refused, not
        // converted, and the field keeps its value.
        const auto* v = dynamic_cast<const EnumeratorCValue<int16_t>*>(&value);
        if (!v) return false;
        variant.*p.s = int16_t(limited(v->value()));
        return true;
    }
    case kind::long_value: {
        const auto* v = dynamic_cast<const EnumeratorCValue<int32_t>*>(&value);
        if (!v) return false;
        // A long row names either a signed or an unsigned field. The limits are applied in double
        // before the cast, so with a minimum of 0 a value of -5 is stored as 0 and does not wrap
        // round.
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
