#pragma once
// The colour plug-in's blocks as the host sends them: pixel blocks and transform blocks to the suite
// plug-in of a number, and availability queries without a block. The shell installs these as the
// conversions' road (set_color_plugin_road, ColorManagement/color_plugin_choice.h).
#include <cstdint>

#include "PlugIns/suite_plugins.h"

// The pixel block: the word after the header carries nothing.
struct color_pixel_message {
    suite_message header;
    void* reserved;
    const void* source;
    void* destination; // may be the source
    int32_t count;
};

// One side of a transform block: pixels, channels, row bytes (count x 4), bytes a pixel (4), two zero
// words.
struct color_transform_side {
    const void* pixels;
    int32_t channels;
    int32_t row_bytes;
    int32_t pixel_bytes;
    int32_t reserved[2];
};

struct color_transform_message {
    suite_message header;
    void* reserved;
    int32_t count;
    color_transform_side source;
    color_transform_side destination;
};

// The colour plug-in's number (color_plugin_number).
int16_t colour_plugin_of_host();
// The plug-in's answer to a selector sent without a block; 0 when there is no such plug-in or its module
// cannot be loaded.
int32_t query_suite_color_plugin(int16_t plugin, const char* selector);
// Sends a pixel block; true only when the plug-in answers it done (0): false without such a plug-in, when
// its module cannot be loaded or when it refuses, and the caller's own conversion takes the pixels.
bool send_color_plugin_pixels(int16_t plugin, const char* selector, const void* source, void* destination,
                              int32_t count);
// Sends a transform block of count pixels, 4 bytes each; false as for the pixel block.
bool send_color_plugin_transform(int16_t plugin, const char* selector, const void* source,
                                 int32_t source_channels, void* destination, int32_t destination_channels,
                                 int32_t count);
