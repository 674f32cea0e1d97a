/*
 * Chooses whether the colour plug-in or the separation tables convert a file's CMYK pixels, and
 * ties tables loaded for one reading to the lifetime of a guard object.
 */
#include "FileFormats/separation_table_use.h"

#include <algorithm>

#include "ColorManagement/color_plugin_choice.h"
#include "ColorManagement/separation_tables.h"

void release_separation_tables(uint8_t loaded_here) {
    if (loaded_here) free_color_tables();
}

void prepare_separations_conversion() {
    // A module that cannot be loaded answers nothing, and so offers nothing.
    const int16_t plugin = color_plugin();
    active_conversion_plugin =
        plugin != 0 && query_color_plugin(plugin, kSelectorSeparationsCmykAvailability) != 0 ? plugin : 0;
}

separations_for_reading::separations_for_reading() {
    prepare_separations_conversion();
    // Tables that were already loaded leave this 0, so the destructor frees only what this object
    // brought in.
    loaded_here = !separation_tables_loaded() && load_separation_tables(kStandardSeparations);
}

separations_for_reading::~separations_for_reading() {
    release_separation_tables(loaded_here);
}

void cmyk_file_pixels_to_rgb(const uint32_t* source, uint32_t* destination, int16_t count) {
    if (count <= 0 || cmyk_to_rgb_pixels(source, destination, count)) return;
    for (int16_t n = 0; n < count; ++n) {
        const uint32_t v = source[n], k = v & 0xFF;
        // Cyan 200 with black 100 adds up to 300, capped at 255, so red becomes 0 instead of
        // wrapping round.
        const uint32_t r = 255 - std::min<uint32_t>(255, (v >> 24) + k),
                       g = 255 - std::min<uint32_t>(255, (v >> 16 & 0xFF) + k),
                       b = 255 - std::min<uint32_t>(255, (v >> 8 & 0xFF) + k);
        destination[n] = r << 16 | g << 8 | b;
    }
}
