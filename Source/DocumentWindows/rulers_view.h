#pragma once
// The rulers and guides on screen: the two ruler bands with their scales and guide markers, the guide
// lines, presses in the ruler strips (new guides dragged out, guides dragged along or off the picture,
// the origin dragged from the corner), snapping points and dragged bounds to guides and guides to the
// ruler's ticks, and the four toggles of the View menu.
#include <cstdint>

#include "Base/fixed_point.h"
#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct event_record;
struct guide;

constexpr int16_t ruler_band = 15;

// The major step of a ruler: the step in the ruler's units, its length in picture pixels and the
// spacing of the major ticks in window pixels (at least 24 unless the zoom is exactly 1).
struct ruler_scale {
    double step;
    double major_pixels;
    double spacing;
};
ruler_scale ruler_major_scale(int16_t units, double resolution, double zoom);

// The ticks of one interval of L window pixels: offsets from its start (in the pass's direction) and
// lengths, finer ticks first; the minor count of the finest drawn, unchanged (as given) for other units.
struct ruler_tick {
    int16_t offset;
    int16_t length;
};
int ruler_interval_ticks(int16_t units, int32_t length, ruler_tick* out, int capacity, int16_t* minor_count);
// The minor step (picture pixels) that guides snap to, for a major step of M picture pixels.
double ruler_minor_step(double major, int16_t units, double zoom);

void draw_rulers(canvas* c);
void draw_guides(canvas* c);
void draw_guide(canvas* c, const guide* g, bool vertical);
// A press in the ruler strips of the current document window (the event's point local to it).
void ruler_click(event_record* event);

// Snaps a window point (in place) to the current canvas's guides within 6 window pixels.
void snap_to_guides(Point* window_point);
// Snaps the mouse point of a drag so that the dragged bounds' left or right (top or bottom) edge, or the
// point itself, lies on a guide; dx, dy are the offsets from the bounds' left and top to the mouse.
void snap_rect_to_guides(canvas* c, Point* window_point, Rect bounds, int16_t dx, int16_t dy);
// Whether the canvas's guides are shown and other tools' points snap to them.
bool guides_snap(const canvas* c);
// While a box (picture pixels, as at the press) is dragged: when the canvas's guides snap, moves the mouse
// point so that the box's edges or the point itself lie on guides within reach (snap_rect_to_guides); dx, dy
// are the mouse's offsets from the box's left and top edges.
void snap_moving_rect_to_guides(canvas* c, Point* window_point, Rect box, int16_t dx, int16_t dy);
// Snaps a picture point (16.16, in place) onto the minor ticks of the last drawn ruler.
void snap_to_ruler_ticks(canvas* c, FixedPoint* point);

// The guide's dialog: its position in ruler units, its colour, locked, the colour for every guide, and
// deleting all guides; false when cancelled or the dialog cannot be opened.
bool guide_options_dialog(canvas* c, guide* g, bool vertical);

// Ruler Options: the rulers' units (pixels, inches, cm, points, picas) chosen for the document; its window
// redrawn when they change. False when cancelled or the dialog cannot be opened.
bool ruler_options_dialog(canvas* c);

void remove_guide(guide* g);
void set_all_guide_colors(canvas* c, uint32_t color);
// Puts a guide whose position changed back in order.
void resort_guide(canvas* c, guide* g, bool vertical);

// The View menu's toggles: each flips its flag and redraws the current document window.
void toggle_rulers();
void toggle_guides();
void toggle_snap_to_rulers();
void toggle_snap_to_guides();
