#pragma once
// The script player's state: the stack of nested playbacks and the flags that the rest of the program
// reads to know whether a script is playing. Kept apart from the player, so that reading a flag does not
// pull in everything the player calls.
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

extern playback_node* playback_stack;
extern uint8_t playing;
extern uint8_t playback_stopped;
extern uint8_t single_step_skip;
extern uint8_t ending_playback;
extern uint8_t record_option;
extern uint8_t save_frames_on_playback;
extern int32_t frame_interval_ticks;
