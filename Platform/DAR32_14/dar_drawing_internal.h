#pragma once
// Where the current port's local coordinates land in its window's surface, shared by the layer's
// shape and text drawing.
#include <cstdint>

#include "Platform/Win32/win32.h"

struct dar_target {
    win32_surface surface{};
    int origin_x = 0, origin_y = 0;
    int clip_left = 0, clip_top = 0, clip_right = 0, clip_bottom = 0;
};

// False without a current port that draws into a window.
bool dar_current_target(dar_target* t);
// Writes one pixel at local (x, y) when it lies inside the window's content.
void dar_plot(const dar_target& t, int x, int y, uint32_t rgb);
// The surface pixel at local (x, y), or null outside the content.
uint32_t* dar_pixel_address(const dar_target& t, int x, int y);
