#pragma once
// Image effect dialogs and commands that the command tables call: the effects are not built yet, so each
// dialog ends as Cancel and changes no pixels. The shared option byte is real.
#include <cstdint>

void apply_lighting_dialog(int16_t flag);
void apply_surface_texture_dialog(int16_t flag);
void woodcut_dialog(int16_t flag);
void sketch_dialog(int16_t flag);
void auto_brushwork_command(int16_t flag);
void make_fractal_pattern_dialog(int16_t flag);

// An option byte that the fill, text, grid and stroke code read; the toggle makes 0 into 1 and
// anything else into 0.
extern uint8_t shared_option_flag;
void toggle_shared_option_flag();
