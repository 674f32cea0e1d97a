#pragma once
// The woodcut: a print of two inks over an area of a picture. The black ink is solid shapes found from the
// picture's light and dark regions (a luminance field high-passed, eroded by blur and stretch steps, then
// thresholded with smooth edges); the colour ink gives every region one colour of a small table matched
// against the blurred picture. Either ink can be left out. A run changes the picture (progress bar) or
// renders into the open effect preview and leaves the picture as it was.
//
// The float and colour passes lie in PixelPasses, above this folder: the shell's hooks hand them in
// (set_float_field_passes); without them a run changes nothing and fails.
#include <cstdint>

#include "Effects/float_field_passes.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_types.h"

constexpr int16_t kWoodcutMostColors = 256;

// The parameters, for the whole run of the program: the dialog edits a copy, a played token sets them.
struct woodcut_parameters {
    float black_edge = 40.0f;  // radius of the high pass that finds the black shapes
    float erosion_edge = 2.0f; // blur radius of each erosion step
    float heaviness = 0.5f;    // 0..1: more of the field falls to black
    float color_edge = 3.0f;   // blur radius of the colours before they are matched
    int16_t erosion_time = 4;  // erosion steps, 0..20
    int16_t n_colors = 16;     // entries in use in both tables, 1..256
    // Where the table comes from: 0 the current colour set, 1 the picture, 2 the tables as they are.
    int16_t color_source = 1;
    uint8_t output_black = 1, output_color = 1;
    uint32_t match_colors[kWoodcutMostColors]{}; // 0x00RRGGBB the blurred colours are matched against
    uint32_t fill_colors[kWoodcutMostColors]{};  // what a match with the entry of the same index writes
    int16_t selected_swatch = -1;                // the dialog's selected swatch; -1 none
};
extern woodcut_parameters woodcut_params;

enum woodcut_color_source : int16_t {
    woodcut_from_color_set = 0,
    woodcut_from_picture = 1,
    woodcut_keep_tables = 2,
};

// A short memory of recent matches, emptied before every row pass.
struct woodcut_match_cache {
    struct slot {
        uint32_t key, result;
        int32_t hits;
    };
    slot slots[4]{};
    int16_t count = 0;
};

// Rewrites count pixels in place: each takes the fill colour of the nearest match colour (the smallest
// sum of squared channel differences, the lower index on ties) over its own top byte. n is at least 1.
void map_row_to_fill_colors(uint32_t* row, int32_t count, const uint32_t* match, const uint32_t* fill,
                            int16_t n, woodcut_match_cache& cache);

// Builds the tables by color_source: 1 from the area's colours (n_colors of them, progress titled by
// message 610), 0 from the current colour set (n_colors becomes its count, at most 256; false with the
// tables unchanged when there is none), any other value leaves them. After a build both tables hold the
// same colours.
bool build_woodcut_color_table(woodcut_parameters& p, picture_database plane, const Rect& area);

// The black layer's field is cut at this value; a cell of the field within the tolerance of it (a flat
// area, where the high pass kept nothing) prints by its own tone: light (0.3 R + 0.59 G + 0.11 B at least
// half of 255) as paper, dark as ink.
constexpr float kWoodcutThreshold = 0.5f;
constexpr float kWoodcutFlatTolerance = 1.0f / 4096.0f;
bool woodcut_pixel_is_light(uint32_t pixel);

// Runs the effect over the area (the picture's coordinates). masked combines every result row with the
// old one through the selection. A live run keeps every pixel's top byte (a layer's coverage, the canvas's
// selection). False when its scratch planes or buffers could not be had (nothing changed); a stop asked
// for during the run is left in the user-abort latch for the caller, the passes having run to their end.
[[nodiscard]] bool woodcut_render(const woodcut_parameters& p, picture* pic, const Rect& area, bool masked,
                                  bool preview);
