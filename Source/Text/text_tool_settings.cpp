#include "Text/text_tool_settings.h"

text_tool_settings g_text_tool = initial_text_tool_settings;

float current_text_tool_point_size() {
    return static_cast<float>(g_text_tool.point_size) / 65536.0f;
}
