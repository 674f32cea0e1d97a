#pragma once
// Selection and mask commands that the command tables call but that the selection code does not run
// yet: each leaves the document, its selection and its masks as they were, opens no undo step and
// records nothing.
#include <cstdint>

struct canvas;
struct picture;

// Lifts the selected area of source into a new layer (option set by the Option key).
void float_selection(canvas* c, picture* source, uint8_t rectangular, uint8_t option, int16_t undo,
                     int16_t record);
// Drops the canvas's selection.
void clear_selection(canvas* c);
// Puts the canvas's selection aside for Reselect and clears it.
void save_selection(canvas* c);
// Inverts the selection mask with undo.
void invert_selection(int16_t flag, int16_t undo);
// Drops the selection and resets the operation area to the whole canvas.
void reset_operation_area(uint8_t flag);
// Restores the canvas's saved selection.
void reselect(canvas* c);
// Drops the selected layers of the canvas into the picture below them.
void drop_layers(canvas* c, uint8_t with_undo);
// Clears the selection outline or path of the current document.
void clear_selection_path();
void mask_attributes_command();
void layer_mask_attributes_command();
void open_selection_library_command();
