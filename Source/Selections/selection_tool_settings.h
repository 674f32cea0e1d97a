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
    int16_t thresholds[6]; // widening radius (tolerance / 4) for red, green, blue; 255 - feather for each
    // 0 replaces the selection; 1 overwrites only the pixels the wand reaches; 2 the same, deselecting them.
    int16_t sel_style;
};
extern magic_wand_settings g_magic_wand;

// Keep the value, show it on element 348 "Wand Tolerance" or 346 "Wand Color Feather", derive the radii and
// decays again, give the radii to the sample set and put the membership set out of date.
void set_wand_tolerance(int32_t value);
void set_wand_feather(int32_t value);
// The actions of the "Wand Tolerance" and "Wand Color Feather" sliders: the value the slider left in the
// setting applied as above, then the slider redrawn once showing it.
void wand_tolerance_slider_moved();
void wand_feather_slider_moved();
// The settings the two sliders show and edit in place.
int32_t* bind_wand_tolerance();
int32_t* bind_wand_feather();
// The element registry's binder: the setting of a slider of "Set Wand Tolerance" or "Set Wand Color
// Feather"; null for other commands (length-prefixed names).
int32_t* bind_wand_slider(const unsigned char* command);
// Keep the option and show it as a state on element 344 "Wand Antialias" or 345 "Wand Contiguous".
void set_wand_antialias(uint8_t on);
void set_wand_contiguous(uint8_t on);

// A work bitmap of the wand: a data block and its byte size.
struct wand_bitmap {
    uint8_t* data;
    int32_t size;
};
// Zeros over the block's size; nothing for a null record or block.
void clear_wand_bitmap(wand_bitmap* bitmap);
// Frees the block (when there is one) and the record (both pointer blocks); null, also for null.
wand_bitmap* free_wand_bitmap(wand_bitmap* bitmap);

// clear_path and record_rect_selection need the selection mask code, which is not built yet: with or
// without a document they change nothing, open no undo step and record nothing.
void clear_path();
// Copies the canvas selection mask into the current floating layer's coverage over the layer's rectangle,
// as one layer step, recorded as command 274 (floating_selection.cpp).
void copy_to_floater_mask();
// Sends the corners of the selection (by selection_kind: the rectangle, the selection bounds, or zeros)
// to the selection tools' Info read-outs.
void update_selection_fields(int16_t redraw);
// Records a rectangle selection for scripts.
void record_rect_selection(const Rect* rect, int16_t flag);
