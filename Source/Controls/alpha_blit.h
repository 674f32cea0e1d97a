#pragma once
// Blending blocks of pixels with soft edges over what a window already shows, the icons kept as 'PIKT'
// resources, and the system's AlphaBlend where the system offers it.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32_types.h"

// A pixel block: a Rect, then its rows of 32-bit pixels 0xTTRRGGBB whose top byte is the inverted
// coverage (0 opaque, 255 transparent). A block whose bytes do not hold every pixel of its Rect is
// damaged and never read.
using pixel_handle = Handle;

// Bytes a block of that Rect takes; 0 for an empty or reversed Rect, or one too large for any block.
int32_t pixel_block_bytes(const Rect& bounds);
// The block's Rect when the block holds every pixel of it; false for a missing, short or empty block.
bool pixel_block_bounds(pixel_handle block, Rect* bounds);

// Blends the block over the window at the destination (the window's local coordinates), only where it
// meets the clip. opacity 0 is full; otherwise the coverage is scaled by opacity / 65536.
void AlphaBlit(WindowPtr window, pixel_handle block, const Rect* destination, const Rect* clip,
               uint32_t opacity);
// Draws the pixel-block resource of the type and id from the program's main resource file, centred in
// the rectangle (from its top-left when larger) and cut by the clip. A missing or damaged resource draws
// nothing.
void draw_alpha_resource(uint32_t type, int16_t id, const Rect* rect, const Rect* clip, WindowPtr window);
// The same for the 'PIKT' icons.
void draw_alpha_picture(int16_t id, const Rect* rect, const Rect* clip, WindowPtr window);

// The system's AlphaBlend with its arguments unchanged, or -1 when the system does not offer it. The
// library is looked for once.
int32_t alpha_blend(HDC destination, int x, int y, int width, int height, HDC source, int source_x,
                    int source_y, int source_width, int source_height, uint32_t blend_function);
// How many times the library was looked for (for tests).
int32_t alpha_blend_library_lookups();
