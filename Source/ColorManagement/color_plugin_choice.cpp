/*
 * Decides whether conversions go to the colour plug-in or to the tables, and forwards queries and
 * pixels through a set of installed function pointers. Selection writes two global plug-in numbers
 * that say where conversions go; the scope class saves them, selects for one job and restores them
 * on destruction.
 */
#include "ColorManagement/color_plugin_choice.h"

int16_t active_conversion_plugin = 0;
int16_t rgb_conversion_plugin = 0;

namespace {
// All pointers start null, and each forwarding call tests its own before using it.
color_plugin_road g_road{};
}

void set_color_plugin_road(const color_plugin_road& road) {
    g_road = road;
}

int16_t color_plugin() {
    return g_road.color_plugin ? g_road.color_plugin() : int16_t(0);
}

int32_t query_color_plugin(int16_t plugin, const char* selector) {
    // A result of 0 can mean no plug-in, no road or the plug-in's own answer of 0.
    return plugin != 0 && g_road.query ? g_road.query(plugin, selector) : 0;
}

bool send_conversion_pixels(int16_t plugin, const char* selector, const void* source, void* destination,
                            int32_t count) {
    return plugin != 0 && g_road.pixels && g_road.pixels(plugin, selector, source, destination, count);
}

bool send_conversion_transform(int16_t plugin, const char* selector, const void* source,
                               int32_t source_channels, void* destination, int32_t destination_channels,
                               int32_t count) {
    return plugin != 0 && g_road.transform &&
           g_road.transform(plugin, selector, source, source_channels, destination, destination_channels,
                            count);
}

conversion_choice select_conversion_plugin(bool separations) {
    active_conversion_plugin = 0;
    rgb_conversion_plugin = 0;
    const int16_t plugin = color_plugin();
    if (plugin == 0) return conversion_choice::tables;
    const char* hexachrome =
        separations ? kSelectorSeparationsHexachromeAvailability : kSelectorHexachromeAvailability;
    const char* cmyk = separations ? kSelectorSeparationsCmykAvailability : kSelectorCmykAvailability;
    conversion_choice choice = conversion_choice::tables;
    // The first non-zero answer wins, so CMYK is not asked about once Hexachrome is offered.
    if (query_color_plugin(plugin, hexachrome) != 0)
        choice = conversion_choice::hexachrome;
    else if (query_color_plugin(plugin, cmyk) != 0)
        choice = conversion_choice::cmyk;
    if (choice != conversion_choice::tables) active_conversion_plugin = plugin;
    // Asked independently of the choice above: RGB output can go to the plug-in while the result
    // is still tables.
    if (!separations && query_color_plugin(plugin, kSelectorRgbAvailability) != 0)
        rgb_conversion_plugin = plugin;
    return choice;
}

bool plugin_offers_hexachrome(bool separations) {
    return query_color_plugin(active_conversion_plugin, separations
                                                            ? kSelectorSeparationsHexachromeAvailability
                                                            : kSelectorHexachromeAvailability) != 0;
}

// Members initialise in declaration order, so both numbers are saved before the selection clears
// them.
output_conversion_scope::output_conversion_scope(bool separations)
    : kept_active_(active_conversion_plugin), kept_rgb_(rgb_conversion_plugin),
      choice_(select_conversion_plugin(separations)) {
    // This must follow the selection, since it queries the number just set. A plug-in offering
    // both Hexachrome and CMYK ends up as tables with the active number 0, while the RGB number
    // stays set.
    if (plugin_offers_hexachrome(separations)) {
        active_conversion_plugin = 0;
        choice_ = conversion_choice::tables;
    }
}

output_conversion_scope::~output_conversion_scope() {
    active_conversion_plugin = kept_active_;
    rgb_conversion_plugin = kept_rgb_;
}
