#pragma once
// Pen drawing of the window layer's ports into their windows' surfaces: the pen's size and colour, and
// outlined rectangles, rounded rectangles and ovals.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

void pen_size(int16_t width, int16_t height);
void pen_normal(); // 1 x 1, black
void get_pen_size(int16_t* width, int16_t* height);
// The pen colour as 0x00RRGGBB.
void set_pen_color(uint32_t rgb);
// Rectangles are in the current port's local coordinates; the pen draws inside the rectangle.
void frame_rect(const Rect* r);
void frame_round_rect(const Rect* r, int16_t oval_width, int16_t oval_height);
void frame_oval(const Rect* r);
void inset_rect(Rect* r, int16_t dh, int16_t dv);
