#pragma once
// The mixer palette's controls: the pad element's click, draw and cursor, the mixer brush size with its
// script command (value slot 165), the eleven colour swatches and their text file (lines ended by CR LF:
// "Swatches: 11", then "R: r, G: g, B: b" for swatches 1 to 11), and the two flags that decide when the
// mixer is written back to its default files at quit.
#include <cstdint>
#include <span>

#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_types.h"
#include "Scripts/script_command.h"

class palette_obj;

constexpr int kMixerSwatches = 11;
extern uint32_t mixer_swatches[kMixerSwatches];
extern int32_t current_mixer_swatch;
extern int32_t saved_mixer_tool;
extern int32_t mixer_brush_size; // 16.16 pad pixels
extern uint8_t mixer_modified;
extern uint8_t mixer_files_loaded;

bool mixer_element_click(palette_obj* element, event_record* event);
bool mixer_element_draw(palette_obj* element);
int16_t mixer_hover_tool();
void mixer_tool_double_click(int16_t index);
void apply_mixer_brush_size();
void set_mixer_brush_size(int32_t value);
void record_mixer_brush_size();
int32_t select_mixer_swatch(int32_t index);
void set_mixer_swatch(int32_t index, uint32_t colour);
void store_mixer_swatch(int32_t index, uint32_t colour);
uint32_t get_mixer_swatch(int32_t index);
void reset_mixer_swatches();
// The swatch's pixels (rows of columns 32-bit pixels): its colour, framed in colour ^ 0x808080 two pixels
// wide while it is the selected one.
void draw_mixer_swatch_pixels(uint32_t* pixels, int32_t columns, int32_t rows, int32_t index);
// A press on a swatch whose text names it ("1" to "11"): Ctrl stores the edited colour, else the swatch's
// colour becomes the edited colour. Nothing for a text that names no swatch.
void mixer_swatch_click_named(const char* text, uint16_t modifiers);
void add_swatch_to_color_set();
uint8_t choose_mixer_background();
int16_t load_mixer_swatches(ConstStringPtr name, int16_t volume, int32_t folder);
// The swatch file's text: at most eleven colour lines taken, each value held to 0..255.
void read_mixer_swatch_lines(const char* text);
uint8_t save_mixer_swatches(ConstStringPtr name, int16_t volume, int32_t folder);
uint8_t save_mixer_swatches_as();
// At quit: writes the default files when the mixer changed; never refuses.
uint8_t save_mixer_state();
// Where the default files lie: the contents manager's support folder 2.
void mixer_support_folder(int16_t* volume, int32_t* folder);

std::span<const script_command_handler> mixer_script_handlers();
void register_mixer_element_procs();
