#pragma once
// Playing the current frame stack in its document window, frame after frame at the palette's rate, until
// Escape, Command-period (back to the frame that was current) or Command-comma (stay on the frame shown).
#include <cstdint>

// The playback rate, 16.16 frames per second from 1.0 to 40.0 (25.0 at start).
extern int32_t frame_stack_frame_rate;
// Set by the play command while a frame stack plays; quitting is refused meanwhile.
extern uint8_t frame_stack_playing;

// Ticks after the start of a round at which frame index is shown, at rate frames per second.
uint32_t playback_frame_ticks(int32_t rate, int32_t index);

// Stores the current frame, then plays every frame in turn, round after round, until stopped; false when
// the current frame could not be stored or there is no stack to play.
bool play_frame_stack();
