#pragma once
// The layer adjuster: the layer under the pointer, and dragging the selected layers across the canvas.
// The press starts the drag (drag_selected_layers, Selections/layer_context_choices.h); the window's idle
// steps follow the pointer with the layers shown moved, and the release moves them as one undo step. A
// press on a text's shadow, off its letters, drags that shadow alone.
#include "Platform/DAR32_14/dar_events.h"

struct canvas;
struct picture;
struct LongRect;

// The layer whose pixels (or, by its kind, its bounds) lie under the event's point, top-most first; with
// auto-select off and a current layer, the current layer. Hidden and locked layers, groups and layers of
// no opacity are never found. on_text_effect says whether the point lies on a found text layer's shadow
// rather than on its letters.
picture* find_layer_at_point(const event_record* event, canvas* c, bool* on_text_effect);

// The selected layers' copies, each right above its source, selected and current in its place, in one
// undo step left open (a drag's move joins it); "floating_duplicate_selection" is recorded.
void duplicate_selected_layers(canvas* c);
// The command form (Layers > Duplicate Layer, a played duplication): with a current layer, the selected
// layers duplicated and their step closed, the thumbnails and layer controls refreshed.
void duplicate_layers_command(canvas* c);

// Takes one layer out of the canvas's tree (an open group stays), noting the removal in the open undo
// step. A current layer hands the current place to its neighbour: the layer before it in its list, or,
// when it is the first there, the group that holds it (the canvas itself never: none).
void delete_layer(canvas* c, picture* layer);
// The engine of "delete_floating_selection": the selected layers deleted in one undo step, the token
// recorded; nothing without a selected layer, and nothing deleted when the step cannot be opened.
void delete_floating_selection(canvas* c);

// A drag of the layer adjuster is under way.
bool layer_drag_active();
// Moves a drag's pointer (window point, in place) so that the dragged box (picture pixels at the press)
// snaps to guides; dx, dy are the press's offsets from the box's left and top. The document window gives
// its guides' snapping.
using layer_drag_snap_fn = void (*)(canvas* c, Point* window_point, Rect box, int16_t dx, int16_t dy);
// Follows the pointer: once it has left a 5-pixel square around the press, the selected layers are shown
// moved by the distance (the pointer snapped first when a snap is given); while the pointer is over another
// document they are out of sight where they were, to come back when it returns. True when what the window
// shows of them changed, for the window to show it now.
bool track_layer_drag(const event_record* event, bool over_other_document, layer_drag_snap_fn snap = nullptr);
// The picture rectangle the dragged layers covered at the press; false without a drag.
bool layer_drag_start_bounds(Rect* out);
// Ends the drag where the button came up: the layers are moved by the distance as one undo step and
// "float_move_delta" is recorded; a drag within the 5-pixel square moves nothing. A drag that copies (Alt)
// moves the copies its press made, in the step that made them. Released over another document
// (dropped_on), the layers stay where they were and that document gets copies of the selected ones.
void end_layer_drag(const event_record* event, canvas* dropped_on, layer_drag_snap_fn snap = nullptr);
// Moves the selected layers (those a selected layer holds move with it) by (dh, dv) as one undo step and
// records "float_move_delta"; nothing without a selected layer or a distance.
void move_selected_layers(canvas* c, int16_t dh, int16_t dv);

// Selects the layers of the parent's list (open groups entered; hidden and locked layers left out) whose
// bounds overlap the band (16.16 picture values, touching counts), or with toggle flips them; on the canvas
// a selected layer then becomes current, or the canvas when none is.
void select_layers_in_band(picture* parent, const LongRect& band, bool toggle);
// Follows the pressed mouse with a rubber band from the press and at the release selects through it; a
// band under 3 inverse-zoom units both ways selects nothing.
void track_layer_band(const event_record* event, bool toggle);
// Moves the band's moving corner (a window point, in place) onto guides when they snap; the document windows
// give theirs as their handlers are installed.
void set_layer_band_snap(void (*snap)(Point* window_point));
