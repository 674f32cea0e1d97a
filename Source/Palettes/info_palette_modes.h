#pragma once
// The Info palette's display choices: the unit its read-outs use (0, 1 or 2) and its preview (0 or 1).
#include <cstdint>

extern int16_t info_unit_mode;
extern int16_t info_preview_mode;
