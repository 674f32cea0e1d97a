#pragma once
// The effects colour management declares, for the command catalogue.
#include <span>

struct effect_declaration;

std::span<const effect_declaration* const> color_management_effects();
