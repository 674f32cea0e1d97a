#pragma once
// Turning the selected pixel layers of the current document by an angle about the current layer's centre:
// the Rotate command's dialog and the "rotate" script command.
#include <span>

#include "Scripts/script_registry.h"

// Turns the selected layers of the current document by rotate_angle as one undo step: with a shape layer or
// a group of shapes current, every selected shape's points about the mean of the selected layers' centres;
// with a pixel layer or a group of pixel layers current, the selected pixel layers about the centre of the
// current layer's bounds. False with nothing changed: no document, no current layer of those kinds, a
// turned size out of range, memory, or a stop by the user.
bool apply_rotation();

// Effects > Orientation > Rotate: with no layer current, a selection is first lifted into a layer of its
// own; a layer that must be committed first is asked about (a refusal changes nothing); then the tool.
void rotate_command();
// The tool: dialog 42 with the outline of the selected layers shown on the document, turned as the angle
// changes and by dragging its corners; OK turns the layers, recorded as "rotate" with the angle brought
// into (-180, 180].
void run_rotate_tool();

// The "rotate" script command.
std::span<const script_command_handler> rotate_script_handlers();
