#pragma once
// The view tools of a document window: the magnifier (a click zooms one step around the point, holding
// keeps zooming, a dragged marquee is zoomed to fill the window), the rotate-page tool (a drag turns
// the view around the picture centre, a click resets it), the zoom pop-up's steps and the rotation
// element.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct event_record;

constexpr Fixed zoom_tool_upper_limit = 0x100000;      // 16
constexpr Fixed zoom_tool_lower_limit = 0x10000 / 100; // 1/100
constexpr Fixed lab_zoom_upper_limit = 0x80000;        // 8
constexpr Fixed lab_zoom_lower_limit = 0x4000;         // 1/4

// The 16.16 zoom of a zoom pop-up step (-11 .. 9; any other index is 1).
Fixed zoom_step_value(int16_t index);
// One magnifier step from zoom by the preference step (16.16): in adds step - 1, out takes it away,
// within the limits. False (nothing to do) when the zoom already stands at or past the limit that way.
bool next_tool_zoom(Fixed zoom, Fixed step, bool zoom_in, Fixed upper, Fixed lower, Fixed* out);
// Sets the canvas's zoom keeping the picture point under the window point where it is, then shows it:
// the slider, the view and scroll bars, the background, the whole view and the title.
void zoom_keeping_point(canvas* c, Fixed zoom, Point window_point);
// The magnifier on a press (the event's point local to the current document window).
void zoom_tool_click(const event_record* press, bool zoom_in);
// Draws, or drawn again erases, the magnifier's marquee in the canvas's window.
void draw_zoom_marquee(canvas* c);
// The zoom a marquee (window rectangle) gets: the content over the marquee's picture size, the smaller
// of the two ways, at most 16.
double marquee_zoom(const canvas* c, const Rect& marquee);

// The rotate-page tool on a press (the event's point local to the current document window).
void rotate_view_drag(const event_record* press);
// The view angle (radians) a drag gives: the angle at the press less what the mouse swept since (a - a0),
// kept in [0, 2 pi); with snap, the nearest quarter turn.
double rotation_drag_angle(double view_angle, double a, double a0, bool snap);
double snap_to_quarter_turn(double angle);
// Sets the current canvas's view angle (radians) and its rotation matrix, and shows it.
void set_view_rotation(double angle);
// Stores the current canvas's angle in [0, 2 pi] as the rotation element's value and sends it to
// element 96 (0 without a canvas).
void update_rotation_element(bool redraw);
// The rotation element's stored value (16.16 radians), the setting the slider of "Set Rotation Angle"
// shows (null for other commands) and its change callback (the view turns to the stored value).
extern int32_t rotation_element_value;
int32_t* rotation_slider_value_for(ConstStringPtr command);
void rotation_element_changed();

// The zoom pop-up: choice 0 .. 20 (11 is 100 %).
extern int16_t zoom_popup_choice;
void set_zoom_popup_choice(int16_t choice);
void apply_zoom_popup_choice();
// Puts the choice on the step equal to the current zoom (11 without a canvas; unchanged when no step
// matches) and shows it in element 363.
void refresh_zoom_popup_choice();
