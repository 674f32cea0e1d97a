#pragma once
// Laying one mosaic tile between two cross-sections of a stroke, and the four edge tiles that keep later
// tiles a grout width inside the canvas. A new tile is cut back out of the reserved outline of every older
// tile, gets its own reserved outline (its visible one grown by the grout width) and is painted at once.
// Values are 16.16 canvas pixels. Main thread only.
#include <cstdint>

#include "Base/fixed_point.h"
#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct mosaic_tile;

// The grout width of tiles the program lays itself.
constexpr Fixed kDefaultGroutWidth = 2 << 16;
// What is left of a cut tile must cover at least four square pixels (polygon_area gives twice the area).
constexpr Fixed kSmallestTileArea2 = 8 << 16;

// A tile from the cross-section at a (unit direction na across the stroke, width wa) to the one at b; a
// triangle with its apex at a when wa is 0. The tile joins the end of the canvas's list (true), also when
// it lies off the canvas and paints nothing. False, the list unchanged, for a degenerate or self-crossing
// shape, clone colour without a clone source, a tile cut below four square pixels, or no memory. Makes the
// coverage plane and the rasteriser for the canvas when they are missing.
bool lay_tile(canvas* c, FixedPoint a, FixedPoint na, Fixed wa, FixedPoint b, FixedPoint nb, Fixed wb);

// The colour after the brush engine's colour variability.
uint32_t jitter_tile_color(uint32_t colour);

// Cuts the new tile's visible outline by the older tile's reserved one: of several pieces the one with the
// largest bounds stays; wholly inside, the new tile is left without a visible outline. False only when
// memory ran out (the new tile then unchanged).
bool clip_tile_against(mosaic_tile* fresh, mosaic_tile* older);

// Lays the four edge tiles on the current document: beeps and does nothing when it already has tiles,
// nothing when edge tiles are remembered. False when the coverage plane or the rasteriser could not be
// made.
bool add_edge_tiles();
// Takes the remembered edge tiles out of the current document and frees them; nothing when they belong to
// another canvas. No pixels change.
void remove_edge_tiles();
// The edge tiles are forgotten (they have left the canvas with the rest of its tiles).
void forget_edge_tiles();
// A tile is being freed: it is no longer remembered as an edge tile.
void edge_tile_freed(const mosaic_tile* tile);
// True for one of the remembered edge tiles.
bool is_edge_tile(const mosaic_tile* tile);
// The remembered edge tile of a side (0 top, 1 bottom, 2 left, 3 right), or null.
mosaic_tile* edge_tile(int side);
