#pragma once
// The effects the pixel passes declare, for the command catalogue.
#include <span>

struct effect_declaration;

std::span<const effect_declaration* const> pixel_passes_effects();
