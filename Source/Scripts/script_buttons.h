#pragma once
// The Script palette's Play, Pause, Stop and Step buttons and the recording switch, as their named
// commands run them with the button and its new state.
#include <cstdint>

class palette_obj;

// State 1: resumes a paused playback; otherwise the selected script starts (the Play button is released
// when it cannot). State 0: nothing.
void play_script_button(palette_obj* control, int16_t state);
// State 1: pauses a playing script (menus back), or releases the Pause button when none plays. State 0:
// resumes a paused playback.
void pause_script_button(palette_obj* control, int16_t state);
// on: ends a running recording (it is named and stored) and releases the record button, or else ends a
// playing or paused script (finishing a stroke it left open) and clears the playback buttons; the button
// that sent it is switched off and redrawn whatever its state.
void stop_script(palette_obj* control, uint8_t on);
// on: steps a playing or paused script; otherwise the selected script starts a step at a time (the Step
// button is released when it cannot).
void single_step_script(palette_obj* control, uint8_t on);
// State 1: starts a recording (with the settings when the recording option is on); the button is released
// when none can be made. State 0: the button stays pressed while a recording runs.
void record_script_button(palette_obj* control, int16_t state);
// Starts a recording into the current script storage (with the settings when the recording option is on)
// and presses the record button, or stops the running one (it is named and stored), refreshes the selector
// and releases the button. A recording that cannot be made leaves the flag and the button off.
void toggle_script_recording();
// Ends every open session before another script starts: the running recording as the stop button ends it
// (named and stored), then every playback.
void end_script_sessions();
