#pragma once
// The channel look-up tables (Color/channel_luts.h) written into the current document's operation area:
// the colour bytes of the canvas or the current pixel layer, a layer's transparency when that channel is
// current, or the current mask's values (through the blue table), through the selection where the area is
// not wholly covered.
#include <cstdint>

// command_id 0: a silent pass, with no undo step, progress or stop. Any other value is the command number
// of the undo step it opens, with a progress bar whose stop takes the step back and leaves the user-abort
// latch set for the caller. Nothing happens without a document, for a group, a layer whose commit is
// refused or an empty area; a buffer refused reports message 11 and changes nothing.
void apply_channel_luts(int16_t command_id);
