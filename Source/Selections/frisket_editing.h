#pragma once
// Friskets edited point by point: every point of a frisket tree visited, moved, mapped through a matrix
// or scaled between two origins; the working frisket that the freehand selection tool draws into; and
// the test for lists whose outlines are all still pending.
#include <cstdint>

#include "Base/ring_list.h"
#include "Platform/DAR32_14/dar_types.h"

struct frisket;

// Called with each point's x and y (16.16), which it may change.
using frisket_point_fn = void (*)(Fixed* x, Fixed* y, void* context);
// Every polygon entry (point_count + 1 of them), then the anchor and both control points of every curve
// point, then the holes recursively; a group passes only its members.
void for_each_frisket_point(frisket* path, frisket_point_fn fn, void* context);

// Adds the 16.16 delta to every point of the frisket tree and to the frisket's own bounds.
void translate_frisket(frisket* path, Fixed dx, Fixed dy);
// translate_frisket for every selected non-group frisket, groups entered; a group's bounds become the
// union of its selected members' bounds.
void translate_selected_friskets(list_node* head, Fixed dx, Fixed dy);
// x' = (x - ox) * a + (y - oy) * b + tx, y' = (x - ox) * c + (y - oy) * d + ty for every point of every
// frisket (16.16 products); bounds are left to the caller.
struct frisket_matrix {
    Fixed a, b, c, d;
};
void transform_frisket_list(list_node* head, Fixed ox, Fixed oy, const frisket_matrix& m, Fixed tx, Fixed ty);
// x' = (x - sx0) * sx + dx0, y' = (y - sy0) * sy + dy0 for every point, then each frisket's bounds.
void map_frisket_list(list_node* head, Fixed sx0, Fixed sy0, Fixed sx, Fixed sy, Fixed dx0, Fixed dy0);

// True when every non-group frisket of the list (groups entered) still has its outline pending; true for
// an empty list.
bool all_friskets_pending(const list_node* head);

// The freehand selection tool's frisket, made once at start with room for its points, and its scratch
// block; null until made.
extern frisket* working_frisket;
extern Handle working_frisket_scratch;
// False on the first allocation that fails.
[[nodiscard]] bool create_working_frisket();
// Empties the working frisket for a new outline and gives it the next automatic name.
void reset_working_frisket();

// A closed four-cornered frisket over the rectangle (picture pixels), selected and marked, with the next
// automatic name; null when memory is short.
frisket* new_rectangle_frisket(const Rect& r);
// The oval inscribed in the rectangle (picture pixels) as four closed curve pieces with its polygon
// flattened from them, selected and marked, with the next automatic name; null when memory is short.
frisket* new_oval_frisket(const Rect& r);
