#pragma once
// The composite of a document, built on demand a row, a column, a rectangle or a point at a time: the
// canvas's own pixels with every visible layer laid over them in stacking order through the
// float-combine procs, honouring layer masks and wet paint. Main thread only: the buffers and the
// combine proc are process-wide.
#include <cstdint>

#include "Pictures/picture.h"

constexpr int kCompositeRowPixels = 16384;
constexpr int kCompositeMaskBytes = 65538;

// Colour of pixels outside the canvas (0x606060 at start).
extern uint32_t g_outside_color;
// Wet-paint amount handed to the wet-paint calls, 16.16 (1.0 at start).
extern int32_t g_wet_paint_amount;
// While set, wet paint of a canvas read through fetch_layer_row is applied as canvas paint.
extern uint8_t g_canvas_wet_paint;

// Allocates the shared rows once; false when either block cannot be had.
bool alloc_composite_buffers();
// Forgets the depth-row cache before rows are composited out of order.
void reset_composite_cache();

void fetch_canvas_row(canvas* c, int16_t row, int16_t column, int16_t count, uint32_t* out);
void fetch_layer_row(picture* layer, int16_t row, int16_t column, int16_t count, uint32_t* out);

void composite_canvas_row(canvas* c, int16_t row, int16_t column, int16_t count, uint32_t* out,
                          bool vector_fast_path);
void composite_canvas_row_clipped(canvas* c, int16_t row, int16_t column, int16_t count, uint32_t* out);
void composite_canvas_column(canvas* c, int16_t row, int16_t column, int16_t count, uint32_t* out,
                             bool vector_fast_path);
void composite_row_below_layer(canvas* c, picture* stop_layer, int16_t row, int16_t column, int16_t count,
                               uint32_t* out);
void composite_column_below_layer(canvas* c, picture* stop_layer, int16_t row, int16_t column, int16_t count,
                                  uint32_t* out);
// rect in canvas coordinates; out holds rows rows of count pixels (its height and width).
void composite_canvas_rect(canvas* c, uint32_t* out, int16_t rows, int16_t count, const Rect* rect);
// The rectangle with an effect's preview standing in for preview_layer (or for the canvas when it is
// the canvas): preview has out's layout, or with whole_layer the layer's whole plane.
void composite_preview_rect(canvas* c, uint32_t* out, int16_t rows, int16_t count, const Rect* rect,
                            uint32_t* preview, bool whole_layer, picture* preview_layer);
// The two-by-two neighbourhood of a 16.16 point composited up to stop_layer (all layers when null).
void sample_composite_point(canvas* c, int32_t x, int32_t y, picture* stop_layer, uint32_t* top_pair,
                            uint32_t* bottom_pair, int32_t* fx, int32_t* fy);

bool layer_needs_pixel_compositing(const picture* layer);

// The layers of c laid over a row of out that already holds the canvas's own pixels (the document
// thumbnails' form): masks honoured, and with clear_channel_view each layer's channel view cleared
// for its combine set-up.
void composite_layers_over_row(canvas* c, int16_t row, int16_t column, int16_t count, uint32_t* out,
                               bool clear_channel_view);
// The shared rows: row A receives a layer row before it is combined, row B the second plane of an
// extended read; null when the buffers cannot be had.
uint32_t* composite_row_buffer();
uint32_t* composite_second_row_buffer();
// The current and previous depth rows (16385 and 16384 pixels), which exchange roles after every
// shaded row, and the depth-row cache keys (row, start, length; -1 when empty).
struct composite_depth_rows {
    uint32_t* current;
    uint32_t* previous;
};
composite_depth_rows composite_depth_buffers();
void swap_composite_depth_rows();
int32_t* composite_cache_keys();
