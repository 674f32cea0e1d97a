#pragma once
// Inside the layer's printing: the destinations and the writers of a print document (PDF, PostScript,
// PWG raster for a print queue).
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_types.h"

struct print_destination {
    std::string name;
    uint8_t kind = 2;      // printer kind: 3 PostScript
    bool to_file = false;  // writes the file named in the print dialog
    std::string extension; // of that file
    std::string queue;     // a scheduler's queue
};
// The file destinations, then the queues of the print scheduler when one answers.
const std::vector<print_destination>& print_destinations();
void refresh_print_destinations();
// The file the print dialog chose for a file destination (print file folder and name).
const std::string& print_dialog_file_path();
void set_print_dialog_file_path(const std::string& path);
const std::string& print_job_name();
void select_print_destination(Handle record, int16_t index);

struct print_document_setup {
    print_destination destination;
    std::string title;
    std::string file;
    int16_t horizontal_resolution = 300, vertical_resolution = 300;
    Rect page{};
    uint8_t paper = 0;
};
// A raster page: 0x00RRGGBB pixels, row after row.
struct print_page_image {
    int16_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
    bool touched = false;
};
struct print_document_output;
// Null when the destination cannot take a document now.
print_document_output* begin_print_output(const print_document_setup& setup);
bool print_output_takes_postscript(const print_document_output* output);
bool add_print_page_raster(print_document_output* output, const print_page_image& page);
bool add_print_page_postscript(print_document_output* output, const std::string& text);
// Ends the document: with keep, written (the file, or handed to the queue); else dropped. False when it
// could not be written. *written: the file a file destination wrote.
bool finish_print_output(print_document_output* output, bool keep, std::string* written);
