#pragma once
// The built-in separation tables: built from a separation setup ('FSEP': inks, ink limits, tone and ink
// curves) and the separation model it names ('FSMX': measured ink colours, display primaries, gamma, the
// grid from RGB to inks), both in memory order, and the conversions between CMYK and RGB through them.
// One global set, loaded from the print resources file by name.
#include <cstdint>
#include <vector>

#include "Platform/DAR32_14/dar_types.h"

constexpr int kSeparationSetupSize = 4400;
constexpr int kSeparationModelHead = 1436; // the grid follows

// The two resources held for the built tables; both empty while none are loaded.
struct separation_resources {
    std::vector<uint8_t> setup; // 'FSEP'
    std::vector<uint8_t> model; // 'FSMX'
};
extern separation_resources separation_handles;

// Takes the two resources and builds the tables from them. False, holding nothing, when either is too
// short for what the tables read (a model needs a grid of at least two points per axis, all of it inside
// the resource) or memory runs out: the resources are held exactly while the tables exist.
bool build_separation_tables(std::vector<uint8_t> setup, std::vector<uint8_t> model);
// Lets go of both resources and every table.
void free_color_tables();
// True while both resources are held: the tables exist exactly then.
bool separation_tables_loaded();

// What the loader needs from above this folder: the print resources file of the contents manager and
// the error alert. The shell installs them; without them no tables can be loaded.
struct separation_resource_hooks {
    int16_t (*open_print_resources)(); // its reference, -1 when it cannot be opened (it has told why)
    void (*close_print_resources)();
    void (*report_error)(int16_t message);
};
void set_separation_resource_hooks(const separation_resource_hooks& hooks);

// Loads the 'FSEP' resource of that length-prefixed name from the print resources file and the 'FSMX'
// resource it names, and builds the tables from them; the current resource file stays current. False
// when the file cannot be opened, when the 'FSEP' is missing (message 158; nothing held), when the 'FSMX'
// is missing (message 157; the 'FSEP' stays held, so the tables do not count as loaded) or when the build
// fails.
bool load_separation_tables(ConstStringPtr name);
// True with *loaded_here 0 when the tables are loaded already; else *loaded_here 1 and
// load_separation_tables (name). A caller frees the tables when it loaded them.
bool ensure_separation_tables(ConstStringPtr name, uint8_t* loaded_here);

// Each conversion goes to the colour plug-in exactly while active_conversion_plugin (RGB to RGB:
// rgb_conversion_plugin) is set (ColorManagement/color_plugin_choice.h), else through the tables; a
// plug-in whose module cannot be loaded leaves the pixels to the tables. Counts of 0 or less convert
// nothing; source and destination may be the same.

// 0x00RRGGBB pixels (the top byte is ignored) to CMYK values (cyan in the top byte, then magenta, yellow,
// black; with three inks black is 0). Nothing without tables.
void rgb_to_cmyk_pixels(const uint32_t* source, uint32_t* destination, int16_t count);
// The tables' RGB to CMYK in its portable form, the scalar twin of the vector form the conversion uses:
// the same results, byte for byte.
void rgb_to_cmyk_pixels_scalar(const uint32_t* source, uint32_t* destination, int16_t count);
// CMYK values to 0x00RRGGBB pixels. False, with nothing written, when neither can convert.
bool cmyk_to_rgb_pixels(const uint32_t* source, uint32_t* destination, int16_t count);
// The tables' CMYK to RGB in its portable form, the scalar twin of the vector form: the same results.
bool cmyk_to_rgb_pixels_scalar(const uint32_t* source, uint32_t* destination, int16_t count);
// One byte of ink amount a pixel for the plate (0 cyan, 1 magenta, 2 yellow, 3 black).
void separation_plate_pixels(const uint32_t* source, uint8_t* destination, int16_t count, int16_t plate);
// Six bytes a pixel, byte p for plate p: through the plug-in only, nothing without it.
void rgb_to_hexachrome_pixels(const uint32_t* source, uint8_t* destination, int16_t count);
// Three bytes a pixel (blue, green, red) for an RGB output device: through rgb_conversion_plugin only.
void rgb_to_rgb_pixels(const uint32_t* source, uint8_t* destination, int16_t count);
