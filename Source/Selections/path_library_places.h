#pragma once
// What the list palette of stored selection paths asks of the current path library: a path's bounds,
// remembering the path last chosen, and placing a path as the selection of the current document (with its
// script tokens).
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

constexpr ResType kPathType = 0x46534B54;     // 'FSKT'
constexpr ResType kPathIconType = 0x46535049; // 'FSPI'

// The 16.16 bounds (left, top, right, bottom) of all the outlines of a path resource; false when the
// resource holds no outline it can read.
bool path_bounds(Handle path, Fixed bounds[4]);
// Keeps the id and name of the path last chosen in the list palette.
void remember_chosen_path(int32_t id);
int32_t chosen_path_id();
// Records the path's data for a shared session; true unless the data could not be loaded. Nothing needs
// recording while no session shares the document.
bool record_path_body(ConstStringPtr name);
// Makes path id the selection of the current document, moved by the 16.16 offset. While selections are
// not built the request is only kept, as the one placed last.
void place_library_path(Fixed dx, Fixed dy, int32_t id);
struct placed_path {
    int32_t id;
    Fixed dx, dy;
    int32_t placements; // how many placements were asked for so far
};
placed_path last_placed_path();
// Shows a placed path as the active selection.
void show_placed_selection();
// Records a "place_path" token for the offset and path name to every recorder.
void record_place_path(Fixed dx, Fixed dy, ConstStringPtr name);
