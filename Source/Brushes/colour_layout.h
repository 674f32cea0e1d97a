#pragma once
// The colours layout of the colour palettes: standard, compact or RGB colours, kept in bits 5 and 6 of
// the general preferences' option byte.

// Standard colours (both bits clear) from any other layout; true when the layout changed.
bool set_standard_colors();
// Compact colours (0x20), only from the standard layout; true when the layout changed.
bool set_compact_colors();
