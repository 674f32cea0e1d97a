#pragma once
// New colour sets made of a picture's colours: the whole image, the current layer, or the selected part of
// the image. At most 256 colours are kept: all of them when there are no more, else the 256 the colour
// reduction chooses.
#include <cstdint>

struct canvas;

enum class color_set_source : uint8_t { image, layer, selection };
// Replaces the current colour set with the colours of the source in the canvas; false when there is
// nothing to take them from (no canvas, no pixel layer, no selection) or memory is short.
bool make_color_set_from_picture(canvas* c, color_set_source source);
