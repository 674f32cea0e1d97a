#pragma once
// Pictures of the interface kept from the start-up resource file: the bar pieces 'P3BB' 1 to 4 (4 is the
// narrow sliders' knob) and their masks 'P3BS' 4 to 6, and the palette background tile made from 'P3BP'.
#include <cstdint>

#include "Controls/alpha_blit.h"

// The pieces in loading order: 'P3BB' 1, 2, 3, 4, then 'P3BS' 4, 5, 6.
constexpr int kInterfacePictures = 7;

// Releases the pictures held, then reads them from the file in order, each detached from it and kept; the
// first one missing or damaged (a 'P3BB' must hold 4 bytes a pixel of its Rect, a 'P3BS' one) ends the
// chain. 'P3BB' 4 becomes the narrow sliders' knob.
void load_interface_pictures(int16_t file);
void release_interface_pictures();
// The picture of that place in the order (0 'P3BB' 1 ... 6 'P3BS' 6), null when it was not loaded.
pixel_handle interface_picture(int index);

// A horizontal bar drawn into the block from the pieces: 'P3BB' 1 at its own place (the left end), 'P3BB'
// 2 at the right end and 'P3BB' 3 in every one-pixel column between them; nothing unless the block's
// bottom is that of 'P3BB' 1. The mask form does the same with the byte pieces 'P3BS' 4, 5 and 6.
void draw_bar_from_pieces(pixel_handle destination);
void draw_bar_mask_from_pieces(Handle destination);

// The palette background: 'P3BP' 0 (1 with the display flag) of the file, made into a 32-bit tile of its
// rows and columns in the system's button face colour (its own pixels are not used), and the 'STR ' 5555
// setting "Use system background (Windows)" (1, 1 when the file has none), both in memory: the file is
// never written. Without 'P3BP' the tile is left as it was.
void load_palette_background(int16_t file, bool display_flag);
// The two bytes of the 'STR ' 5555 setting.
uint16_t system_background_setting();
