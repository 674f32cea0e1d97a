#pragma once
// The effects the image effects folder declares, for the command catalogue.
#include <span>

struct effect_declaration;

std::span<const effect_declaration* const> effects_effects();
