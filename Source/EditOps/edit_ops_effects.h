#pragma once
// The effects the edit operations declare, for the command catalogue.
#include <span>

struct effect_declaration;

std::span<const effect_declaration* const> edit_ops_effects();
