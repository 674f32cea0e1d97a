#pragma once
// Sets of widgets that act together: the radio groups of palettes, and fixed lists of elements that are
// enabled or disabled together when a brush method or dab type makes them meaningful or not.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct radio_group;

// Makes the member for the choice the group's current one; the old member is turned off first. A choice
// without a member changes nothing else.
void set_radio_group_choice(radio_group* group, int16_t choice, bool redraw);
// Enables or disables every member of the group; members already so are not redrawn.
void enable_radio_group(bool enabled, radio_group* group, bool redraw);

// Retitles the slider control of every slider widget of the element, redrawing the title area.
void set_element_slider_title(int16_t id, ConstStringPtr title);
// Replaces the tooltip text of every slider widget of the element (cut to the 63 characters it keeps).
void set_element_slider_tooltip(int16_t id, ConstStringPtr text);
// Copies the title into the one every slider widget of the element keeps from its definition.
void store_element_slider_title(int16_t id, ConstStringPtr title);

void enable_rake_elements(bool enabled, bool redraw);
void enable_water_elements(bool enabled, bool redraw);
// The clone elements, then "4-Point Tiling", enabled only while four clone points are in use.
void enable_clone_elements(bool enabled, bool redraw);
void enable_bristle_elements(bool enabled, bool redraw);
