#pragma once
// The selection of shapes at its two levels, points and layers, in the current document: the areas of
// shapes whose points are selected or changed and their refresh on the screen, the undo snapshots and new
// bounds of changed shapes, the walk that makes layer selection follow the point marks (the
// "control_point_scan" command), Select All, the single point moves of the Edit menu, and the nudge
// that moves the selected points by an offset.
#include <cstdint>
#include <string>

#include "Base/fixed_point.h"
#include "Base/long_rect.h"

struct canvas;
struct picture;
struct shape_layer;
struct script_session;
struct script_token;

// The probe point of the last control point hit test and its result.
struct shape_selection_state {
    FixedPoint probe;
    shape_layer* hit_shape;
    int16_t hit_index;
    uint8_t layer_selection_changed;
};
extern shape_selection_state shape_selection;

constexpr int16_t kControlPointScanCommand = 255;
constexpr int16_t kControlPointMoveCommand = 196;

// The anchor or handle last hit: kind 1 an anchor, 2 the point's control 1, 3 its control 2.
struct control_point_hit_record {
    bool found;
    shape_layer* shape;
    int16_t index;
    int16_t kind;
    FixedPoint probe; // set by the caller before the walk
};
extern control_point_hit_record control_point_hit;

// Walks the document's layers from the first to the last, shapes that are hidden or refuse edits left
// out: the first anchor near control_point_hit.probe, else the first shown handle, of the first shape
// (or child shape) that has one; false when nothing is hit.
bool hit_test_control_points(canvas* c);

// Strictly within 5 window pixels of the target in both directions (16.16 picture points).
bool near_point(const canvas* c, FixedPoint probe, FixedPoint target);

// Refreshes a 16.16 picture area: its window box (grown by 4 pixels) in the document window and its
// whole-pixel rectangle on the canvas.
void refresh_shape_area(picture* c, const LongRect& area);
// The union of the outline and control point bounds of the shapes with a selected point (respectively a
// changed point) of the current document, refreshed on the canvas grown by 4 pixels; an area that
// received nothing keeps its previous contents and is still refreshed. The area is returned.
LongRect refresh_selected_area();
LongRect compute_changed_area();
// Computes the changed area and refreshes it.
void refresh_changed_shapes();
// Refreshes the selected area, then clears every point's selected and handles-shown marks.
void deselect_all_points();
// Undo snapshots of the points of every shape (and child shape) with a changed point.
void undo_save_changed_shapes(picture* c);
// New bounds and no renditions for every shape with a changed point, and new bounds for the top-level
// groups above them; whether any were recomputed.
bool rebound_changed_shapes(picture* c);
// The layer selected bytes follow the marks (a shape with a marked point, a group above one; no other
// layer); the current layer follows when anything changed; then a control_point_scan token is recorded.
void sync_layer_selection_with_points();
bool control_point_scan_command(int16_t mode, script_session* session, script_token* token, void* context,
                                int32_t alias);

// Select All with a shape selection tool: every shape and every point selected.
void select_all_shape_points();
// With exactly one anchor selected in the document, the mark moves to the first, last, next or previous
// point of its shape (the ends stay where they are); otherwise nothing.
void select_first_curve_point();
void select_last_curve_point();
void select_next_curve_point();
void select_previous_curve_point();

// Moves the selected anchors and their handles by the 16.16 offset (dh, dv) and records it as a
// control_point_move token; it opens no undo step of its own (the arrow keys and the played token).
void nudge_selected_points(const FixedPoint* offset);
void record_control_point_move(const FixedPoint* offset);
bool control_point_move_command(int16_t mode, script_session* session, script_token* token, void* context,
                                int32_t alias);

// Deselects every point and layer, then selects what the text names; false, after its message, when the
// text does not fit the document.
bool apply_full_selection_path(const std::string& text);
bool full_selection_path_command(int16_t mode, script_session* session, script_token* token, void* context,
                                 int32_t alias);
// Makes the document itself current, deselects every layer (and with all_points every point), then
// selects what the text names and makes its current layer current; false, after its message, when the
// text does not fit the document.
bool apply_item_selection_path(const std::string& text, bool all_points);
bool item_selection_path_command(int16_t mode, script_session* session, script_token* token, void* context,
                                 int32_t alias);
