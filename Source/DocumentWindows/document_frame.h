#pragma once
// The document window's frame: scroll bars laid out for the window's size and kept in step with the
// view, the placement of the visible part of the scroll space after a zoom, resize or rotation, and the
// drawing of the frame parts.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct layer_window;

struct frame_insets {
    int16_t top, left, bottom, right;
};
// Indexed by the canvas's is_brush_lab byte.
extern const frame_insets document_frame_insets[2];

// Lays out the scroll bars for the window's size, sets content_rect and view_anchor, rebuilds the view
// and the picture's window rectangle. Nothing changes while either scroll bar is missing (outside the
// screen-mode window).
void position_scroll_bars(layer_window* window);
// Sets both scroll bars' maximum and value from the scroll space.
void update_scroll_bars(layer_window* window);
// Rebuilds the view and the scroll space, places the visible part around the view centre, recomputes
// the picture's window rectangle and the operation rectangle's window form; with invalidate, marks the
// window's area for redraw. A canvas without a window gets everything but the redraw.
void update_view_geometry(canvas* c, bool invalidate);
// update_view_geometry with invalidation, then the marquee outline is rebuilt on its next drawing.
void recenter_view(canvas* c);
// Draws the frame parts; nothing while screen mode is on.
void draw_document_window_frame(layer_window* window);
// Called by set_document_zoom after every zoom change; nothing here needs it yet.
void zoom_changed_hook();
