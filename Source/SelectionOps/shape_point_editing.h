#pragma once
// The edits that change which points a path has rather than where they are: deleting the selected
// anchors (bridging the gap or severing the path there), deleting the selected end of an open path,
// averaging their positions, joining two path ends, and making the selected shapes one compound path and
// releasing it again. Each edit is one undo step and one script token (delete_control_points,
// delete_back, average_points, join, make_compound_path, release_compound_paths).
#include <cstdint>
#include <span>

#include "Scripts/script_registry.h"

struct canvas;
struct path_point;
struct picture;
struct shape_layer;

// A copy of the shape's record for a new path beside it: own points (none yet), no child shapes; null
// when memory is short.
shape_layer* copy_shape_record(const shape_layer* shape);
// Gives the shape exactly these records and the closing copy of record 0; false, with the shape as it
// was, when the block cannot be had.
bool set_shape_path(shape_layer* shape, std::span<const path_point> records);
// After points were deleted: a selected layer (or none) becomes current and the layer controls and
// "Last Effect" items are refreshed.
void make_layer_current_after_delete(canvas* c);

// Deletes the selected anchors of the current document's shapes as one undo step; with sever the path is
// cut open where they were, otherwise the neighbours are joined across the gap. A shape left without
// points, and then a group left empty, is removed. A selected layer becomes current; the token is
// recorded. False when nothing changed.
bool delete_selected_control_points(int16_t sever);
bool delete_selected_points_in_tree(picture* owner, int16_t depth, int16_t sever);
bool delete_points_bridging(shape_layer* shape);
bool delete_points_severing(shape_layer* shape);
// With exactly one anchor selected and that anchor the first or last of an open path, deletes it (the
// shape too when it was its only point) as one undo step, selects the new end and records delete_back;
// true then, so that nothing more is deleted. False, with nothing changed, otherwise.
bool delete_curve_end_point();

// Moves every selected anchor to the mean h (with x) and the mean v (with y) of the selected anchors,
// their handles staying; one undo step when at least two are selected. The token is recorded either way.
void average_selected_points(bool x, bool y);
// Joins the two selected path ends: the ends of one open path close it; the ends of two open paths make
// one path with a straight segment between them, the second shape removed. False, with nothing changed,
// when the selection is not two path ends or memory runs out.
bool join_selected_endpoints();
// The selected shapes of the document's list become the child paths of the first of them; false when
// fewer than two are selected.
bool make_compound_path();
// Every child path of each selected shape becomes a shape of its own after it; false when none has any.
bool release_compound_paths();

std::span<const script_command_handler> shape_point_editing_handlers();
