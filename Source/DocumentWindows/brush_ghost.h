#pragma once
// The brush ghost: an outline of the current dab that follows the pointer over the current document
// window, copied in exclusive-or so that copying it again at the same place takes it off.
#include <cstdint>

#include "Controls/alpha_blit.h"

extern pixel_handle ghost_handle; // the ghost image, made at 1 x 1 when first needed
extern int16_t ghost_shown;       // 1 while the ghost stands in the window
extern int32_t ghost_h, ghost_v;  // where it stands (16.16 window coordinates)
// The palette knife's offset (16.16), kept while dab_cursor_valid holds.
extern int32_t ghost_offset_h, ghost_offset_v;

// Draws the ghost at a picture point (16.16), or with erase_only only takes the old one off. False when
// no ghost can be drawn.
bool draw_brush_ghost(int32_t x, int32_t y, bool erase_only);
// Takes the ghost off the current window when it is shown; returns the shown flag found.
int16_t erase_brush_ghost();
bool is_brush_ghost_shown();
// A redraw covers the ghost: it counts as no longer shown.
void mark_brush_ghost_hidden();
// Rebuilds ghost_handle from the current dab at the document's zoom: dabs 7 pixels or more across (other
// than static bristle) become their outline. Null when no image can be had.
pixel_handle build_brush_ghost();
// A new block of the same size holding the dab's outline; null when the block cannot be made.
pixel_handle make_dab_outline(pixel_handle dab);
struct pixmap32;
// With a handle: its width and height and a new 32-bit pixel map header over its pixels (null when memory
// is short); without one, a null map and sizes of 0. The caller detaches the pixels before freeing it.
void wrap_pixel_handle_with_size(pixel_handle handle, pixmap32** map, int16_t* width, int16_t* height);
// Test support: frees the ghost and forgets its state.
void reset_brush_ghost_for_testing();
