#pragma once
// The clone points shown in the document windows: numbered squares at the source points and crosses at
// the destination points, joined in order, found under the pointer and dragged.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct event_record;

extern int16_t source_markers_shown;
extern int16_t destination_markers_shown;
extern int32_t source_drag_active, destination_drag_active;
extern int32_t dragged_source_point, dragged_destination_point;

// Window distance from a window point to a picture point (x, y).
double window_distance_to_point(const canvas* c, Point window, double x, double y);
// The marker within 10 window pixels of the window point, the nearest (the later of equals); -1 for none.
int16_t find_clone_source_marker(const canvas* c, Point window);
int16_t find_clone_destination_marker(const canvas* c, Point window);

// Draws one marker set with the inverting pen; with flash it is drawn, held 3 ticks and drawn again.
void flash_clone_markers(bool source, bool flash);
// The markers that stay drawn during redraws (the sets whose flags are on) for a canvas.
void draw_clone_markers(canvas* c);

// A press on a source marker starts its drag; the idle passes move it and the release ends it.
void start_clone_source_drag(int16_t index);
void drag_clone_source_point(const event_record* event);
void end_clone_source_drag(const event_record* event);
void drag_clone_destination_point(const event_record* event);
void end_clone_destination_drag(const event_record* event);

// Window-coordinate drawing with the current pen.
void draw_square_marker(int16_t h, int16_t v, int16_t size);
void draw_cross_marker(int16_t h, int16_t v, int16_t size);
void draw_marker_number(Point at, Point next, int16_t number, int16_t size, bool single_pass);
void draw_marker_dot(int16_t h, int16_t v, uint32_t color);
