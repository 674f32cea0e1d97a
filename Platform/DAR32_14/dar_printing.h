#pragma once
// Printing calls of the window layer: the print record, the page setup and print dialogs, print documents
// with their pages (raster pages drawn through copy_pixels, band by band, or PostScript text carried by
// picture comments) and the layer's last printing result.
//
// Destinations: "PDF File" (raster pages in one PDF file), "PostScript File" (a PostScript printer that
// writes one PostScript document) and, when a print scheduler answers, its queues: raster pages go to a
// queue as PWG raster, PostScript pages as one PostScript document. The file destinations write to the
// file named in the print dialog, in the print file folder.
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_pixel_maps.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_types.h"
#include "Platform/DAR32_14/dar_windows.h"

// The print record: a 120-byte movable block in memory order. Offsets of the fields the program reads.
constexpr int32_t print_record_size = 120;
constexpr int print_vertical_resolution_at = 4;   // i16, dots per inch
constexpr int print_horizontal_resolution_at = 6; // i16
constexpr int print_page_rect_at = 8;             // Rect in dots: top, left, bottom, right
constexpr int print_device_word_at = 24;          // u16; high byte the printer kind
constexpr int print_first_page_at = 62;           // i16
constexpr int print_last_page_at = 64;            // i16
constexpr int print_job_kind_at = 68;             // u8; 1 spooled
// The layer's own fields: paper (0 Letter, 1 A4), orientation (1 landscape), the destination's index.
constexpr int print_paper_at = 70;       // u8
constexpr int print_orientation_at = 71; // u8
constexpr int print_destination_at = 72; // i16
constexpr uint8_t postscript_printer_kind = 3;
constexpr uint8_t raster_printer_kind = 2;

int16_t print_record_i16(Handle record, int offset);
void set_print_record_i16(Handle record, int offset, int16_t value);
uint8_t print_record_u8(Handle record, int offset);
void set_print_record_u8(Handle record, int offset, uint8_t value);
Rect print_record_page_rect(Handle record);

// Results of get_print_error.
constexpr int16_t print_no_error = 0;
constexpr int16_t print_aborted = 128; // cancelled by the user
constexpr int16_t print_not_open = -1;
constexpr int16_t print_output_failed = -2; // the destination could not be written

// open_printing and close_printing bracket every use; calls other than these need it open.
void open_printing();
void close_printing();
int16_t get_print_error();
void set_print_error(int16_t error);

// Fills the record for the first destination: Letter, portrait, 300 dpi.
void set_print_defaults(Handle record);
// Mends a record a program kept (a destination that went, a bad paper or resolution); true when changed.
bool validate_print_record(Handle record);

// The system's print dialog record, handed to the program's setup procedure before and after the dialog
// (dar_start.h: print_dialog_hook, page_setup_hook) and to the hook it installs.
constexpr uint32_t print_dialog_page_setup = 0x40;       // a page setup request
constexpr uint32_t print_dialog_return_defaults = 0x400; // defaults wanted, no dialog
constexpr uint32_t print_dialog_no_selection = 0x4;
constexpr uint32_t print_dialog_enable_hook = 0x1000;
constexpr uint32_t print_dialog_setup_hook = 0x2000;
constexpr uint32_t print_dialog_custom_template = 0x4000;
constexpr uint32_t print_dialog_message_init = 272;    // the dialog is made, before it shows
constexpr uint32_t print_dialog_message_command = 273; // a control was clicked (control: its id)
// Standard controls of the print dialog, by identifier.
constexpr int32_t print_control_ok = 1;
constexpr int32_t print_control_cancel = 2;
constexpr int32_t print_control_all_pages = 1056;
constexpr int32_t print_control_page_range = 1058;
constexpr int32_t print_control_from = 1152;
constexpr int32_t print_control_to = 1153;
constexpr int32_t print_control_destination = 1139;
constexpr int32_t print_control_file_name = 1202;

