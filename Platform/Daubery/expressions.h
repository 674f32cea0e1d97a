#pragma once
// Expressions: how pen input and the stroke drive the fifteen expression-driven brush parameters.
// Each parameter has a source (ExpressionSource), an invert flag in BehaviorFlags and a direction
// value; the value of an expression runs from 0 to 1 and scales its parameter between the parameter's
// minimum and its full value.
#include <cstdint>

struct BrushVariant;
struct StrokeRandom;

enum ExpressionParam : int {
    expr_param_size,
    expr_param_angle,
    expr_param_feature_size,
    expr_param_flow,
    expr_param_jitter,
    expr_param_opacity,
    expr_param_grain,
    expr_param_graduation,
    expr_param_bleed,
    expr_param_resat,
    expr_param_depth,
    expr_param_rank1,
    expr_param_rank2,
    expr_param_rank3,
    expr_param_volume,
    expr_param_count
};

// What the expressions read at one dab. Pen values are 0..1; direction is the direction of travel in
// radians; velocity is 0..1 (see stroke_velocity_value); clone is the clone source's lightness, 0..1.
struct ExpressionInputs {
    float pressure = 1.0f;
    float velocity = 0.0f;
    float direction = 0.0f;
    float tilt = 0.0f;
    float bearing = 0.0f;
    float wheel = 0.0f;
    float rotation = 0.0f;
    float clone = 1.0f;
    uint32_t dab_index = 0; // dabs laid before this one in the stroke (the sequential source)
};

// Dabs over which the sequential source climbs from 0 to 1 before it starts again.
constexpr uint32_t kSequentialPeriod = 16;
// Pen speed, in pixels per tick, at which the velocity source reaches 1.
constexpr float kVelocityFull = 24.0f;

// The source of a parameter's expression; any value outside 1..11 counts as None.
uint8_t expression_source(const BrushVariant& v, ExpressionParam p);
bool expression_inverted(const BrushVariant& v, ExpressionParam p);
float expression_direction(const BrushVariant& v, ExpressionParam p);

// The expression's value, 0..1, with its invert flag applied. None gives 1 whatever the flag says. The
// random source draws from rng; no other source touches it.
float expression_value(const BrushVariant& v, ExpressionParam p, const ExpressionInputs& in,
                       StrokeRandom& rng);
// All fifteen, in ExpressionParam order.
void evaluate_expressions(const BrushVariant& v, const ExpressionInputs& in, StrokeRandom& rng,
                          float out[expr_param_count]);
// True when some parameter takes its value from the clone source (the caller then samples it).
bool any_expression_uses(const BrushVariant& v, uint8_t source);

// A parameter between its minimum fraction and its full value: full * (min + (1 - min) * e), with
// the minimum fraction limited to 0..1.
float scale_by_expression(float full, float min_fraction, float e);
// Pen speed (pixels per tick) to the velocity source's 0..1.
float stroke_velocity_value(float pixels_per_tick);
