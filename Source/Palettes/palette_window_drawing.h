#pragma once
// Drawing of palette windows: every repaint composes the palette's objects into the shared scratch block
// (phase 2), copies it to the window in one go, lets the objects that draw on the window do so (phase
// 3) and paints the frame the palette's flags ask for. Beside it the small services the palette widgets
// share: the background tile fill, rectangle fills in offscreen coordinates, arrow triangles and the
// mapping of menu numbers found in definitions.
#include <cstdint>

#include "Controls/alpha_blit.h"
#include "Platform/DAR32_14/dar_types.h"

struct palette_record;

constexpr int16_t kPhaseShadows = 1;
constexpr int16_t kPhaseOffscreen = 2;
constexpr int16_t kPhaseWindow = 3;
constexpr int32_t kDrawFrameOnly = 0x1;

// Repaints the area (null: the window's bounds) of the palette's window; options bit 0 paints only the
// frame.
void draw_palette_rect(palette_record* palette, const Rect* area, int32_t options);
// The content rectangle: the window bounds, for a card palette less its frame and scroll bar.
Rect palette_content_rect(const palette_record* palette);

// The palette background tile (32-bit pixels, or grey bytes when `palette_tile_is_grey`) and its
// vertical offset; null until loaded.
extern pixel_handle palette_background_tile;
extern bool palette_tile_is_grey;
extern int16_t palette_tile_offset;
// 0x00RRGGBB of disabled text, refreshed by every draw_palette_rect.
extern uint32_t palette_gray_text_color;

// Fills the colour bytes of the whole block from the tile, its phase taken from row and column.
void fill_palette_background(pixel_handle buffer, int16_t row, int16_t column);
// Fills the part of r inside the offscreen area (offscreen area's top-left at 0,0 of the block); true
// when they overlapped.
bool fill_rect_in_offscreen(pixel_handle buffer, const Rect& offscreen_area, const Rect& r, uint32_t value);
// A filled triangle in r: direction 1 left, 2 right, 3 up, 4 down; others draw nothing.
void draw_arrow_triangle(const Rect& r, int16_t direction);
// The window layer's hook for moving palette windows: moves the proposed rectangle (left, top, right,
// bottom) so that the grab point stays under the mouse, then snaps it. With reset it forgets the grab
// point and answers -1; a null rectangle answers 0; otherwise the new left edge.
int32_t palette_moving_proc(int32_t* proposed, int32_t mouse_h, int32_t mouse_v, bool reset);

// The menu number a definition's number stands for; 149 gives the current dynamic menu.
int16_t map_menu_id(int16_t number);
extern int16_t current_dynamic_menu;
