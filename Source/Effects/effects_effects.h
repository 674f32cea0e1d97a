#pragma once
// The effects the image effects folder declares, for the command catalogue.
#include <span>

struct effect_spec;

std::span<const effect_spec* const> effects_effects();
