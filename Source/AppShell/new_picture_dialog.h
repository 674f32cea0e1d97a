#pragma once
// The new picture dialog (size, resolution, units and paper colour of a new document) and its kept
// settings, 'NEWP' id 0 of the preferences file.
#include <cstdint>
#include <string>

// 'NEWP' as it is in memory (the resource layer turns its fields on reading and writing): width and
// height in pixels and the resolution in pixels per inch, all 16.16; two words that are always 1; the
// resolution unit (1 pixels per inch, 2 pixels per centimetre) and the paper colour 0x00RRGGBB.
constexpr int32_t new_picture_record_size = 22;
struct new_picture_record {
    int32_t width = 0, height = 0, resolution = 0;
    int16_t resolution_unit = 1;
    uint32_t paper_color = 0xFFFFFF;
};
void read_new_picture_record(const uint8_t* bytes, new_picture_record* record);
void write_new_picture_record(const new_picture_record& record, uint8_t* bytes);

// The dialog's size line: the label, then what the picture needs at four bytes a pixel, rounded up, in
// kilobytes below 262144 pixels and in megabytes from there.
std::string new_picture_size_text(int32_t width, int32_t height);

// Shows the dialog on the settings (use_given: the given ones and their units; else the kept 'NEWP', or
// the given ones in the default unit); true on OK with the outputs set (sizes in pixels, the resolution in
// pixels per inch, movie 0). Unless use_given, OK keeps the settings as 'NEWP'.
bool new_picture_dialog(int16_t* width, int16_t* height, double* resolution, int16_t* width_unit,
                        int16_t* height_unit, int16_t* resolution_unit, uint32_t* paper_colour,
                        uint8_t* movie, int16_t* frames, bool use_given);
