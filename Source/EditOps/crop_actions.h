#pragma once
// The crop tool's two actions, as its context menu offers them.
struct event_record;

// Crops the canvas to the current crop rectangle; acts at the clicked point. Neither changes the
// document until the crop tool keeps a crop rectangle.
void crop_to_rectangle();
void crop_at_point(const event_record* event);
