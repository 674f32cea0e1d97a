#pragma once
// Two small drawing routines of the interface code: the current port's colours put back to black on white
// before a view draws, and a translucent picture drawn at its own or at half strength.
#include "Controls/alpha_blit.h"
#include "Platform/DAR32_14/dar_types.h"

// The current port's fore colour black, then its back colour white.
void set_default_pen_colors();
// AlphaBlit of the pixels over the port where area and clip meet: with the pixels' own coverage, or with
// half of it when half is set.
void alpha_blit(WindowPtr port, pixel_handle pixels, const Rect* area, const Rect* clip, bool half);
