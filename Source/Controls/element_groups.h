#pragma once
// Sets of widgets that act together: the radio groups of palettes, and fixed lists of elements that are
// enabled or disabled together when a brush method or dab type makes them meaningful or not.
#include <cstdint>

struct radio_group;

// Makes the member for the choice the group's current one; the old member is turned off first. A choice
// without a member changes nothing else.
void set_radio_group_choice(radio_group* group, int16_t choice, bool redraw);
// Enables or disables every member of the group; members already so are not redrawn.
void enable_radio_group(bool enabled, radio_group* group, bool redraw);

void enable_rake_elements(bool enabled, bool redraw);
void enable_water_elements(bool enabled, bool redraw);
// The clone elements, then "4-Point Tiling", enabled only while four clone points are in use.
void enable_clone_elements(bool enabled, bool redraw);
void enable_bristle_elements(bool enabled, bool redraw);
