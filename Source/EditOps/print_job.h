#pragma once
// Printing the current document: the print job (document, pages, separation plates), each page's
// layout and output as raster bands or a PostScript page stream, and the shape layers sent as paths.
#include <cstdint>

struct canvas;
struct picture;

// The Print command: print_job (true) for the current document.
void print_command();
// 0 when all went well or the print dialog was cancelled, else 1 (a page failed), 11, 88, 89 or 599.
int16_t print_job(bool show);
// One page or one plate (-1 modes 1 and 2, -2 mode 4, 0 to 3 the plates of mode 3); title an item of
// string list 1. False when the page was cancelled or refused, or a printing error is pending.
bool print_page(int16_t plate, bool first_plate, int16_t title);

// The values of the page being printed.
struct print_page_values {
    canvas* document = nullptr;
    int32_t image_width = 0, image_height = 0;
    int32_t x = 0, y = 0;   // printed position in dots
    double kx = 1, ky = 1;  // dots per pixel
    int32_t pw = 0, ph = 0; // printed size in dots
    int16_t page_width = 0, page_height = 0;
    int16_t horizontal_resolution = 300, vertical_resolution = 300;
    int16_t page_top = 0, page_left = 0, page_bottom = 0, page_right = 0;
    int16_t plate = -1;
    int16_t vector_layers = 0; // shape and text layers sent as paths
    uint32_t* row = nullptr;   // a row buffer of the canvas width x 4 + 16 bytes
};

// Output lines a chunk of a raster page holds: lines of line_length pixels (8-bit grey or 32-bit), at most
// the lines there are and 8, and at least one however long the line.
int32_t print_lines_per_chunk(int32_t line_length, int32_t lines, bool grey);
// Mode 1: the picture through the printer's bands into the print port, scaled to its printed size.
void print_image_bands(const print_page_values& page, bool rotated);
// Modes 2 to 4 on a PostScript printer: the page's PostScript; false when the page stopped.
bool write_postscript_page(const print_page_values& page);

// Shape layers as PostScript paths through the sink (PostScript text, ColorManagement/postscript_stream.h).
void emit_shape_layer(picture* layer, double kx, double ky, int32_t x, int32_t y, int16_t plate);
void emit_shape_tree(picture* layer, double kx, double ky, int32_t x, int32_t y, int16_t plate);
