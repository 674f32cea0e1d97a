/*
 * Defines the player's shared state, which starts idle with the record option on.
 */
#include "Scripts/playback_state.h"

playback_node* playback_stack = nullptr;
uint8_t playing = 0;
uint8_t playback_stopped = 0;
uint8_t single_step_skip = 0;
uint8_t ending_playback = 0;
uint8_t record_option = 1;
uint8_t save_frames_on_playback = 0;
int32_t frame_interval_ticks = 60;
