#pragma once
// Mirroring the whole document: the canvas's colours (its selection stays in place), its other planes and
// masks, and every layer, which moves to its mirrored place with its mask. One undo step each, which a
// 180-degree turn shares between both flips (nested), and a script token when not nested.
#include <cstdint>
#include <span>

#include "Scripts/script_registry.h"

struct canvas;

// Every layer whose pixels are not its own until committed is committed, the first one after asking;
// false when the user declined or a commit failed. What turns or mirrors the whole document asks first.
bool commit_layers_first(canvas* c);

// True when the document was mirrored; false when nothing changed (no document, a layer the user would
// not commit, memory, or a stop by the user), the step rolled back and nothing recorded.
bool flip_canvas_horizontal_op(uint8_t nested);
bool flip_canvas_vertical_op(uint8_t nested);

// The "flip_canvas_horizontal" and "flip_canvas_vertical" script commands.
std::span<const script_command_handler> canvas_flip_script_handlers();
