/*
 * Looks up a suite plug-in by number, sends it one selector with or without a block, and turns its
 * answer into a value or a plain success flag. A number without a plug-in ends each call before
 * anything is sent.
 */
#include "PlugIns/color_plugin_pixels.h"

int16_t colour_plugin_of_host() {
    return color_plugin_number;
}

int32_t query_suite_color_plugin(int16_t plugin, const char* selector) {
    suite_plugin* record = nth_suite_plugin(plugin);
    if (!record) return 0;
    const int32_t answer = send_plugin_selector(record, selector, nullptr);
    // A load failure is folded into 0, so callers cannot tell it from a plug-in that answered 0.
    return answer == kPluginCannotLoad ? 0 : answer;
}

bool send_color_plugin_pixels(int16_t plugin, const char* selector, const void* source, void* destination,
                              int32_t count) {
    suite_plugin* record = nth_suite_plugin(plugin);
    if (!record) return false;
    color_pixel_message message{};
    message.source = source;
    message.destination = destination;
    message.count = count;
    return send_plugin_selector(record, selector, &message) == 0;
}

bool send_color_plugin_transform(int16_t plugin, const char* selector, const void* source,
                                 int32_t source_channels, void* destination, int32_t destination_channels,
                                 int32_t count) {
    suite_plugin* record = nth_suite_plugin(plugin);
    if (!record) return false;
    color_transform_message message{};
    message.count = count;
    // Row bytes assume 4 bytes a pixel whatever the channel count: 100 pixels give 400.
    message.source = {source, source_channels, count * 4, 4, {0, 0}};
    message.destination = {destination, destination_channels, count * 4, 4, {0, 0}};
    return send_plugin_selector(record, selector, &message) == 0;
}
