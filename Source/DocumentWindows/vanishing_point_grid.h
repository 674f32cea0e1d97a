#pragma once
// The perspective grid: a floor and a wall of cells receding toward one vanishing point, drawn in place of
// the rectangular grid, and its named presets ('PGPS' resources of 36 bytes) in a resource file.
#include <cstdint>

#include "DocumentWindows/grid_overlay.h"
#include "Platform/DAR32_14/dar_types.h"

struct perspective_grid_settings {
    int16_t vanishing_v, vanishing_h;
    int16_t front_v, front_h;
    uint8_t horizontal_shown, vertical_shown;
    int16_t cell_size; // the lines' colours are the grid's (Effects/grid_line_colors.h)
    uint8_t reset_to_document; // the next drawing places the points from the document's size
};
extern perspective_grid_settings g_perspective;

constexpr int32_t perspective_preset_size = 36;

// The number of depth steps of a picture height under a cell size (0 when the cell is taller than it).
int32_t perspective_depth_steps(int32_t height, int32_t cell_size);
// Draws both planes for a height x width picture with the line callback, in their colours.
void draw_perspective_grid(void* context, int16_t height, int16_t width, grid_line_proc line);

// Copies a 'PGPS' body (nine 32-bit values) into the settings, and the settings into one. A cell size
// below 1 becomes 1; a body shorter than 36 bytes is refused (false) and changes nothing.
bool apply_perspective_preset(Handle preset);
void fill_perspective_preset(Handle block);

// Named 'PGPS' presets of a resource file. The load is false when the name is missing or damaged. A save
// over an existing name asks (alert 538) first; false when cancelled or the file could not take it. The
// file is written to disk after a save and after a delete, so both last across a restart.
bool load_named_preset(const unsigned char* name, int16_t file);
bool save_named_preset(const unsigned char* name, int16_t file);
bool delete_named_preset(const unsigned char* name, int16_t file);
