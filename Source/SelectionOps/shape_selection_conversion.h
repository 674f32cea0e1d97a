#pragma once
// Shapes turned into selections: one shape into the current document's selection (replacing, adding to
// or taking from it), the selected closed shapes into selection paths (Convert To Selection), and the
// "convert_to_selection" script command that records and plays the latter.
#include <cstdint>

struct script_session;
struct script_token;
struct shape_layer;

constexpr int16_t kConvertToSelectionCommand = 175;
// Open shapes cannot become selections: only the closed ones were converted.
constexpr int16_t kOpenShapesNotConverted = 541;

// The shape's fill outline becomes part of the current document's selection: mode 0 replaces the
// selection, 1 adds to it, 2 takes the outline out of it. With record the outline is recorded as an
// "incremental_frisket_selection" token. The shape's area is redrawn and the shape leaves the document:
// with keep_for_undo it is unlinked into the open undo step, else it is freed (a shape never linked into
// a layer list). 1, or 0 with nothing changed when no outline could be made.
int16_t convert_shape_to_selection(shape_layer* shape, int16_t mode, bool keep_for_undo, bool record);

// Every selected closed shape of the current document (inside open groups too) becomes a selection path,
// active and marked, and leaves the document, in one undo step that keeps the selection before it; the
// selection is rebuilt from the active paths and its marquee shown. Open shapes, and shapes whose outline
// cannot be made, stay, and message 541 is reported once at the end. Records nothing.
void convert_shapes_to_selection();
// convert_shapes_to_selection followed by its "convert_to_selection" token to every recording session:
// what the menu item and the played token do.
void convert_to_selection();

bool convert_to_selection_command(int16_t mode, script_session* session, script_token* token, void* context,
                                  int32_t alias);
