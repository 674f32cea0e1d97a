#pragma once
// Print output: the print record kept for the run, the print settings (mode, fit to page, grey), Page
// Setup, the printer resolution, the page layout (scale, place and the fit tests), the page brackets and
// the options the print dialog shows. The pages themselves are printed where the canvas is reached
// (EditOps/print_job.h).
#include <cstdint>

#include "Platform/DAR32_14/dar_printing.h"

// Print modes.
enum PrintMode : int16_t {
    kPrintRaster = 1, // raster pages, any printer
    kPrintPostScriptColour = 2,
    kPrintSeparations = 3, // four plates: cyan, magenta, yellow, black
    kPrintPostScriptGrey = 4,
};

// The print settings: kept for the run, not saved.
struct print_settings_record {
    int16_t print_mode = kPrintRaster;
    uint8_t fit_to_page = 1;
    uint8_t print_in_grey = 0;               // mode 1 only
    int16_t printer_kind = 0;                // high byte of the record's device word, read at each job
    print_port* port = nullptr;              // of the open print document
    uint8_t cancel = 0;                      // the user cancelled or a page was refused
    double dots_per_pixel = 1.0;             // vertical printer dots per picture pixel of the page
    int16_t page_width = 0, page_height = 0; // of the page, in dots
    int16_t working_mode = kPrintRaster;     // the mode chosen in the print dialog while it is up
};
extern print_settings_record print_settings;

// The print settings' start values.
void init_print_tables();

// Messages of string list 1 that printing shows.
constexpr int16_t kPrintLayerMessage = 88;    // the printing layer cannot be opened
constexpr int16_t kPrintDocumentMessage = 89; // the document cannot be opened or a page failed
constexpr int16_t kPrintMarksMessage = 213;   // the plate's marks do not fit (printing goes on)
constexpr int16_t kPrintFitMessage = 214;     // the picture does not fit the page
constexpr int16_t kPrintNotPostScriptMessage = 599;

// The print record kept from the first Page Setup or Print to the end of the run: validated, or made
// with the defaults; null when memory is short.
Handle kept_print_record();
// Whether raster pages go as one piece (the option word of the general preferences, bit 2).
bool single_pass_printing();

// Page Setup: opens printing (88 and its message when it cannot), validates or makes the record, with
// show runs the page setup dialog, closes printing; 0 or 88.
int16_t page_setup_command(uint8_t show);

// The index of the first square resolution of the request's list at least dpi, else the last; -1 for an
// empty list.
int16_t choose_printer_resolution(double dpi, const print_request_block* request);

// The page layout of a picture of image_width x image_height pixels.
struct print_layout_request {
    int16_t mode = kPrintRaster;
    bool fit_to_page = true;
    bool first_plate = true;
    int32_t image_width = 0, image_height = 0;
    double resolution = 72.0; // the document's, in dpi
    Rect page{};              // printable area in dots
    int16_t horizontal_resolution = 300, vertical_resolution = 300;
};
struct print_layout {
    double kx = 0, ky = 0;  // printer dots per pixel, horizontally and vertically
    int32_t pw = 0, ph = 0; // printed width and height in dots
    int32_t x = 0, y = 0;   // top-left of the picture on the page
    bool fits = true;       // false: the picture does not fit (message 214, the page is not printed)
    bool marks_fit = true;  // mode 3, first plate: false when the marks do not fit (message 213)
};
print_layout layout_print_page(const print_layout_request& request);

// The current band (port coordinates) and the page's band count, for raster pages.
extern Rect print_band_rect;
extern uint16_t print_band_counter, print_expected_bands;

// Bracket each page: opened in bands (mode 1 without single-pass printing) or in one piece; closing
// reports a printing error (89) unless it is a cancel or the job was cancelled.
void open_print_page();
void close_print_page();

// The print dialog's options, installed in the window layer's start record: before the print dialog
// shows, the program's hook and template 1601 and the working mode; after, the mode chosen when the
// dialog was confirmed (result non-zero). Page setup requests and defaults requests are left alone.
void print_dialog_setup(bool before, intptr_t result, intptr_t ignored, void* dialog_record);
intptr_t print_dialog_hook(print_dialog_record* dialog, uint32_t message, int32_t control);
void page_setup_dialog_setup(bool before, intptr_t result, intptr_t ignored, void* dialog_record);
intptr_t page_setup_dialog_hook(print_dialog_record* dialog, uint32_t message, int32_t control);

// Controls of template 1601 the hook drives.
constexpr int32_t kPrintModeRadio = 1061; // 1061 to 1064: modes 1 to 4
constexpr int32_t kFitToPageBox = 1045;
constexpr int32_t kPrintInGreyBox = 1042;
constexpr int32_t kUnusedPrintBox = 1046;
