#pragma once
// A document written as an EPS file set for colour separation: the main file (the binary header, the
// comments naming the plate files, an optional composite image and a TIFF screen preview) and one plate
// file per ink, each holding that ink's image. The PostScript text is string list 5, as for printing.
#include <cstdint>

struct buffered_stream;
struct canvas;

// The EPS options, kept for the run: seven option flags (the bits of a "save_as_eps" token's flags2) and
// the spot type; interactive is on except while a "save_as_eps" command saves, and makes the writer ask
// for the options first.
enum eps_option_flag : int {
    eps_hex_data = 0,          // image data as hexadecimal lines, else raw bytes
    eps_leave_out_level = 1,   // the language level comment is left out of every file
    eps_white_background = 3,  // composite pixels blended toward white by their top byte
    eps_composite_preview = 4, // the main file holds a composite image of the picture
    eps_colour_preview = 5,    // the composite is CMYK, else grey
};                             // flags 2 and 6 are shown and stored; the file set does not change
struct eps_option_state {
    uint8_t flags[7] = {0, 0, 0, 0, 1, 1, 0};
    int16_t spot_type = 1;
    uint8_t interactive = 1;
};
extern eps_option_state eps_options;

// Writes the file set of the document beside its file: 0 when every file was written, 1 otherwise
// (cancelled or failed, the message shown; the files the set would replace stay as they were).
int16_t write_eps_file(canvas* document);
// Dialog 79 of the options; false when cancelled.
bool eps_options_dialog();

// While a set is written: the text and a line feed into the files of target (0 the main file, 1 to 6 a
// plate file, 7 every plate file, 8 the main file and every plate file). A composite section, and grey
// data, go to the main file only.
void write_eps_line(const char* text, int16_t target);
// One PostScript image section of the document (source sh x sw pixels, output oh x ow, in a bounding box
// of bw x bh points) with its data: the resampler's result (kResampleDone when every row was written).
int32_t write_eps_section(canvas* document, int32_t oh, int32_t ow, int32_t sh, int32_t sw, int32_t bw,
                          int32_t bh, bool grey, bool separated);
// Upper-case hexadecimal digits, 32 bytes a line, each line ended by CR LF, into the stream.
void write_eps_hex(buffered_stream* stream, const uint8_t* bytes, int32_t count);

// The sizes of a file set: the bounding box in points, the composite image, the TIFF preview and its
// strips (rows per strip, strips, and whether the strip byte counts need 32 bits).
struct eps_layout {
    int32_t bw = 0, bh = 0;
    int32_t cw = 0, ch = 0;
    int32_t tw = 0, th = 0;
    int32_t rows_per_strip = 1, strips = 1;
    bool long_counts = false;
};
eps_layout eps_file_layout(int32_t width, int32_t height, double resolution);
