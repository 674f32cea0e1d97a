#pragma once
// The document window's frame: scroll bars laid out for the window's size and kept in step with the
// view, the placement of the visible part of the scroll space after a zoom, resize or rotation, and the
// drawing of the frame parts.
#include <cstdint>

#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct event_record;
struct layer_window;
struct window_record;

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
// A picture of the resource file (up to 64 x 64 pixels) drawn into the rectangle of the current port;
// nothing when the picture is missing.
void draw_button_picture(int16_t id, const Rect& r);
// Called by set_document_zoom after every zoom change; nothing here needs it yet.
void zoom_changed_hook();

// Routes a press in the current document window (the event's point local to it, as the click handler
// gets it) outside its picture area: the bottom-left buttons, the
// zoom area, the top-right buttons and the scroll bars (arrows and page areas scroll while held, the
// thumb once on release).
void document_frame_click(event_record* event);
// The step in bar units of one action on a scroll bar part, for a bar along a picture area extent
// pixels long: arrows 8, pages half the extent and at least 16; 0 for the thumb and other parts.
int16_t scroll_step_for_part(int16_t part, int32_t extent);
// The scrolling step of a scroll bar press: applied for the part being tracked, it moves the bar and
// the view by the step and redraws the window at once.
void scroll_bar_action(ControlHandle control, int16_t part);
// The cursor-region handler of document windows: 0 for a window that is not current or has no visible
// picture area; otherwise out becomes that area and the result is 2 when the mouse is in it, else 1.
int16_t document_cursor_region(window_record* record, Point local, bool in_this_window, RgnHandle out);
// Brings a document window in front of the other document windows, behind any floating window, and
// keeps the window records in the same order.
void bring_document_window_to_front(layer_window* window);
// Marks the whole of every document window for redraw.
void invalidate_all_document_windows();
// The cursor of the brush tools chosen in the preferences (0 to 8; anything else counts as 0).
void set_brush_cursor();
// The cursor id that set_brush_cursor shows for a preference value.
int16_t brush_cursor_id(int32_t choice);
// When a brush tool is in hand, the marker of the last stroke position is taken off the canvas.
void erase_stroke_marker_for_brush_tools();

// Small settings of the document frame.
double get_tracing_paper_opacity();
void set_tracing_paper_opacity(double opacity);
void set_selection_mode_choice(int16_t choice);
int16_t get_selection_mode_choice();
void set_wand_mode_choice(int16_t choice);
int16_t get_wand_mode_choice();
