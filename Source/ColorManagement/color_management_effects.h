#pragma once
// The effects colour management declares (Base/effect_declaration.h), for the catalogue and the runner.
#include <span>

#include "Base/effect_declaration.h"

std::span<const effect_declaration* const> color_management_effects();
