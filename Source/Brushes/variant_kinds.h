#pragma once
// The families a variant's dab and method belong to (computed dabs, paper grain, covering and build-up
// methods) and the estimated area of its dab.
#include <cstdint>

struct BrushVariant;

// The computed dab family: dab types 0..3, or a rendered dab painting with pattern opacity.
bool variant_is_computed(const BrushVariant& v);
bool variant_uses_grain(const BrushVariant& v);
bool current_variant_uses_grain();
bool current_method_is_subtractive();
// Set by classify_current_method for the stroke driver.
extern uint8_t method_is_cover;
extern uint8_t method_is_subtractive;
void classify_current_method();
// By the method table alone: which methods cover, which build up (subtractive).
bool pen_type_is_cover(int16_t pen_type);
bool pen_type_is_subtractive(int16_t pen_type);
long double estimated_dab_area();
int16_t current_profile();
