#pragma once
// Turning the selected pixel layers of the current document by an angle about the current layer's centre:
// the Rotate command's dialog and the "rotate" script command.
#include <span>

#include "Scripts/script_registry.h"

// Turns the selected pixel layers (a selected group's too) by rotate_angle about the centre of the current
// layer's bounds as one undo step. False with nothing changed: no document, no current pixel layer or group,
// a turned size out of range, memory, or a stop by the user.
bool apply_rotation();

// Effects > Orientation > Rotate: the angle from dialog 42, then the turn, recorded as "rotate" with the angle
// brought into (-180, 180]. A layer that must be committed first is asked about; a refusal changes nothing.
void rotate_command();

// The "rotate" script command.
std::span<const script_command_handler> rotate_script_handlers();
