#pragma once
// Layer pictures of whole tiles: creation with margins, content bounds, keeping bounds in step with
// the content, re-fitting the database to the canvas (50..289 pixels past each edge), rectangle fills,
// and the layer services that the shell's idle work calls.
#include <cstdint>

#include "Pictures/picture.h"

[[nodiscard]] picture* create_layer_picture(picture* layer, Rect rect, uint32_t fill);
// The same into a zero-filled record the caller made (a layer kind with fields after the picture's): the
// record, or null when its planes could not be made (the record is then still the caller's to free).
[[nodiscard]] picture* create_layer_picture_into(picture* into, picture* layer, Rect rect, uint32_t fill);
bool find_layer_tile_bounds(picture* pic, int32_t* first_row, int32_t* first_column, int32_t* last_row,
                            int32_t* last_column);
bool trim_to_content(picture_database plane, Rect* rect, uint32_t mask);
int32_t update_layer_bounds(picture* layer, uint8_t mask_fitted);
// Where a blur of colours alone finds colour, in the picture's own coordinates: a layer made with margins
// holds only transparent black beyond its bounds, so its bounds (within its database, the whole database
// when they are empty); any other picture, all of it. Beyond the rectangle a colour blur repeats its edges.
Rect colour_edges_of(const picture* pic);
void realign_layer_to_canvas(picture* layer);
void realign_layer_tiles(picture* layer, int16_t canvas_height, int16_t canvas_width);
void fill_picture_rect(picture* pic, Rect rect, uint32_t fill, bool replace_coverage, bool show_progress);

// Asks the tile manager to free its desired amount of memory; true when it is available.
bool prepare_desired_memory();
// Brings the Layers palette up to date: its list shows the layers as they now stand.
void update_layers_palette();
