#include "WetMedia/mixer_tool_commands.h"

#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Scripts/script_token.h"

mixer_tool_settings g_mixer_tool;

void mixer_zoom_in() {}
void mixer_zoom_out() {}

void set_mixer_brush_size(int32_t value) {
    g_mixer_tool.brush_size = value;
    set_element_value(kElementMixerBrushSize, value, true);
    set_element_value(kElementMixerBrushSize, value, false);
}

void commit_mixer_brush_size() {
    set_element_value(kElementMixerBrushSize, g_mixer_tool.brush_size, true);
    set_element_value(kElementMixerBrushSize, g_mixer_tool.brush_size, false);
    record_long_value(165, g_mixer_tool.brush_size);
}

void set_mixer_tool(uint16_t tool) {
    g_mixer_tool.tool = tool <= 5 ? static_cast<int16_t>(tool) : -1;
    set_element_short_value(kElementCurrentMixerTool, g_mixer_tool.tool, false);
}
