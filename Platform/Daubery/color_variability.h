#pragma once
// Colour variability of the current variant (hue/saturation/value, red/green/blue, a random gradient
// colour, a random colour of the current colour set), the gradient ramp of the gradient brush sources,
// and the colour hook the engine installs for the program.
#include <cstdint>

struct BrushVariant;
struct StrokeRandom;

// Entries of the program's gradient ramp (0x00RRGGBB each): entry i is the colour at i / 4096, and the
// entries past 4096 repeat the colour at 1.
constexpr int kGradientRampOne = 4096;

// Packed hue, saturation and lightness as the program keeps them: hue in the top byte (0 blue, 1/3
// red, 2/3 green), then saturation, then lightness; the low byte carries the colour's top byte.
uint32_t engine_rgb_to_hsl(uint32_t rgb);
uint32_t engine_hsl_to_rgb(uint32_t hsl);

// True when the variant varies its colour: some jitter above 0 for the HSV and RGB kinds, a gradient
// ramp for the gradient kind, a non-empty colour set for the colour set kind.
bool color_variability_on(const BrushVariant& v);
// True when the variant's variability works on packed hue-saturation-lightness colours.
bool color_variability_uses_hsl(const BrushVariant& v);
// One variation of a 0x00RRGGBB colour (the top byte is kept); draws only the numbers it needs.
uint32_t vary_colour(const BrushVariant& v, uint32_t rgb, StrokeRandom& rng);
// One variation of a packed hue-saturation-lightness colour (the HSV kind).
uint32_t vary_hsl(const BrushVariant& v, uint32_t hsl, StrokeRandom& rng);

// The colour hook: message 1 answers whether colours are handed over in hue-saturation-lightness
// form, 2 whether variability is on, 3 varies the 32-bit colour at data in place and answers true
// when it did. Any other message answers false.
bool jitter_hsvcolor(int32_t message, int32_t value, void* data);
// Puts the colour hook into the program's two hook globals (context slots 48 and 49).
void install_color_hooks();

// The current gradient ramp, null when the program has none.
const uint32_t* gradient_ramp();
// Has the program build the ramp of the current gradient (at a stroke's start).
void prepare_gradient_ramp();
// The ramp's colour at t (0..1, clamped).
uint32_t gradient_colour_at(const uint32_t* ramp, float t);
// The current colour set: its count and the colour of entry i (0x00RRGGBB).
int color_set_count();
uint32_t color_set_colour(int i);
