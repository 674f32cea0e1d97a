#pragma once
// The script player: plays stored scripts one token per idle pass (or a whole script at once), keeping a
// stack of nested playbacks.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct script_session;

struct playback_node {
    playback_node* next; // the enclosing playback
    Fixed source_h, source_v;
    Fixed scale_h, scale_v;
    Fixed dest_h, dest_v;
    uint32_t last_frame_tick;
    canvas* document;
    script_session* session; // owned by the node
    int16_t chain_kind;
    uint8_t current_format;
    uint8_t map_to_selection;
    uint8_t stroke_first_pending;
    uint8_t stroke_skip;
    uint8_t saved_forward;
    int16_t script_version;
    uint8_t stroke_open;
};

// Error numbers of string list 1.
constexpr int16_t kErrorPlaybackNeedsDocument = 173;
constexpr int16_t kErrorMovieScriptChangesDocument = 307;
constexpr int16_t kErrorFramesChangeDocument = 404;

extern playback_node* playback_stack;
extern uint8_t playing;
extern uint8_t playback_stopped;
extern uint8_t single_step_skip;
extern uint8_t ending_playback;
extern uint8_t record_option;
extern uint8_t save_frames_on_playback;
extern int32_t frame_interval_ticks;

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
