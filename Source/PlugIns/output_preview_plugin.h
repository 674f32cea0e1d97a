#pragma once
// The colour plug-in's output preview (color_plugin_number, PlugIns/suite_plugins.h): rows of pixels and
// bands of the document view converted the way the output device would show them.
#include <cstdint>

#include "PlugIns/suite_plugins.h"

inline constexpr char kSelectorRunOutputPreview[] = "Run pixels through Output Preview";

// The message of kSelectorRunOutputPreview, the colour plug-in's pixel block: the row as source and
// destination, converted in place; the word after the header carries nothing.
struct output_preview_message {
    suite_message header;
    void* reserved;
    uint32_t* source;
    uint32_t* destination;
    int32_t count;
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
