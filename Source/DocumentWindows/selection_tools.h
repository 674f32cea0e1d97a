#pragma once
// The rectangle and oval selection tools: a press-drag-release in the current document window shows the
// rubber band and on release makes the dragged rectangle (or the oval inside it) the selection with a
// style (0 replace, 1 add, 2 subtract); a click without a drag clears the selection as one undoable step.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct event_record;

// Track the drag from the press (its point local to the current document window) to the release; 0.
int16_t track_rectangle_selection(const event_record* event, int16_t style);
int16_t track_oval_selection(const event_record* event, int16_t style);

// Canvas pixels per window pixel while zoomed out (1 / zoom rounded to a whole number), else 1.
int16_t zoom_in_factor(const canvas* c);
// Limits a picture point to 0..width - margin across and 0..height - margin down.
void clamp_point_to_canvas(const canvas* c, Point* p, int16_t margin);
// The rectangle with the anchor as one corner on the pointer's side of it, its extents limited so that it
// (with the margin) stays inside limits, made to the width / height ratio by shortening one side.
void constrain_rect_to_ratio(Point anchor, const Point* pointer, Rect* out, const Rect* limits, int16_t margin,
                             double ratio);
// Draws in the document window of c, clipped to its view, through draw(context, c), by xor when asked; the
// port, clip and pen put back afterwards.
void draw_in_canvas_view(const canvas* c, bool xor_mode, void (*draw)(void* context, const canvas* c),
                         void* context);
// Draws by xor in the current document window, clipped to the view, through draw(context, the canvas):
// drawing twice takes it away. draw_in_view passes a callable.
void draw_xor_in_view(void (*draw)(void* context, const canvas* c), void* context);
template <typename Draw> void draw_in_view(Draw draw) {
    draw_xor_in_view([](void* context, const canvas* c) { (*static_cast<Draw*>(context))(c); }, &draw);
}
// Joins the outline of a picture rectangle in the current port, along the last picture pixel inside its right
// and bottom edges at any zoom.
void frame_picture_rect(const canvas* c, const Rect& r);
// Draws the rubber band of the rectangle (picture coordinates) in the current document window by xor, after
// taking away the one drawn before; erase_only only takes it away.
void draw_rect_feedback(const Rect* r, bool erase_only);
// The same for the oval inscribed in the rectangle.
void draw_oval_feedback(const Rect* r, bool erase_only);
// Replaces the current document's selection by the oval inscribed in the rectangle, recorded as the
// frisket it is made of; no undo step of its own. False without a document or for an empty rectangle.
bool make_oval_selection(const Rect* rect);
// Exclusive-or outlines in the current document window, moved by a 16.16 offset: a selected frisket's
// polygon and its children's, every frisket of a list, and a rectangle's four sides (offset rounded).
struct frisket;
struct list_node;
void draw_frisket_outline_offset(const frisket* path, Fixed dx, Fixed dy);
void draw_frisket_list_outline_offset(const list_node* head, Fixed dx, Fixed dy);
void draw_rect_outline_offset(const Rect* r, Fixed dx, Fixed dy);
// Makes the part of the canvas the view shows a rectangle selection (one undoable step); nothing while the
// view is rotated.
void select_visible_area();

// Whether the press (local to the current document window) lies on a selected pixel of the current canvas.
bool press_in_selection(const event_record* event);
