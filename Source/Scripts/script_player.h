#pragma once
// The script player: plays stored scripts one token per idle pass (or a whole script at once), keeping a
// stack of nested playbacks.
#include <cstdint>

#include "Scripts/playback_state.h"

// Error numbers of string list 1.
constexpr int16_t kErrorPlaybackNeedsDocument = 173;
constexpr int16_t kErrorMovieScriptChangesDocument = 307;
constexpr int16_t kErrorFramesChangeDocument = 404;

// Plays the next token of node; false when the playback is to end.
bool play_script_step(playback_node* node, bool synchronous);
// Opens the script and pushes a playback for it.
bool start_playback(int16_t script_id, int16_t chain_kind);
// Removes the top playback, or every one when all is true or the stop flag is set; true when no stop or
// error was pending.
bool end_playback(bool all);
// Plays a whole script before returning, with the playing stack set aside.
bool play_script_now(int16_t script_id, int16_t chain_kind);
// Waits up to 120 ticks for a key and plays the first script whose name ends in a backslash and that key.
void play_hot_key_script();
// The Play Script command: the chooser, then the chosen script plays alone.
void play_script_command();
// Plays the only script without asking; with two or more the chooser asks first.
void play_default_script();
// Dialog 135: the recording option, saving frames while playing and the frame interval in tenths of a
// second (1 to 1000; another number shows error 13 and the dialog stays).
void script_options_dialog();

// The stored size in bytes of a script.
int32_t script_size(int16_t script_id);
