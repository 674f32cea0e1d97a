#pragma once
// The built-in separation tables: built from a separation setup ('FSEP': inks, ink curves) and the
// separation model it names ('FSMX': measured ink colours, display primaries, gamma), both in memory
// order, and the CMYK to RGB conversion through them. One global set.
#include <cstdint>
#include <vector>

constexpr int kSeparationSetupSize = 4400;
constexpr int kSeparationModelHead = 1436; // the grid follows

// The two resources held for the built tables; both empty while none are loaded.
struct separation_resources {
    std::vector<uint8_t> setup; // 'FSEP'
    std::vector<uint8_t> model; // 'FSMX'
};
extern separation_resources separation_handles;

// True when both resources are held.
bool separation_tables_loaded();
// Takes the two resources and builds the tables from them. False, holding nothing, when either is too
// short for what the tables read.
bool build_separation_tables(std::vector<uint8_t> setup, std::vector<uint8_t> model);
// Lets go of both resources and every table.
void free_color_tables();
// count CMYK values (cyan in the top byte, then magenta, yellow, black) to 0x00RRGGBB pixels through the
// tables; source and destination may be the same. Nothing for a count of 0 or less or without tables.
void cmyk_to_rgb_pixels(const uint32_t* source, uint32_t* destination, int16_t count);