struct print_dialog_record;
using print_dialog_hook_proc = intptr_t (*)(print_dialog_record* dialog, uint32_t message, int32_t control);
struct print_dialog_record {
    uint32_t flags = 0;
    int16_t from_page = 1, to_page = 1, min_page = 1, max_page = 1;
    print_dialog_hook_proc hook = nullptr;
    int16_t template_id = 0; // the localisation library's template, with print_dialog_custom_template
    intptr_t custom_data = 0;
    WindowPtr window = nullptr; // the dialog while it is up
};
// The control of that identifier in the dialog that is up: checked (check boxes and radio buttons),
// shown, enabled. Nothing (false) for a control the dialog does not have.
void print_dialog_check(print_dialog_record* dialog, int32_t control, bool checked);
bool print_dialog_checked(print_dialog_record* dialog, int32_t control);
void print_dialog_show(print_dialog_record* dialog, int32_t control, bool shown);
void print_dialog_enable(print_dialog_record* dialog, int32_t control, bool enabled);
// The dialog's item number of a control, 0 when it has none.
int16_t print_dialog_item(const print_dialog_record* dialog, int32_t control);
// The same for a print or page setup dialog window that is up (as a user's clicks find it).
int16_t print_dialog_window_item(WindowPtr dialog, int32_t control);

// Runs the page setup dialog (paper, orientation); true when confirmed (the record changed).
bool show_page_setup_dialog(Handle record);
// Runs the print dialog (destination, file name, pages, and what the program's template adds); true
// when confirmed: the record holds the destination, its kind, resolution and the pages chosen.
bool show_print_job_dialog(Handle record);

// The job's name, shown by the print scheduler; length-prefixed.
void set_print_document_name(ConstStringPtr name);
// The folder the file destinations write into (the user's home folder unless set); the file name the
// print dialog offers is the job name with the destination's extension.
void set_print_file_folder(const std::string& folder);
const std::string& print_file_folder();
// The file the last file destination wrote, empty when none.
const std::string& last_print_file();
// The names of the destinations, in the dialog's order.
std::vector<std::string> print_destination_names();

// A print document's port: drawing calls in it draw nothing; pages get their pixels through copy_pixels.
struct print_port : layer_port {
    Handle record = nullptr;
};
[[nodiscard]] print_port* open_print_document(Handle record, void* port_storage, void* io_buffer);
// Ends the document and hands it to its destination.
void close_print_document(print_port* port);
// Pages in one piece (the whole page rectangle at once).
void open_print_page_port(print_port* port, void* frame);
void close_print_page_port(print_port* port);
// Banded pages: the first call of a page opens it and gives its first band; each later call the next
// one. 0 when no band is left (band empty); 1 otherwise.
int16_t next_print_band(print_port* port, int32_t flags, Rect* band);
// 0 while the program sends bands, 1 when it is done with them.
void set_print_band_mode(int16_t mode);
// The height of the bands the destinations ask for (0: the whole page); for the program's tests.
void set_print_band_height(int16_t dots);
// Copies the source rectangle of a 32-bit or 8-bit grey map into the page at the destination rectangle
// (page dots), enlarged by whole factors when the destination is larger; only the current band's part
// is kept. mode 64 is a plain copy.
void copy_pixels(const pixel_map* source, print_port* port, const Rect* source_rect, const Rect* dest_rect,
                 int16_t mode, RgnHandle mask);

// Picture comments of the print port: 190 begins a page's PostScript, 191 ends it, 192 carries length
// bytes of the handle's text. Only PostScript destinations keep them.
void postscript_comment(int16_t kind, int32_t length, Handle text);

// General requests (send_print_request): operation codes and the block each takes.
constexpr int16_t print_request_resolutions = 4;
constexpr int16_t print_request_set_resolution = 5;
constexpr int16_t print_request_banded = 6;
constexpr int16_t print_request_whole_pages = 7;
constexpr int16_t print_request_orientation = 8;
struct print_resolution_entry {
    int16_t horizontal, vertical;
};
struct print_request_block {
    int16_t operation = 0;
    int16_t result = 0;
    Handle record = nullptr;
    print_resolution_entry chosen{}; // set resolution
    uint8_t rotated = 0;             // orientation
    int16_t count = 0;               // resolutions
    print_resolution_entry entries[8]{};
};
void send_print_request(print_request_block* block);
