#pragma once
// The canvas display's option flags. The document view sets them; the helpers below it that prepare
// pixels for the view read them.
#include <cstdint>

extern uint32_t display_flags;

// Blocks drawn at less than two thirds of their size are first averaged down by a whole factor.
constexpr uint32_t kDisplayPreReduction = 1u << 3;
