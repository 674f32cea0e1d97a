#pragma once
// Passes that walk a rectangle of a plane row by row, change each row in a buffer and write it back: the
// luminance field of a picture, the field turned back into anti-aliased grey or into plain grey, a value
// range stretched to 0 .. 1, rectangles copied or swapped between planes, and a reduced colour table.
// Effects chain them (luminance, blur, stretch, threshold) to make line drawings and flat-colour pictures.
//
// Pixels are 32-bit: top byte, red, green, blue. A float field is a pixel plane whose entries hold
// single-precision floats, written and read in place. Each pass holds the plane references it receives
// (by value) for its run and drops them on every way out; the rectangle's rows top .. bottom - 1 and
// columns left .. right - 1 are processed, as far as they lie inside the plane. A row buffer that cannot
// be had leaves the planes unchanged, and the pass answers false (as it does without its planes); an area
// with nothing inside the plane is done at once (true). After each row the progress function, when given,
// hears (row - top) / height; its result is ignored.
#include <cstdint>

#include "PixelPasses/smoothing_pass_context.h"

// The share of a progress bar that the next pass takes: callers of several passes under one bar set the
// scale to 1 / passes and the offset to 0, hand row_pass_progress to each pass and add the scale to the
// offset after each.
extern float row_pass_progress_scale;
extern float row_pass_progress_offset;
// Shows fraction x scale + offset on the open progress bar; the result is that of set_progress_fraction
// (non-zero when the user asked to stop).
int32_t row_pass_progress(float fraction);

// Each pixel becomes L = 0.30 R / 255 + 0.59 G / 255 + 0.11 B / 255 as a float (0 .. 1).
bool pixels_to_luminance_rect(picture_database plane, const Rect* area,
                              pass_progress_proc progress = nullptr);
// Grey pixels (top byte 0) of 255 x the part of each cell of four neighbouring values that lies above the
// threshold, the values taken linearly along the cell's edges; the last row and column see themselves as
// their neighbours.
bool threshold_coverage_to_grey_rect(picture_database field, const Rect* area, float threshold,
                                     pass_progress_proc progress = nullptr);
// Grey pixels of 255 x the value, to the nearest (top byte 0); values outside 0 .. 1 are held to it.
bool float_to_grey_rect(picture_database field, const Rect* area, pass_progress_proc progress = nullptr);
// (v - low) / (high - low) held to 0 .. 1 (not a number gives 0).
bool stretch_float_rect(picture_database field, const Rect* area, float low, float high,
                        pass_progress_proc progress = nullptr);
// The rectangle's rows from source to destination; with mask set both are 8-bit mask planes and only
// their values move.
bool copy_database_rect(picture_database source, picture_database destination, const Rect* area,
                        pass_progress_proc progress, uint8_t mask);
// Exchanges the rectangle's pixels between the two planes.
bool swap_database_rect(picture_database a, picture_database b, const Rect* area,
                        pass_progress_proc progress = nullptr);

// How the colour table is chosen: the file formats' colour reduction, which lies above this folder and
// is installed by the shell's hooks. Without it make_color_table_from_picture writes no colour.
struct color_table_services {
    bool (*alloc_histogram)(int16_t bits);
    void (*add_pixels)(const uint32_t* pixels, int32_t count, int16_t bits);
    bool (*build_palette)(Handle table, int16_t first, int16_t n, int16_t bits);
    void (*free_histogram)();
    int32_t (*table_seed)();
};
void set_color_table_services(const color_table_services& services);

// Fills colours[0 .. n - 1] (n of 1 .. 256) with 0x00RRGGBB colours chosen from the rectangle's histogram
// (5 bits a channel). A row buffer that cannot be had is message 11; a table that cannot be had leaves
// the colours as they were.
void make_color_table_from_picture(picture_database plane, const Rect* area, int16_t n, uint32_t* colours,
                                   pass_progress_proc progress = nullptr);
