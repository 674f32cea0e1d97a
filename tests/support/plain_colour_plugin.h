#pragma once
// A colour plug-in for the output tests whose conversions are plain and easy to tell from the separation
// tables': RGB to CMYK (and the separations printer) gives each channel inverted as its ink with a black of
// 0x11, RGB to RGB the inverted colour as blue, green, red. What it offers is the test's to set; it notes
// every selector it is sent. Registered as a suite plug-in and chosen as the colour plug-in while it lives.
#include <cstdint>
#include <string>
#include <vector>

#include "ColorManagement/color_plugin_choice.h"
#include "PlugIns/color_plugin_pixels.h"
#include "PlugIns/suite_plugins.h"
#include "support/test_colour_plugin.h"

namespace plain_colour_plugin {

struct offers {
    int32_t hexachrome = 0, cmyk = 0, rgb = 0;                // composite output
    int32_t separations_hexachrome = 0, separations_cmyk = 0; // separations
};

struct state {
    offers offered;
    std::vector<std::string> asked;
};
inline state& now() {
    static state s;
    return s;
}

inline uint32_t inks_of(uint32_t rgb) {
    const uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return (255 - r) << 24 | (255 - g) << 16 | (255 - b) << 8 | 0x11;
}
inline uint32_t device_rgb_of(uint32_t rgb) {
    return ~rgb & 0x00FFFFFFu;
}

inline int32_t entry(const char* selector, void* message) {
    state& s = now();
    const std::string k = selector;
    s.asked.push_back(k);
    const offers& o = s.offered;
    if (k == kSelectorHexachromeAvailability) return o.hexachrome;
    if (k == kSelectorCmykAvailability) return o.cmyk;
    if (k == kSelectorRgbAvailability) return o.rgb;
    if (k == kSelectorSeparationsHexachromeAvailability) return o.separations_hexachrome;
    if (k == kSelectorSeparationsCmykAvailability) return o.separations_cmyk;
    if (k == kSelectorRgbToCmykPixels || k == kSelectorRgbToRgbPixels) {
        auto* m = static_cast<color_pixel_message*>(message);
        const auto* in = static_cast<const uint32_t*>(m->source);
        for (int32_t i = 0; i < m->count; ++i) {
            if (k == kSelectorRgbToCmykPixels) {
                static_cast<uint32_t*>(m->destination)[i] = inks_of(in[i]);
                continue;
            }
            const uint32_t v = device_rgb_of(in[i]);
            auto* out = static_cast<uint8_t*>(m->destination) + 3 * i;
            out[0] = uint8_t(v), out[1] = uint8_t(v >> 8), out[2] = uint8_t(v >> 16);
        }
        return 0;
    }
    if (k == kSelectorSeparationsPrinter) {
        auto* m = static_cast<color_transform_message*>(message);
        const auto* in = static_cast<const uint32_t*>(m->source.pixels);
        auto* out = static_cast<uint32_t*>(const_cast<void*>(m->destination.pixels));
        for (int32_t i = 0; i < m->count; ++i)
            out[i] = inks_of(in[i]);
        return 0;
    }
    return 1;
}

// The plug-in registered and chosen as the colour plug-in, offering what it is given; the colour plug-in
// and the conversions' choice are given back when it leaves.
class scope {
  public:
    explicit scope(const offers& o) : plugin_("plain colour test module", entry) {
        now() = state{};
        now().offered = o;
        color_plugin_number = plugin_.number();
    }
    ~scope() {
        color_plugin_number = 0;
        active_conversion_plugin = rgb_conversion_plugin = 0;
    }
    scope(const scope&) = delete;
    scope& operator=(const scope&) = delete;
    int16_t number() const { return plugin_.number(); }

  private:
    test_colour_plugin plugin_;
};

// The selectors sent that convert pixels, each run of one selector once, without the availability
// queries and the host's own messages ("AI ...").
inline std::vector<std::string> conversions_asked() {
    std::vector<std::string> out;
    for (const std::string& k : now().asked)
        if (k.find("Availability") == std::string::npos && k.rfind("AI ", 0) != 0 &&
            (out.empty() || out.back() != k))
            out.push_back(k);
    return out;
}

} // namespace plain_colour_plugin
