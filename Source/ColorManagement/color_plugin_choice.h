#pragma once
// Which suite plug-in converts colours, as the colour settings chose it.
#include <cstdint>

// Its number among the suite plug-ins (from 1); 0 while colour management is off, as it is until the
// colour settings choose a plug-in.
extern int16_t color_plugin_index;

// The colour plug-in's selectors the file formats send: whether it can convert for separations, and its
// pixel conversion from CMYK (the block: source, destination, count).
inline constexpr char kSelectorSeparationsCmykAvailability[] = "Sepatations CMYK Conversion Availability";
inline constexpr char kSelectorCmykToRgbPixels[] = "CMYK to RGB pixel conversion";

// The road to that plug-in for a pixel conversion, from above this folder (the shell installs it): true
// when the plug-in numbered color_plugin_index took the selector and the pixels; false when there is no
// such plug-in or its module cannot be loaded.
using color_plugin_pixels_proc = bool (*)(const char* selector, const uint32_t* source, uint32_t* destination,
                                          int32_t count);
void set_color_plugin_pixels(color_plugin_pixels_proc proc);
// Sends a pixel conversion to the chosen colour plug-in; false with colour management off or without the
// road.
bool convert_pixels_through_color_plugin(const char* selector, const uint32_t* source, uint32_t* destination,
                                         int32_t count);
