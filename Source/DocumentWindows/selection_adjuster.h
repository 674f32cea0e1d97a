#pragma once
// The selection adjuster: a click marks a frisket of the current canvas, a drag on empty canvas marks the
// friskets inside a rectangle, a drag on a marked frisket moves the marked ones (with Option, copies of
// them), and a drag on one of the eight handles around a marked frisket scales the marked friskets, or
// with Command rotates (corner handles) or skews (edge handles) them. On a canvas without friskets a press
// inside the selection drags the selection's mask. Each change is one undo step, recorded as the canvas's
// friskets, and the selection is rebuilt from the selected friskets.
#include <cstdint>

#include "Base/fixed_point.h"
#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct event_record;
struct frisket;
struct list_node;
struct LongRect;

// The press (its point local to the current document window); handles_allowed clear when a selection
// tool hands over a press inside the selection.
void selection_adjuster_click(const event_record* event, bool handles_allowed);
// While a scale runs the document window's idle passes step it and its mouse-up ends it.
bool frisket_transform_in_progress();
// The handle (0..7) of a marked frisket of the current canvas under a point local to the current
// document window, -1 for none: the one test of the press and of the hover cursor.
int frisket_handle_at(Point window);
// Whether the press (local to the current document window) lies on a handle of a marked frisket.
bool press_on_frisket_handle(const event_record* event);
void track_handle_scale(const event_record* event);
void finish_frisket_transform();

// Draws (by inverting) or takes away the handles of every marked frisket of the current canvas when the
// wanted state differs from the present one.
void show_frisket_handles(bool show);
// Forgets handles that a redraw of the window painted over.
void frisket_handles_painted_over();

// Calls fn for the marked friskets of the list, last first: a frisket that is not marked is skipped
// unless all is set; open groups are always entered; a closed group is passed whole with group_units,
// else entered (its members all passed when it is marked).
using frisket_fn = void (*)(frisket* path, void* context);
void walk_marked_friskets(list_node* head, frisket_fn fn, void* context, bool all, bool group_units);
void for_each_frisket(frisket_fn fn, void* context, bool group_units);
void set_frisket_mark(frisket* path);
void clear_frisket_mark(frisket* path);
// Clears the mark while extend marking is on and the frisket is marked, else sets it.
void toggle_frisket_mark(frisket* path);
// Marks every top-level frisket of the picture's list (null: the current canvas).
void mark_all_friskets(canvas* c);
// Every marked non-group frisket at any depth becomes selected and unmarked.
void select_marked_friskets(canvas* c);
// Removes and frees every marked frisket of the current canvas, then groups left empty; recorded.
void delete_marked_friskets();
// Clear's road for friskets: one undo step that keeps the selection (kind 251), then the marked friskets
// of the canvas (the current one) are deleted. The hook of clear_friskets.
void clear_marked_friskets(canvas* c);
// Puts a marked copy just before the frisket in its list and clears the frisket's own mark.
void duplicate_frisket(frisket* path);
// The last frisket of the current canvas (open groups entered) whose bounds and outline hold the window
// point; marked tells whether it is marked. Null when none.
frisket* find_frisket_at_point(Point window, bool* marked);
// Unions of the bounds (16.16) of the marked friskets (closed groups as units), and of the selected ones.
void compute_marked_bounds(LongRect* out);
void compute_selected_bounds(list_node* head, LongRect* out);
// The centre of the union of the bounds of the marked top-level friskets.
FixedPoint marked_friskets_centre();
// The window rectangle of the frisket grown by 5 pixels; true when the frisket has no bounds.
bool frisket_window_bounds(const frisket* path, Rect* out);
