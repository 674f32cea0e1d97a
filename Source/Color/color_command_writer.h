#pragma once
// The color command (opcode 7) that sets the primary or the secondary colour, written into one session.
#include <cstdint>

struct script_session;

// which 1 the primary colour, 0 the secondary; colour 0x00RRGGBB.
void record_color_command(script_session* session, int16_t which, uint32_t color);
