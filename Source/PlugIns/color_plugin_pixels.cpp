#include "PlugIns/color_plugin_pixels.h"

#include "ColorManagement/color_plugin_choice.h"
#include "PlugIns/output_preview_plugin.h"

bool send_color_plugin_pixels(const char* selector, const uint32_t* source, uint32_t* destination,
                              int32_t count) {
    suite_plugin* plugin = nth_suite_plugin(color_plugin_index);
    if (!plugin) return false;
    color_pixel_message message{};
    message.source = source;
    message.destination = destination;
    message.count = count;
    return send_plugin_selector(plugin, selector, &message) != kPluginCannotLoad;
}
