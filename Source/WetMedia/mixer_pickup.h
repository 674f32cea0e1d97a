#pragma once
// How colours leave the mixer pad: the dropper makes the colour under the pointer the edited colour, the
// pick-up sampler fills the pad's 100 pick-up colours with those lying across the brush, the brush engine
// fetches and hands in pick-up colours (taken only while "Use Pick-up Color" is on) and samples the pad
// around the point the dropper remembered, and a command makes a colour set from the pad's colours.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"
#include "WetMedia/mixer_tools.h"

class palette_obj;

int16_t mixer_dropper_drag(palette_obj* element, int32_t h, int32_t v, uint16_t modifiers);
int16_t mixer_pickup_drag(palette_obj* element);
// Fills the pick-up colours along the pad row through the point, from x - radius to x + radius: the pad
// pixels as they are, or composited over background with 0xFF in the top byte.
void sample_pickup_strip(const mixer_point& point, float radius, uint32_t background, uint8_t composite);
// The oil tool's store of its bristles (400 bytes of colours) and its bristle order.
void store_pickup_colors(const uint32_t* colors, uint8_t flag);
const uint32_t* get_pickup_buffer(int32_t* size, uint8_t* flag);
uint8_t pickup_colors_valid();
uint8_t use_pickup_enabled();
uint8_t toggle_use_pickup();
// Flips "Use Pick-up Color" and shows it on element 410; the start-up runs it once, turning it on.
void toggle_use_pickup_command();
void set_pickup_valid(uint8_t flag);
void clear_mixer_sample_point();
// A new current colour set of 256 colours reduced from the pad's composited pixels.
void new_color_set_from_mixer();
// What the picking needs of the folders above this one, given by the shell: the brush controls' notice
// that the dab changed, and the file formats' colour reduction the colour set is made with (rows of
// 32-bit pixels in, 256 colours 0x00RRGGBB out; false when memory is short). Any may be null.
struct mixer_pickup_services {
    void (*dab_changed)() = nullptr;
    bool (*begin_reduction)(int32_t width) = nullptr;
    void (*add_reduction_row)(const uint32_t* pixels, int32_t count) = nullptr;
    bool (*finish_reduction)(uint32_t colors[256]) = nullptr;
};
void set_mixer_pickup_services(const mixer_pickup_services& services);

// The brush engine's five mixer callbacks.
uint8_t mixer_sample_point_set();
uint8_t get_pickup_colors(uint32_t* first, uint32_t* second, uint8_t* flag);
uint8_t put_pickup_colors(const uint32_t* colors, uint8_t flag);
// set_pickup_valid is the fourth.
uint32_t mixer_sample_at(int32_t dx, int32_t dy);
