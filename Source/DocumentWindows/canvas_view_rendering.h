#pragma once
// Everything a document window shows of its picture: the view drawn band by band through one shared
// 32-bit buffer in window coordinates, and the two blits that sample 240 x 240 tiles (pixels or 8-bit
// mask values) at the picture positions of window pixels, nearest sample, 16.16 stepping.
#include <cstdint>

#include "DocumentWindows/view_transform.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_types.h"

struct canvas;

// Colour of the window around the picture; every band starts filled with it.
extern uint32_t pasteboard_color;

// The window pixels (window coordinates) that may be drawn; tiles that miss it are skipped. Set from
// the window's content before the bands are drawn (empty without a window); null until first asked.
RgnHandle view_visible_region();

// The walk of one destination row: n = last - first pixels, the sample of pixel i at (x + i dx, y + i dy)
// (16.16, source-local), the valid source [xmin, xmax) x [ymin, ymax) in 16.16.
struct sample_walk {
    int32_t first; // first pixel inside
    int32_t count; // pixels inside from there on
    int32_t x, y;  // the position at the first pixel inside
    int16_t kind;  // 1 the source row is fixed, 2 the source column is fixed, else 0
};
sample_walk clip_sample_walk(int32_t first, int32_t last, int32_t x, int32_t y, int32_t dx, int32_t dy,
                             int32_t ymin, int32_t xmin, int32_t ymax, int32_t xmax);

// The nearest samples of count pixels along one source row: out[i] = row[(x + i a) >> 16] (x and a 16.16).
void sample_source_row(const uint32_t* row, int32_t x, int32_t a, int32_t count, uint32_t* out);

// The picture position (16.16) of a window pixel under a view.
FixedPoint map_view_window_to_picture(const view_transform& view, Point window);

// Blit modes: 0 copy, 1 the hidden canvas's checkerboard, 2 copy through the channel tables of a colour
// preview, 3 layer pixels (masked by mask bytes when given) and 4 layer pixels through the channel tables,
// each combined through the layer's float combine proc; from mask bytes: 5 grey, 6 grey through the mask
// table, 7 grey whose top byte is the value and 8 grey through the mask table, both combined as a layer,
// 9 tinting the band in the colour by the opacity where they are not 255; 11 canvas depth added into a
// depth buffer, 12 a layer's depth (and its pixels as a second source) through its depth combine proc, 13
// the band lit from the gradients of a depth buffer. The others draw nothing.
enum view_blit_mode : int16_t {
    blit_copy = 0,
    blit_checkerboard = 1,
    blit_copy_preview = 2,
    blit_layer = 3,
    blit_layer_preview = 4,
    blit_mask_grey = 5,
    blit_mask_grey_preview = 6,
    blit_layer_mask = 7,
    blit_layer_mask_preview = 8,
    blit_mask_tint = 9,
    blit_canvas_depth = 11,
    blit_layer_depth = 12,
    blit_lighting = 13,
};
constexpr uint32_t kCheckerLight = 0x00ffffff;
constexpr uint32_t kCheckerDark = 0x00cccccc;

struct view_blit {
    int16_t mode;
    const view_transform* view;
    Rect destination;                // window rectangle inside the band
    FixedPoint start;                // picture position of the destination's top-left pixel
    const uint32_t* source;          // tile pixels
    int16_t origin_v, origin_h;      // picture position of the source's pixel (0, 0)
    int16_t stride;                  // source row length in pixels
    int16_t clip_bottom, clip_right; // valid tile-local source, from clip_top and clip_left
    int16_t clip_top = 0, clip_left = 0;
    uint32_t* band;                  // band buffer
    Rect band_rect;                  // band in window coordinates
    uint32_t* row_buffer = nullptr;  // modes 3, 4, 7 and 8
    int32_t row_buffer_length = 0;   // its entries
    const uint8_t* mask =
        nullptr; // mode 3: layer mask bytes; modes 5 to 9: the source; rows mask_pitch apart
    int16_t mask_pitch = 960;
    uint32_t tint = 0;                                // mode 9: the colour (0x00RRGGBB)
    uint16_t opacity = 0;                             // mode 9: 0xFFFF full
    const uint32_t* second_source = nullptr;          // mode 12: the layer's pixels, or null
    // Mode 4 while the preview is limited to the selection: the canvas's pixels under the source tile, laid
    // out as it is (their top bytes the selection); null otherwise.
    const uint32_t* selection = nullptr;
    const struct SurfaceLighting* lighting = nullptr; // mode 13
    Fixed zoom = 0x10000;                             // the canvas's zoom: the smooth zoomed-out display
};
// With the smooth zoomed-out display (the preference to filter the view below 100 %), a tile of pixels
// (modes 0 to 4) shown at less than two thirds of its size is first box-averaged into a copy (see
// FileFormats/display_reduction.h) and walked there, so that the nearest samples stand for their blocks.
void blit_tile_to_view(const view_blit& blit);

// Draws the area (picture coordinates, null for the whole canvas) into the canvas's window. Returns 1
// when waiting input interrupted the drawing (what was not drawn is added to interrupt_region and no
// later band reaches the window), 0 otherwise, also when the band buffer cannot be had.
int32_t draw_document_view(canvas* c, const Rect* area, RgnHandle interrupt_region);

// Rows per band of a W x H window rectangle drawn through a buffer of capacity pixels; with a second pass
// (tracing) sharing the buffer, half as many unless the whole rectangle fits twice over.
int32_t view_band_rows(int32_t width, int32_t height, int32_t capacity, bool second_pass);

// Whether the view of c is lit from its impasto depth.
bool view_impasto_on(const canvas* c, bool tracing);
// Lights the pixels of one band (window rectangle band, its pixels band_pixels) from the canvas's
// impasto depth, composited into depth (depth_capacity pixels) in sub-bands of as many rows as fit, each
// starting on the last row of the one before. Returns the interrupted state.
bool light_view_band(canvas* c, uint32_t* depth, int32_t depth_capacity, const Rect& band,
                     uint32_t* band_pixels, bool interrupted, RgnHandle interrupt_region);

// Whether the view of c shows the clone source under it as tracing paper.
bool view_tracing_on(const canvas* c);
// Mixes count pixels of the tracing source into the band: at opacity 0.5 each byte the sum of the two
// halves, else each byte trunc(source t + band (1 - t) + 0.5).
void mix_tracing_pixels(uint32_t* band, const uint32_t* source, int32_t count, float opacity);
constexpr int32_t view_band_capacity = 0x40000;
