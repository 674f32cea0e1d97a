#pragma once
// Inverting and clearing the current document's channels: the selection, a layer's transparency, a
// stored mask or a layer mask, each one undo step with its script token.
#include <span>

#include "Scripts/script_registry.h"

struct channel_entry;

// Inverts the entry's values over the operation area (what is selected on a layer only); one step.
void invert_channel(channel_entry* entry);
// invert_channel on the current document's current channel entry, when there is one.
void invert_current_channel(bool from_script);
// Drops the selection (kind 0), makes the current layer fully opaque (1) or sets a mask to 255 (2 to 4).
void clear_channel(channel_entry* entry);

// The "invert_the_mask" and "clear_the_mask" script commands.
std::span<const script_command_handler> channel_clear_invert_script_handlers();
