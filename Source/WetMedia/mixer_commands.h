#pragma once
// Colour mixer commands that the command tables call. The mixer is not built yet:
// its pick-up and tool options read as off and its commands change nothing.
#include <cstdint>

void toggle_mixer_pickup();
uint8_t mixer_pickup_state();
void toggle_mixer_tool_option();
uint8_t mixer_tool_option_state();
void load_mixer_colors(int16_t a, int16_t b, int16_t c);
void save_mixer_colors();
void reset_mixer_colors();
void change_mixer_background();
void open_mixer_pad(int16_t a, int16_t b, int16_t c);
void save_mixer_pad();
void clear_mixer_pad();
void add_mixer_color_to_set();
void new_color_set_from_mixer();
