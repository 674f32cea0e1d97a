#pragma once
// Small helpers of dialogs and labels: the default button's outline and texts cut to a width.
#include <cstdint>

#include "Platform/DAR32_14/dar_windows.h"

// Draws the heavy rounded outline around item 1 when it is a push button; the dialog stays the port.
void outline_default_button(WindowPtr dialog);
// An etched frame (a line when the rectangle is that thin) in the current port: the shadow colour, then
// the highlight colour one pixel lower right.
void draw_etched_frame(const Rect& r);
// Cuts a length-prefixed text to fit width pixels with an ellipsis; true when it cut.
bool truncate_pstring_to_width(unsigned char* text, int16_t width);
