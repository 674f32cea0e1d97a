#pragma once
// The drawing kit's start-up for palette text and for every other drawing of the kit: the shared scan
// converter and Bezier flattener, the font manager over the core library's font list, and the palette
// font.
#include <cstdint>

class CFont;

// Makes what the kit shares (once; a later call keeps what is there), builds the font list and finds the
// palette font, named by item 125 of string list 400. False when the scan converter, the flattener's
// buffers or the font manager cannot be had; start-up ends then.
bool init_palette_drawing();

// The font palette text is drawn in (also the font manager's default font); null when no font has its
// name or a substitute.
extern CFont* palette_font;
// The window layer's number of the palette font's name; -3 when the layer knows no font of that name.
extern int16_t palette_font_number;
