#pragma once
// Where the current port's local coordinates land in its window's surface, and which of them the port
// lets through, shared by the layer's shape, text, icon and pixel drawing.
#include <cstdint>

#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/Win32/win32.h"

struct dar_target {
    win32_surface surface{};
    int origin_x = 0, origin_y = 0;
    // Surface coordinates: the window's content met with the bounds of the port's clip region.
    int clip_left = 0, clip_top = 0, clip_right = 0, clip_bottom = 0;
    // The port's clip region (local coordinates) when it is more than one rectangle; null otherwise.
    RgnHandle clip_shape = nullptr;
};

// False without a current port that draws into a window.
bool dar_current_target(dar_target* t);
// Writes one pixel at local (x, y) when it lies inside the window's content and the port's clip.
void dar_plot(const dar_target& t, int x, int y, uint32_t rgb);
// The surface pixel at local (x, y), or null outside the content or the port's clip.
uint32_t* dar_pixel_address(const dar_target& t, int x, int y);
// The local rectangle that holds every pixel the target lets through (empty when none).
Rect dar_target_local_bounds(const dar_target& t);
