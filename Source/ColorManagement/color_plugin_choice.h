#pragma once
// The colour plug-in as the conversions reach it: which suite plug-in the CMYK conversions and the
// RGB-to-RGB output go to for the work at hand, its selectors, and the road to the plug-in host above this
// folder, which the shell installs.
#include <cstdint>

// The number (among the suite plug-ins, from 1) of the plug-in the CMYK, plate and Hexachrome
// conversions go to while it is set; 0: they use the separation tables.
extern int16_t active_conversion_plugin;
// The number of the plug-in RGB-to-RGB output goes to while it is set; 0: not offered.
extern int16_t rgb_conversion_plugin;

// The colour plug-in's selectors.
inline constexpr char kSelectorHexachromeAvailability[] = "Hexachrome Conversion Availability";
inline constexpr char kSelectorCmykAvailability[] = "CMYK Conversion Availability";
inline constexpr char kSelectorRgbAvailability[] = "RGB Conversion Availability";
inline constexpr char kSelectorSeparationsHexachromeAvailability[] =
    "Sepatations Hexachrome Conversion Availability";
inline constexpr char kSelectorSeparationsCmykAvailability[] = "Sepatations CMYK Conversion Availability";
inline constexpr char kSelectorRgbToCmykPixels[] = "RGB to CMYK pixel conversion";
inline constexpr char kSelectorCmykToRgbPixels[] = "CMYK to RGB pixel conversion";
inline constexpr char kSelectorRgbToHexachromePixels[] = "RGB to Hexachrome pixel conversion";
inline constexpr char kSelectorRgbToRgbPixels[] = "RGB to RGB pixel conversion";
inline constexpr char kSelectorSeparationsPrinter[] = "Internal to Separations Printer conversion";
inline constexpr char kSelectorGetExportProfile[] = "Get Export Profile";
inline constexpr char kSelectorSetImportProfile[] = "Set Import Profile";
inline constexpr char kSelectorPrepareImportTransforms[] = "Prepare IE Transforms";
inline constexpr char kSelectorDoImportTransform[] = "Do Import Transform";

// The road to the plug-in host. `plugin` is a suite plug-in number; the pixel and transform calls answer
// false only when there is no such plug-in or its module cannot be loaded (the plug-in's own answer to a
// conversion is no verdict on the pixels); a query answers the plug-in's result, 0 for those cases.
struct color_plugin_road {
    int16_t (*color_plugin)();                              // the colour plug-in's number, 0 for none
    int32_t (*query)(int16_t plugin, const char* selector); // a selector without a block
    bool (*pixels)(int16_t plugin, const char* selector, const void* source, void* destination,
                   int32_t count);
    bool (*transform)(int16_t plugin, const char* selector, const void* source, int32_t source_channels,
                      void* destination, int32_t destination_channels, int32_t count);
};
void set_color_plugin_road(const color_plugin_road& road);

// The colour plug-in's number as start-up found it, 0 without one or without the road.
int16_t color_plugin();
// The plug-in's answer to an availability query (or any selector without a block); 0 for none.
int32_t query_color_plugin(int16_t plugin, const char* selector);
// A pixel block (source, destination, count) sent to the plug-in; false when it cannot be reached.
bool send_conversion_pixels(int16_t plugin, const char* selector, const void* source, void* destination,
                            int32_t count);
// A transform block (count, source and destination descriptors) sent to the plug-in; false when it cannot
// be reached.
bool send_conversion_transform(int16_t plugin, const char* selector, const void* source,
                               int32_t source_channels, void* destination, int32_t destination_channels,
                               int32_t count);

// What print and EPS output convert with.
enum class conversion_choice : int16_t { tables = 0, cmyk = 1, hexachrome = 2 };
// Before print or EPS output: asks the colour plug-in, in its table order, what it offers, and sets
// active_conversion_plugin (composite: Hexachrome, then CMYK; separations: the two separation queries,
// the first that answers non-zero) and, for composite output, rgb_conversion_plugin (RGB). Both are
// cleared first; without a plug-in they stay clear and the tables convert.
conversion_choice select_conversion_plugin(bool separations);
// Whether the plug-in the conversions take offers Hexachrome for that output (asked again); false while
// none is taken.
bool plugin_offers_hexachrome(bool separations);

// The conversions' choice for one print job or EPS file set: made as it starts (select_conversion_plugin),
// the choice held before it back when it ends. A plug-in that offers Hexachrome is not taken: the output
// has four inks, so the separation tables convert.
class output_conversion_scope {
  public:
    explicit output_conversion_scope(bool separations);
    ~output_conversion_scope();
    output_conversion_scope(const output_conversion_scope&) = delete;
    output_conversion_scope& operator=(const output_conversion_scope&) = delete;
    conversion_choice choice() const { return choice_; }

  private:
    int16_t kept_active_, kept_rgb_;
    conversion_choice choice_;
};
