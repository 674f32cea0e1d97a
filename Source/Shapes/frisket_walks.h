#pragma once
// Walks over a picture's tree of selection paths as the selection code and the shape tools take it: two
// walk families, each with its own running index and stop byte; counting, deselecting and clearing marks
// by walking; the group that holds a path; the path feather shown for the marked path; and the search for
// the outline point nearest to a point.
#include <cstdint>

#include "Base/fixed_point.h"

struct frisket;
struct picture;

// Called for each visited path with the running index and the depth; answering 0 stops the walk.
using frisket_walk_proc = int16_t (*)(frisket* path, int16_t index, int16_t depth);

// The first family: the top-level paths from the last of the list to the first, each given the depth,
// passed to the callback (when given) and counted, then entered when it is an open group (depth + 1). A
// callback answering 0 stops the walk at once, remembering the top-level group it stopped in.
void walk_friskets(picture* p, frisket_walk_proc callback, int16_t depth);
// The same over a group's members (used by walk_friskets).
void walk_frisket_group(frisket* group, frisket_walk_proc callback, int16_t depth);
// The second family, with an index and a stop byte of its own: it enters every group, open or closed, and
// remembers no group.
void walk_all_friskets(picture* p, frisket_walk_proc callback, int16_t depth);
void walk_all_frisket_group(frisket* group, frisket_walk_proc callback, int16_t depth);
// Both families back to index 0, not stopped, no group remembered.
void reset_frisket_walk();
// The first family's running index.
int16_t get_frisket_walk_count();
// The paths of the current document's tree, a closed group counted as one and not entered.
int16_t count_visible_friskets();
// The feather radius of the first marked plain path of the current document (0 without one), shown in
// the Path Feather element.
void show_selected_frisket_feather();
// Every path of the current document loses its mark, inside closed groups too.
void deselect_all_friskets();
// Every path of the picture loses the selected flag, inside closed groups too.
void clear_frisket_marks(picture* p);
// The top-level group of the current document that holds the path (through open groups), or null when the
// path lies at the top level or is not found.
frisket* find_frisket_group(frisket* path);

// Searches the path and everything below it for the outline point nearest to point (16.16) closer than
// *distance. When one is found, *distance becomes its distance and the outs name the top-level path, the
// path whose outline it is, the segment (a vertex gives its following segment) and the position along the
// segment as a 16.16 fraction (0 at a vertex). An open group searches each member as its own top path.
void find_nearest_outline_point(const FixedPoint& point, Fixed* distance, frisket* top, frisket* path,
                                frisket** out_top, frisket** out_path, int16_t* out_segment,
                                Fixed* out_parameter);
