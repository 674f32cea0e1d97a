#pragma once
// One band of a document view turned into pixels: the canvas's tiles and then every visible pixel layer
// over them, each through the view transform; and the zoom levels the zoom commands step through.
#include <cstdint>

#include "DocumentWindows/view_transform.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct picture;

// band holds band_rect's rows of its width. picture is the canvas itself or the tracing source. Returns
// true when interrupted (now or in an earlier band: interrupted) or when the row buffers cannot be had.
bool render_view_band(canvas* c, uint32_t* band, const Rect& band_rect, const view_transform& view,
                      bool interrupted, RgnHandle interrupt_region, picture* source);

// The impasto depth of the area (coordinates that transform maps picture coordinates to: picture
// coordinates for the identity) into depth, which holds the area's rows of its width: 0xff080000 first,
// then the canvas's depth added and each visible pixel layer's depth combined by its depth mode. Same
// result as render_view_band.
bool render_depth_band(canvas* c, uint32_t* depth, const Rect& area, const view_transform& transform,
                       bool interrupted, RgnHandle interrupt_region, picture* source);

// Frees the view's combined picture of the canvas.
void dispose_view_composite(canvas* c);

// The 24 zoom levels (16.16, ascending), built into the canvas's list when it is empty.
void build_zoom_levels(canvas* c);
// The next level above (or below, zoom_out) the canvas's zoom, with a tolerance of 8 / 65536.
int32_t next_zoom_level(canvas* c, bool zoom_out);
// Frees the canvas's zoom list.
void dispose_zoom_levels(canvas* c);
