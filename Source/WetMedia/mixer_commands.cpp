#include "WetMedia/mixer_commands.h"

void toggle_mixer_pickup() {}
uint8_t mixer_pickup_state() {
    return 0;
}
void toggle_mixer_tool_option() {}
uint8_t mixer_tool_option_state() {
    return 0;
}
void load_mixer_colors(int16_t, int16_t, int16_t) {}
void save_mixer_colors() {}
void reset_mixer_colors() {}
void change_mixer_background() {}
void open_mixer_pad(int16_t, int16_t, int16_t) {}
void save_mixer_pad() {}
void clear_mixer_pad() {}
void add_mixer_color_to_set() {}
void new_color_set_from_mixer() {}
