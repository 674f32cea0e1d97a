#pragma once
// The stroke path: pen samples become dabs. Each sample is damped, joined to the last one (straight,
// or by a curve through the cubic intermediates), and dabs are laid along the path at the spacing of
// the current dab size, the distance left over carried from one sample to the next, so the dabs do not
// depend on how the path was cut into samples. Every dab takes its size, angle, opacity, grain,
// feature size, depth and colour from the variant, its expressions, the colour variability, the
// gradient, the clone source and the paint well; the rake lays a row of bristle dabs at each place.
#include <cstdint>

#include "Platform/Daubery/dab_engine.h"

struct BrushVariant;
struct picture;

// The picture a stroke paints into: the stroke target of the context, or the stroke picture while the
// program leaves the target empty.
picture* stroke_paint_target();

// What lays one dab: lay_dab, unless a test puts its own in place to see the dabs.
using DabLayer = bool (*)(const DabInstance& dab, Rect* changed);
// Null restores lay_dab.
void set_stroke_dab_layer(DabLayer layer);
// A fixed seed for the random numbers of every following stroke; 0 goes back to seeding each stroke
// from its first sample (a replayed stroke then lays the same dabs as the live one).
void set_stroke_seed(uint32_t seed);

// The smallest distance between dabs, in pixels, whatever the settings say.
constexpr float kMinDabSpacing = 0.1f;
// The most dabs one pen sample may lay (a guard against absurd spacing or time settings).
constexpr int kMaxDabsPerSample = 20000;
// The most bristles of a rake.
constexpr int kMaxRakeBristles = 64;
// The most ticks of continuous deposition one sample may add.
constexpr int kMaxDepositionTicks = 600;
// Damping above this is taken as this, so the path always moves.
constexpr float kMaxDamping = 0.96875f;

// The distance to the next dab after a dab of radius pixels (the variant's radius is the dab's
// radius): advance times the dab's diameter, at least min_advance pixels and kMinDabSpacing.
float stroke_dab_spacing(const BrushVariant& v, float radius);
// The number of bristles a rake lays for a dab of radius and feature size (pixels between bristles)
// at pressure: the rake's width (its diameter, narrowed by pressure when the pressure spreads the
// bristles) divided by the bristle distance, plus one.
int rake_bristle_count(const BrushVariant& v, float radius, float feature_size, float pressure);
// True when the stroke type and dab type are ones this engine paints; others paint nothing.
bool stroke_type_supported(const BrushVariant& v);
