#pragma once
// The effects the edit operations declare, for the command catalogue.
#include <span>

struct effect_spec;

std::span<const effect_spec* const> edit_ops_effects();
