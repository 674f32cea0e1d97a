#pragma once
// Pixel services of the plug-in host that the brush engine also calls back: the size of a picture, single
// pixels, 2 × 2 neighbourhoods and runs of a plane by plane number, undo saves of a rectangle, the dirty
// mark of a document's thumbnails and the clone source point.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct picture;
struct canvas;

void mark_document_thumbnails_dirty(canvas* doc);
// Saves the tiles of the rectangle (picture coordinates) into the current document's open undo step.
void save_undo_tiles_in_rect(picture* pic, const Rect* r);
void get_picture_dimensions(picture* pic, int16_t* height, int16_t* width);
// The plane's value at (x, y); 0 outside the picture or without the plane.
uint32_t get_pixel_by_plane(picture* pic, int16_t kind, int16_t x, int16_t y);
// The values at (x, y), (x + 1, y) into upper and at (x, y + 1), (x + 1, y + 1) into lower, each position
// wrapped or clamped by the picture's rules.
void get_pixel_neighbourhood_by_plane(picture* pic, int16_t kind, int32_t x, int32_t y, uint32_t* upper,
                                      uint32_t* lower);
// A run of count values of one row from col on; positions outside the picture read 0.
void get_pixel_run_by_plane(picture* pic, int16_t kind, int16_t row, int16_t col, int16_t count,
                            uint32_t* out);
// Writes the part of the run that lies inside the picture.
void put_pixel_run_by_plane(picture* pic, int16_t kind, int16_t row, int16_t col, int16_t count,
                            const uint32_t* in);
// Remembers where the clone source is read, for the source marker.
void show_clone_source_point(int16_t x, int16_t y);
// The point last shown; false before the first.
bool last_clone_source_point(int16_t* x, int16_t* y);
