#pragma once
// The magic wand's settings that its property bar controls set, and selection commands that palette
// controls run by name.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct magic_wand_settings {
    int32_t tolerance;     // 16.16
    int32_t color_feather; // 16.16
    uint8_t antialias;
    uint8_t contiguous;
    int16_t thresholds[6]; // tolerance / 4 for three channels, 255 - feather for three
};
extern magic_wand_settings g_magic_wand;

// Keep the value, show it on element 348 "Wand Tolerance" or 346 "Wand Color Feather" and derive the
// thresholds again.
void set_wand_tolerance(int32_t value);
void set_wand_color_feather(int32_t value);
// Keep the option and show it as a state on element 344 "Wand Antialias" or 345 "Wand Contiguous".
void set_wand_antialias(uint8_t on);
void set_wand_contiguous(uint8_t on);
// Empties the magic wand's working masks; it has none until the wand selects.
void reset_magic_wand_state();

// The selection commands below need the selection mask code, which is not built yet: with or without a
// document they change nothing, open no undo step and record nothing.
void clear_path();
void copy_to_floater_mask();
// Sends the selection rectangle to the tool property bar's selection fields.
void update_selection_fields(int16_t flag);
// Records a rectangle selection for scripts.
void record_rect_selection(const Rect* rect, int16_t flag);
