#pragma once
// Pen drawing of the window layer's ports into their windows' surfaces: the pen's size, colour and
// position, outlined rectangles, rounded rectangles and ovals, painted rectangles, lines and pixel copies.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

void pen_size(int16_t width, int16_t height);
void pen_normal(); // 1 x 1, black, solid
// The pen and painted shapes draw every other pixel (the 8 by 8 grey pattern) while grey is set.
void pen_pattern_grey(bool grey);
// The transfer mode of the pen and painted shapes: 8 copies the fore colour (the default), 10 inverts the
// pixels it covers, so that drawing the same figure twice gives back what was there.
constexpr int16_t pen_mode_copy = 8;
constexpr int16_t pen_mode_xor = 10;
void pen_mode(int16_t mode);
int16_t get_pen_mode();
void get_pen_size(int16_t* width, int16_t* height);
// The pen colour as 0x00RRGGBB.
void set_pen_color(uint32_t rgb);
// The fore colour (0x00RRGGBB) in which the pen, painted shapes and text draw: the pen colour.
void set_fore_color24(uint32_t rgb);
uint32_t get_fore_color24();
// Rectangles are in the current port's local coordinates; the pen draws inside the rectangle.
void frame_rect(const Rect* r);
void frame_round_rect(const Rect* r, int16_t oval_width, int16_t oval_height);
void frame_oval(const Rect* r);
void inset_rect(Rect* r, int16_t dh, int16_t dv);
// Fills the rectangle (local coordinates) with the fore colour.
void paint_rect(const Rect* r);
void paint_oval(const Rect* r);
// The back colour (0x00RRGGBB, white until set) in which erase_rect fills.
void set_back_color24(uint32_t rgb);
uint32_t get_back_color24();
void erase_rect(const Rect* r);
// Inverts the colour of every pixel of the rectangle.
void invert_rect(const Rect* r);
// The pen position; line_to draws from it to (h, v) with the pen's size and leaves it there.
void move_to(int16_t h, int16_t v);
void line_to(int16_t h, int16_t v);
void get_pen_position(Point* pt);
// Copies rows x columns pixels (0x00RRGGBB, row after row) unscaled with their top-left at (left, top).
void copy_pixels_to_port(const uint32_t* pixels, int16_t rows, int16_t columns, int16_t left, int16_t top);
// The same copy in exclusive-or: each colour channel of a covered pixel is inverted as far as the source
// is dark (black inverts, white leaves it), so copying the same pixels twice gives back what was there.
void xor_pixels_to_port(const uint32_t* pixels, int16_t rows, int16_t columns, int16_t left, int16_t top);
// The same copy through a mask of one byte per pixel, rows columns bytes long: 0 copies the source pixel,
// 255 leaves the port's, a value between mixes each colour channel towards the source with the 15-bit
// weight ((255 - m) x 257) >> 1 as d + (((s - d) w + 0x4000) >> 15).
void copy_masked_pixels_to_port(const uint32_t* pixels, const uint8_t* mask, int16_t rows, int16_t columns,
                                int16_t left, int16_t top);
