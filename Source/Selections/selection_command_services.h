#pragma once
// Selection and mask commands that the command tables call. clear_selection, float_selection
// (SelectionOps/floating_selection.cpp) and drop_layers (SelectionOps/layer_drop.cpp) do their work; the others are not
// built yet: each leaves the document, its selection and its masks as they were, opens no undo step and
// records nothing.
#include <cstdint>

// Inverting the selection, putting it aside and Reselect are the selection's own commands.
#include "Selections/selection_commands.h"

struct canvas;
struct picture;

// Lifts the selected area of source (the canvas or one of its pixel layers) into a new floating layer,
// cutting it from the source unless copy is set, and makes that layer current: through the rectangle
// while rectangular (and painting is not limited to the mask), else through the mask. False when nothing
// lay under the area or the layer could not be made (floating_selection.cpp).
bool float_selection(canvas* c, picture* source, uint8_t rectangular, uint8_t copy, int16_t switch_tool,
                     int16_t with_undo);
// Unless the tool in hand is the layer adjuster or a selection shape (kinds 2 to 5), the rectangular
// selection tool becomes current, through the procedure that chooses tools, which the shell installs (the
// toolbox lies above this folder); nothing before it is installed.
void ensure_layer_tool();
void set_tool_chooser(void (*choose)(int16_t kind));
// Makes the tool of that kind the one in hand through the installed procedure; nothing before it is
// installed.
void choose_tool(int16_t kind);
// Drops the canvas's selection (when it has one) without touching the mask pixels, the selection bounds
// or the friskets: the marquee is hidden, selection drawing goes off and "sel_none" is recorded.
void clear_selection(canvas* c);
// Drops the selection and resets the operation area to the whole canvas.
void reset_operation_area(uint8_t flag);
// Drops the selected layers of the canvas into the picture below them.
void drop_layers(canvas* c, uint8_t with_undo);
// Clears the selection outline or path of the current document.
void clear_selection_path();
void open_selection_library_command();
