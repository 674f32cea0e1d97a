#pragma once
// The colour plug-in's pixel conversions: a block of pixels sent to the suite plug-in colour management
// chose, converted in place or into another block.
#include <cstdint>

#include "PlugIns/suite_plugins.h"

// The message of a pixel conversion selector; the word after the header carries nothing.
struct color_pixel_message {
    suite_message header;
    void* reserved;
    const uint32_t* source;
    uint32_t* destination; // may be the source
    int32_t count;
};

// Sends the selector with the pixels to the plug-in numbered color_plugin_index. The plug-in's answer is
// not a verdict on the pixels; false only when there is no such plug-in or its module cannot be loaded.
bool send_color_plugin_pixels(const char* selector, const uint32_t* source, uint32_t* destination,
                              int32_t count);
