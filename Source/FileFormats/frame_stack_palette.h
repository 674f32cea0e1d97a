#pragma once
// The floating frame stack palette of the current stack: the first, back, stop, play, forward and last
// buttons, the playback rate slider, and a thumbnail with its frame number for every onion-skin slot, the
// current slot marked. A modeless dialog (167, 166, 165 or 164 for 2 to 5 layers) with a window record of
// the frame stack kind.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"
#include "Platform/DAR32_14/dar_windows.h"

// Items of the palette's dialogs.
constexpr int16_t frame_palette_current = 1;
constexpr int16_t frame_palette_count = 2;
constexpr int16_t frame_palette_first = 3;
constexpr int16_t frame_palette_back = 4;
constexpr int16_t frame_palette_stop = 5;
constexpr int16_t frame_palette_play = 6;
constexpr int16_t frame_palette_forward = 7;
constexpr int16_t frame_palette_last = 8;
constexpr int16_t frame_palette_rate = 9;
constexpr int16_t frame_palette_thumbnail(int16_t slot) { return int16_t(10 + 3 * slot); }
constexpr int16_t frame_palette_number(int16_t slot) { return int16_t(11 + 3 * slot); }
constexpr int16_t frame_palette_marker(int16_t slot) { return int16_t(12 + 3 * slot); }
constexpr int16_t frame_palette_rate_text(int16_t layers) { return int16_t(10 + 3 * layers); }
// The dialog of a number of layers (2 to 5).
constexpr int16_t frame_palette_dialog(int16_t layers) { return int16_t(169 - layers); }

// The palette's rectangle (global, its content) as the palette layout keeps it: the shell puts the
// saved one here at start-up and writes it back at quit. A rectangle whose top equals its bottom was
// never saved: the palette then opens at h 100, v 40.
extern Rect frame_stack_palette_rect;

// Opens the palette for the current stack (only redrawn when it is open for the same number of layers;
// rebuilt at the remembered place otherwise). Message 11 when it cannot be made.
void open_frame_stack_palette();
// Shows the current stack's frame, count, slots and rate.
void update_frame_stack_palette();
// Closes the palette, remembering where it stood.
void close_frame_stack_palette();
// The palette's window (null when closed).
WindowPtr frame_stack_palette_window();
