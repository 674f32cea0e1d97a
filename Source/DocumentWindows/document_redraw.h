#pragma once
// Drawing a document window: the grey around the picture, the picture through the view, then what lies
// on top of it for the current tool (the layer adjuster's marks), and the frame. Marks are drawn with the
// inverting pen, so that drawing them again takes them off without redrawing the picture.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct canvas;

// The colour of the content area that the picture does not cover.
constexpr uint32_t window_background_color = 0x606060;

// Whether the selected layers show their frames (corner brackets); off at start-up.
extern uint8_t layer_frames_shown;

// Paints the background, draws the view and, unless the view left part of itself for later (then
// invalidated), the overlays, rulers, guides and frame.
void redraw_document_window(canvas* c);
// Paints content_rect outside picture_window_rect in the background colour.
void paint_window_background(canvas* c);
// The rectangles (at most four) of outer that paint_window_background paints around inner.
int window_background_bands(const Rect& outer, const Rect& inner, Rect bands[4]);
// Draws, or drawn a second time erases, the handles and brackets of the selected layers.
void draw_layer_adjuster_marks(canvas* c);
// A 7 x 7 square outline centred on (h, v), from (h - 3, v - 3) to (h + 4, v + 4), with the current pen.
void frame_handle_square(int16_t h, int16_t v);
// Eight handle squares: the corners of r (right and bottom one pixel in) and the middles of its sides.
void frame_rect_handles(const Rect& r);
// L-shaped brackets 2 pixels outside each corner with arms 5 pixels along the edges.
void draw_corner_brackets(Point top_left, Point top_right, Point bottom_left, Point bottom_right);
