#include "ColorManagement/color_plugin_choice.h"

int16_t color_plugin_index = 0;

namespace {
color_plugin_pixels_proc g_pixels = nullptr;
}

void set_color_plugin_pixels(color_plugin_pixels_proc proc) {
    g_pixels = proc;
}

bool convert_pixels_through_color_plugin(const char* selector, const uint32_t* source, uint32_t* destination,
                                         int32_t count) {
    return color_plugin_index != 0 && g_pixels && g_pixels(selector, source, destination, count);
}
