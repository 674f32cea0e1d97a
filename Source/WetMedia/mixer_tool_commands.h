#pragma once
// The colour mixer's tool settings that palette controls run by name.
#include <cstdint>

struct mixer_tool_settings {
    int32_t brush_size = 0; // 16.16
    int16_t tool = -1;      // 0 and 1 the painting tools, 2 to 5 the others, -1 none
};
extern mixer_tool_settings g_mixer_tool;

// The mixer pad is not built yet: its zoom stays and nothing is redrawn.
void mixer_zoom_in();
void mixer_zoom_out();
// Keeps the size for both painting tools and shows it on element 60 "Mixer Brush Size"; the commit
// also records it in long-value slot 165.
void set_mixer_brush_size(int32_t value);
void commit_mixer_brush_size();
// Selects the mixer tool (any other value than 0 to 5: none) and shows it on element 239.
void set_mixer_tool(uint16_t tool);
