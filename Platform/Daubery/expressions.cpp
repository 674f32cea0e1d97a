// Expressions: one table row per expression-driven parameter names its source field, its invert flag
// and its direction value; every evaluation is driven from the table.
#include "Platform/Daubery/expressions.h"

#include <algorithm>
#include <cmath>

#include "Platform/Daubery/stroke_random.h"
#include "Source/Brushes/brush_variant.h"

namespace {

// Member pointers let one routine read any parameter's fields from any variant. The table is
// indexed by ExpressionParam, so its rows must stay in the order of that enum.
struct ExpressionRow {
    uint8_t BrushVariant::*source;
    uint32_t invert_flag;
    float BrushVariant::*direction;
};

// Rank 1 to 3 share one direction value; the volume's invert flag has no name of its own.
constexpr ExpressionRow kRows[expr_param_count] = {
    {&BrushVariant::radius_animator, behavior_size_invert, &BrushVariant::direction_size},
    {&BrushVariant::angle_animator, behavior_angle_invert, &BrushVariant::direction_angle},
    {&BrushVariant::feature_size_animator, behavior_feature_size_invert, &BrushVariant::direction_feature},
    {&BrushVariant::flow_animator, behavior_flow_invert, &BrushVariant::direction_flow},
    {&BrushVariant::jitter_animator, behavior_jitter_invert, &BrushVariant::direction_jitter},
    {&BrushVariant::opacity_animator, behavior_opacity_invert, &BrushVariant::direction_opacity},
    {&BrushVariant::grain_animator, behavior_grain_invert, &BrushVariant::direction_grain},
    {&BrushVariant::graduation_animator, behavior_color_invert, &BrushVariant::direction_color},
    {&BrushVariant::bleed_animator, behavior_bleed_invert, &BrushVariant::direction_bleed},
    {&BrushVariant::resat_animator, behavior_resaturation_invert, &BrushVariant::direction_resaturation},
    {&BrushVariant::depth_animator, behavior_depth_invert, &BrushVariant::direction_depth},
    {&BrushVariant::rank1_animator, behavior_rank1_invert, &BrushVariant::direction_rank},
    {&BrushVariant::rank2_animator, behavior_rank2_invert, &BrushVariant::direction_rank},
    {&BrushVariant::rank3_animator, behavior_rank3_invert, &BrushVariant::direction_rank},
    {&BrushVariant::volume_animator, behavior_volume_invert, &BrushVariant::direction_volume},
};

// The negated test is what catches NaN: comparisons with NaN are false, so x <= 0.0f would let it
// through.
float clamp01(float x) {
    // NaN from a damaged record or pen packet counts as 0.
    if (!(x > 0.0f)) return 0.0f;
    return x < 1.0f ? x : 1.0f;
}

} // namespace

// A source byte outside the known range reads as expr_none, so a damaged variant leaves the
// parameter at full value.
uint8_t expression_source(const BrushVariant& v, ExpressionParam p) {
    uint8_t s = v.*kRows[p].source;
    return (s >= expr_none && s <= expr_sequential) ? s : uint8_t(expr_none);
}

bool expression_inverted(const BrushVariant& v, ExpressionParam p) {
    return (v.behavior_flags & kRows[p].invert_flag) != 0;
}

// The angle is in radians, as expression_value takes the cosine of its difference from the
// stroke's direction.
float expression_direction(const BrushVariant& v, ExpressionParam p) {
    return v.*kRows[p].direction;
}

// The random generator advances only for a parameter whose source is expr_random, so changing a
// variant's sources also changes which numbers later draws receive.
float expression_value(const BrushVariant& v, ExpressionParam p, const ExpressionInputs& in,
                       StrokeRandom& rng) {
    uint8_t source = expression_source(v, p);
    // Without a source the parameter keeps its full value; the invert flag has nothing to invert.
    if (source == expr_none) return 1.0f;
    float e = 1.0f;
    switch (source) {
    case expr_velocity:
        e = in.velocity;
        break;
    // Strongest while the stroke runs along the expression's direction (either way), weakest across it.
    case expr_angle:
        // A difference of 0 or pi gives 1, pi/3 gives 0.5 and pi/2 gives 0; the absolute value
        // makes opposite headings equal.
        e = std::fabs(std::cos(in.direction - expression_direction(v, p)));
        break;
    case expr_pressure:
        e = in.pressure;
        break;
    case expr_wheel:
        e = in.wheel;
        break;
    case expr_tilt:
        e = in.tilt;
        break;
    case expr_bearing:
        e = in.bearing;
        break;
    case expr_rotation:
        e = in.rotation;
        break;
    case expr_clone:
        e = in.clone;
        break;
    case expr_random:
        e = rng.unit();
        break;
    case expr_sequential:
        // Climbs from 0 on the first dab to 1 on the last of the period, then starts again at 0.
        // Dividing by the period minus 1 is what lets the ramp reach 1.
        e = float(in.dab_index % kSequentialPeriod) / float(kSequentialPeriod - 1);
        break;
    default:
        break;
    }
    // Clamping comes before inversion so the inverted answer also stays within 0 to 1; a NaN input
    // thus yields 0, or 1 when inverted.
    e = clamp01(e);
    return expression_inverted(v, p) ? 1.0f - e : e;
}

// Parameters are evaluated in table order and each random one takes its own draw, so the row order
// decides which parameter gets which number. out must hold expr_param_count values.
void evaluate_expressions(const BrushVariant& v, const ExpressionInputs& in, StrokeRandom& rng,
                          float out[expr_param_count]) {
    for (int p = 0; p < expr_param_count; ++p)
        out[p] = expression_value(v, ExpressionParam(p), in, rng);
}

// Compares the checked source, so an out-of-range byte counts as expr_none here as well.
bool any_expression_uses(const BrushVariant& v, uint8_t source) {
    for (int p = 0; p < expr_param_count; ++p)
        if (expression_source(v, ExpressionParam(p)) == source) return true;
    return false;
}

// Maps e from 0..1 onto min_fraction..1 of full: full 20, minimum 0.25 and e 0.5 give 20 * (0.25 +
// 0.75 * 0.5) = 12.5. Only the fraction and e are clamped, while full keeps its size and sign.
float scale_by_expression(float full, float min_fraction, float e) {
    float m = clamp01(min_fraction);
    return full * (m + (1.0f - m) * clamp01(e));
}

// Rises linearly with speed: half of kVelocityFull gives 0.5, and anything at or above
// kVelocityFull gives 1.
float stroke_velocity_value(float pixels_per_tick) {
    return clamp01(pixels_per_tick / kVelocityFull);
}
