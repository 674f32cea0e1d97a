#pragma once
// Automatic cloning: dabs of the current brush laid at random positions over a rectangle of the current
// document without a stroke; with a cloning brush they carry colour from the clone source. An area whose
// tiles do not fit the tile library's memory is painted piece by piece on a grid.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// 1 while the painting loop runs; the shell clears it when the program goes to the background.
extern uint8_t auto_clone_running;

// The clone source is set and the variant takes its colour from it or paints with a clone method.
bool clone_in_use();
// Whether the tiles the rectangle (canvas coordinates) needs, grown by the largest dab and one pixel, fit
// the tile library's memory, counting the clone source's tiles too while cloning; *grown receives the
// grown rectangle (canvas coordinates).
bool auto_clone_rect_fits(const Rect* rect, Rect* grown);
// A click is waiting: the pending clicks and keys are thrown away and true answered.
bool auto_clone_stop_requested();

// The grid an area is cut into while its pieces do not fit.
struct auto_clone_grid {
    int16_t columns;
    int16_t rows;
};
// One refinement of the grid for pieces piece_width wide and piece_height high in a target of tile_columns
// by tile_rows tiles; false when the grid cannot be refined further.
bool refine_auto_clone_grid(auto_clone_grid* grid, int32_t piece_width, int32_t piece_height,
                            int32_t tile_columns, int32_t tile_rows);
// Dabs each piece takes when n are asked for over pieces pieces: n div pieces, at least one.
int32_t auto_clone_dabs_per_piece(int32_t n, int32_t pieces);

// Paints n dabs over area (canvas coordinates) and gives the grown area in *changed; mode is always 1.
// Answers the dabs laid: 0 when it beeps or nothing can be painted.
int32_t run_auto_clone(const Rect* area, Rect* changed, bool mode, int32_t n);
