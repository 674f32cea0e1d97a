#pragma once
// How the layer draws its own widgets (controls and dialog items): the face, light and shadow colours of
// a three-dimensional edge, and text placed in a box. Draws into the current port.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

namespace dar_widgets {

constexpr uint32_t face = 0xD4D0C8;
constexpr uint32_t light = 0xFFFFFF;
constexpr uint32_t shadow = 0x808080;
constexpr uint32_t dark_shadow = 0x404040;
constexpr uint32_t text = 0x000000;
constexpr uint32_t grey_text = 0x808080;
constexpr uint32_t field = 0xFFFFFF;
constexpr uint32_t selection = 0x0A246A;
constexpr uint32_t selected_text = 0xFFFFFF;
constexpr int16_t text_size = 12; // pixels: the size of the layer's own widget texts

// A two-pixel edge inside r: raised (light above and left) or sunken (shadow above and left).
void draw_edge(const Rect& r, bool raised);
// Paints r in a colour; the fore colour is left black.
void fill(const Rect& r, uint32_t rgb);
// One line of text in a colour at the widget size, baseline at (h, v); the port's text size is kept.
void draw_text(ConstStringPtr s, int16_t h, int16_t v, uint32_t rgb);
// The baseline that centres one line of widget text vertically in r.
int16_t centred_baseline(const Rect& r);
int16_t text_width(ConstStringPtr s);

} // namespace dar_widgets
