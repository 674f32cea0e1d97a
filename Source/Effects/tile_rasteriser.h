#pragma once
// The mosaic's tile rasteriser: a tile outline scan-converted with 4 by 4 sub-samples per pixel into the
// top byte of the canvas's coverage plane (its fifth plane slot, spare_plane). There 255 means not
// covered and 0 fully covered; every render takes coverage off what is left, so drawing a tile twice
// covers its edges more, never less. One program-wide state, made for one canvas size. Main thread only.
#include <cstdint>

#include "Effects/mosaic_tile_store.h"
#include "Platform/DAR32_14/dar_types.h"

struct canvas;

// Room for an edge of every corner a polygon record can hold, so that no tile the store makes is refused.
// At most 50 edges crossing one sub-scanline take part in it.
constexpr int kTileRasterEdges = kMaxPolygonCorners;

// True when the state exists and was made for the canvas's width and height.
bool tile_raster_ready(const canvas* c);
// Frees any old state, then makes one for the canvas; false (nothing kept) when memory is short.
bool init_tile_raster(canvas* c);
void free_tile_raster();

// Draws one outline into the canvas's coverage plane (the state must have been made for the canvas).
// Returns 0 when the outline lies wholly outside the canvas or has fewer than 3 corners; otherwise 1 with
// the pixel rectangle written (top, left, bottom, right; bottom and right exclusive, empty when nothing
// was written) in out.
int render_tile(canvas* c, const tile_polygon* polygon, Rect* out);
