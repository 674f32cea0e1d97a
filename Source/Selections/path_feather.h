#pragma once
// The path feather that the Path Feather control sets, applied to the selected paths of the current
// document, and where the current path library lives.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct frisket;
struct list_node;

// 0 at start; the value of element 273 ("Path Feather").
extern int32_t current_path_feather;

// Set when a path library is opened; empty and 0 until then.
struct path_library_location {
    unsigned char name[256]; // length-prefixed
    int16_t volume;
    int32_t directory;
};
extern path_library_location path_library;

// Calls fn for every path of the list and, depth first, the members of each group, until fn answers 0.
using frisket_walk_fn = int16_t (*)(frisket* path, int16_t count, int16_t depth);
void walk_friskets(list_node* head, frisket_walk_fn fn);
// With a selection mask the feather cannot act on paths: error 355, and the feather goes back to 0 on
// element 273. Otherwise every selected path takes the feather through fn and the selection is rebuilt.
void apply_path_feather_to_canvas(canvas* c, frisket_walk_fn fn);
// Sends the current path feather to every Path Feather control, then gives it to the selected paths of
// the current document.
void apply_path_feather();
// Walk step: a selected path that is not a group takes the current path feather. Always 1.
int16_t feather_selected_path(frisket* path, int16_t count, int16_t depth);
