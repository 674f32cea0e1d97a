#pragma once
// Stroke recording and playback: the tokens that replay the kept stroke.
#include <cstdint>

#include "DocumentWindows/fixed_point.h"

constexpr uint16_t opcode_stroke_playback_at = 71;

// Records a replay of the kept stroke at p (picture coordinates, 16.16), centred on its middle or placed by
// its first point, to every recording script.
void record_positioned_playback(const FixedPoint& p, bool centred);
