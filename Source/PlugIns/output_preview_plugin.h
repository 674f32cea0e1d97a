#pragma once
// The output preview plug-in: the suite plug-in that converts rows of pixels the way the output device
// would show them, found by its number among the suite plug-ins.
#include <cstdint>

#include "PlugIns/suite_plugins.h"

// The number (from 1) of the output preview plug-in among the suite plug-ins; 0 when none is installed.
extern int16_t output_preview_plugin_number;

inline constexpr char kSelectorRunOutputPreview[] = "Run pixels through Output Preview";

// The message of kSelectorRunOutputPreview: the row as source and destination, converted in place.
struct output_preview_message {
    suite_message header;
    uint32_t* source;
    uint32_t* destination;
    int32_t count;
    int32_t reserved[3];
};

// Sends the pixels through the output preview plug-in when it is installed and the current document has
// its output preview on (they are rewritten in place); false, the pixels as they were, otherwise.
bool run_pixels_through_output_preview(uint32_t* pixels, int32_t count);

inline constexpr char kSelectorNewOutputPreview[] = "New Output Preview";

struct pixmap32;

// The message of kSelectorNewOutputPreview: a band of the document view as a 32-bit pixel map, its
// pixels and its rectangle from (0, 0), converted in place before the band reaches the window. The
// header and the word after it carry nothing of the band's own.
struct output_preview_band_message {
    suite_message header;
    void* reserved;
    pixmap32* band;
    uint32_t* pixels;
    Rect* source;
};

// The n-th suite plug-in record (from 1); null past the end.
suite_plugin* nth_suite_plugin(int16_t n);
