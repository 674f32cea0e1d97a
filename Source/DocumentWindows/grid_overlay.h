#pragma once
// The grid drawn over every document view in picture coordinates, and the walk over its lines that the
// view's band drawing uses.
#include <cstdint>

#include "Base/fixed_point.h"
#include "Effects/grid_line_colors.h" // snap_to_grid_on
#include "Platform/DAR32_14/dar_types.h"

struct grid_settings {
    float offset_h, offset_v;   // picture column and row of one vertical and one horizontal line
    float spacing_h, spacing_v; // picture pixels between lines
    float thickness;            // recorded only: lines are drawn one pixel wide
    uint32_t color;             // 0x00RRGGBB, also the colour the line callbacks draw with
    uint32_t background_color;  // recorded only
    int16_t kind;               // 1 both ways, 2 vertical only, 3 horizontal only, 4 dots at crossings
    int16_t units_h, units_v, units_thickness;
    uint8_t transparent;
    uint8_t perspective_shown;
};

extern grid_settings g_grid;
extern uint8_t grid_shown;

// Called for each grid line with its two end points as 16.16 picture points (h, v).
using grid_line_proc = void (*)(void* context, FixedPoint first, FixedPoint second);

// Calls line for every grid line crossing area (picture pixels). A spacing that is not above zero gives no
// lines in that direction. While the perspective grid is shown it draws instead (vanishing_point_grid.h).
void walk_grid_lines(void* context, const Rect& area, grid_line_proc line);

// Moves a 16.16 picture point onto the nearest grid line (halves toward zero) along the axes the grid's
// kind has lines for; nothing unless the grid is shown and snapping is on.
void snap_point_to_grid(FixedPoint* point);
// Shows the perspective grid with the grid, or hides both.
void toggle_perspective_grid();
