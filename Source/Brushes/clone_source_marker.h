#pragma once
// The cross-hair that marks, in the clone source's window, where a clone stroke reads. It is drawn in
// exclusive-or mode, so drawing it again erases it.
#include <cstdint>

// Set while the cross-hair is on the screen.
extern uint8_t clone_source_marker_shown;
// The marker's point in the clone source picture, and in its window while drawn.
extern int16_t clone_source_marker_x, clone_source_marker_y;
extern int16_t clone_source_marker_window_x, clone_source_marker_window_y;

// Moves the cross-hair to (v, h) of the clone source; nothing unless the source is a document whose window
// shows part of itself.
void show_clone_source_marker(int16_t v, int16_t h);
// Erases the cross-hair.
void hide_clone_source_marker();
// Draws the cross-hair once (the document view calls it after redrawing the source window).
void draw_clone_source_marker();

// The stroke driver's names: the point is always kept, and the cross-hair drawn where it can be.
void move_clone_source_marker(int16_t x, int16_t y);
void erase_clone_source_marker();
