#pragma once
// Start-up of the palettes: their definitions, the command bar data, the saved locations, and the palettes
// made, placed and drawn.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

[[nodiscard]] bool load_palette_definitions();
// Reads the command bars and their keys (command_bar_data.cpp); false ends start-up.
[[nodiscard]] bool load_command_bar_data();
// A saved palette-locations block that the palettes can use.
bool palette_locations_valid(Handle locations);
// The locations the palettes take without saved ones; null when there are none to give.
Handle default_palette_locations();
// The frame rectangle kept in the locations (top, left, bottom, right); all zero when none is kept.
Rect saved_frame_rect(Handle locations);
void load_internet_settings();
void init_palette_list();
// Selects the shortcut table of that ID for the key presses and menus from now on.
void prepare_command_group(const char* table_id);
void init_palette_background_pref();
void reserve_palette_memory();
void free_palette_scratch();
[[nodiscard]] bool create_palettes(int16_t resource_file);
void open_custom_palettes();
void fit_palettes_to_frame();
void refresh_all_palettes();
void finish_palette_setup();
void load_quick_guide_home_page();
void init_floating_palettes();
void clear_palette_key_names();
void load_palette_keys();
