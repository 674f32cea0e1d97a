#pragma once
// What the rotation commands share: the angle of "rotate" and "canvas_rotate", and the recording of the
// rotation token with it.
#include <cstdint>

// Degrees; the rotations read it and record_rotate_token records it.
extern float rotation_angle;

// Records "canvas_rotate" (canvas_rotate non-zero) or "rotate" with rotation_angle as a 32-bit float.
void record_rotate_token(uint8_t canvas_rotate);
