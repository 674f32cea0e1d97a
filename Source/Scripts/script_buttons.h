#pragma once
// The Script palette's Play, Pause, Stop and Step buttons and the recording switch, as their named
// commands run them with the button and its new state.
#include <cstdint>

class palette_obj;

// State 1: resumes a paused playback; otherwise the chosen script would start, but starting from the
// selector is not built yet, so the Play button is released again. State 0: nothing.
void play_script_button(palette_obj* control, int16_t state);
// State 1: pauses a playing script (menus back), or releases the Pause button when none plays. State 0:
// resumes a paused playback.
void pause_script_button(palette_obj* control, int16_t state);
// on: ends a playing or paused script and clears the playback buttons; the button that sent it is
// switched off and redrawn whatever its state.
void stop_script(palette_obj* control, uint8_t on);
// on: steps a playing or paused script; otherwise the single-step start is not built yet and the Step
// button is released.
void single_step_script(palette_obj* control, uint8_t on);
// Starts a recording into the current script storage (with the settings when the recording option is on)
// and presses the record button, or stops the running one (it is named and stored), refreshes the selector
// and releases the button. A recording that cannot be made leaves the flag and the button off.
void toggle_script_recording();
