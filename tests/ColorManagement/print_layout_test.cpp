// The print job's numbers: the printer resolution chosen for a document, the page layout with its fit
// tests, and the print dialog's options as its hook keeps them.
#include <gtest/gtest.h>

#include <vector>

#include "ColorManagement/print_output.h"
#include "EditOps/print_job.h"

namespace {

print_request_block resolutions(std::initializer_list<print_resolution_entry> entries) {
    print_request_block b;
    for (const print_resolution_entry& e : entries)
        b.entries[b.count++] = e;
    return b;
}

TEST(PrinterResolution, FirstSquareAtLeastTheDocumentsElseTheLast) {
    struct row {
        const char* name;
        double dpi;
        print_request_block offered;
        int16_t chosen;
    };
    const row rows[] = {
        {"300 dpi among 150, 300, 600", 300, resolutions({{150, 150}, {300, 300}, {600, 600}}), 1},
        {"72 dpi takes the first", 72, resolutions({{150, 150}, {300, 300}}), 0},
        {"none square: the last", 300, resolutions({{72, 72}, {144, 72}}), 1},
        {"none large enough: the last", 1200, resolutions({{150, 150}, {300, 300}, {600, 600}}), 2},
        {"an empty list", 300, resolutions({}), -1},
    };
    for (const row& r : rows)
        EXPECT_EQ(choose_printer_resolution(r.dpi, &r.offered), r.chosen) << r.name;
}

print_layout_request request(int16_t mode, bool fit, int32_t w, int32_t h, double dpi, Rect page,
                             int16_t res) {
    print_layout_request r;
    r.mode = mode;
    r.fit_to_page = fit;
    r.image_width = w;
    r.image_height = h;
    r.resolution = dpi;
    r.page = page;
    r.horizontal_resolution = r.vertical_resolution = res;
    return r;
}

TEST(PageLayout, ScalesPlacesAndTestsTheFit) {
    const Rect letter72{0, 0, 792, 612}, square12{0, 0, 864, 864};
    struct row {
        const char* name;
        print_layout_request in;
        int32_t pw, ph, x, y;
        bool fits, marks_fit;
    };
    const row rows[] = {
        // 720 pixels at 72 dpi print 10 inches square without fit to page.
        {"10 inches on a 12 inch page", request(kPrintRaster, false, 720, 720, 72, square12, 72), 720, 720,
         72, 72, true, true},
        {"10 inches on Letter does not fit", request(kPrintRaster, false, 720, 720, 72, letter72, 72), 720,
         720, 1, 36, false, true},
        // Fit to page fills 99.5% of the limiting side (8.5 inches across).
        {"fit to Letter", request(kPrintRaster, true, 720, 720, 72, letter72, 72), 609, 609, 1, 91, true,
         true},
        {"fit at 300 dpi", request(kPrintPostScriptColour, true, 100, 50, 72, Rect{0, 0, 3300, 2550}, 300),
         2537, 1269, 6, 1015, true, true},
        // Plates keep room for their marks: 1.5 inches across, 2 inches down less.
        {"plates fit", request(kPrintSeparations, true, 100, 100, 72, letter72, 72), 501, 501, 55, 145, true,
         true},
        {"plates: marks do not fit", request(kPrintSeparations, false, 540, 600, 72, letter72, 72), 540, 600,
         43, 96, true, false},
        {"plates: the picture does not fit", request(kPrintSeparations, false, 600, 600, 72, letter72, 72),
         600, 600, 43, 96, false, true},
    };
    for (const row& r : rows) {
        const print_layout l = layout_print_page(r.in);
        EXPECT_EQ(l.pw, r.pw) << r.name;
        EXPECT_EQ(l.ph, r.ph) << r.name;
        EXPECT_EQ(l.x, r.x) << r.name;
        EXPECT_EQ(l.y, r.y) << r.name;
        EXPECT_EQ(l.fits, r.fits) << r.name;
        EXPECT_EQ(l.marks_fit, r.marks_fit) << r.name;
    }
}

TEST(PageLayout, DotsPerPixelFollowTheResolutions) {
    // A 72 dpi picture on a 600 dpi printer: 8.33 dots a pixel.
    const print_layout l =
        layout_print_page(request(kPrintRaster, false, 72, 72, 72, Rect{0, 0, 6600, 5100}, 600));
    EXPECT_NEAR(l.ky, 600.0 / 72.0, 1e-9);
    EXPECT_NEAR(l.kx, 600.0 / 72.0, 1e-9);
    EXPECT_EQ(l.pw, 600);
}

TEST(PrintDialogOptions, SetupInstallsTheHookAndKeepsTheModeOnlyWhenConfirmed) {
    init_print_tables();
    print_settings.print_mode = kPrintPostScriptGrey;
    print_dialog_record page_setup;
    page_setup.flags = print_dialog_page_setup;
    print_dialog_setup(true, 0, 0, &page_setup);
    EXPECT_EQ(page_setup.hook, nullptr) << "a page setup request is left alone";

    print_dialog_record d;
    print_dialog_setup(true, 0, 0, &d);
    EXPECT_EQ(d.flags & 0x5004u, 0x5004u);
    EXPECT_EQ(d.template_id, 1601);
    EXPECT_EQ(d.hook, &print_dialog_hook);
    EXPECT_EQ(d.max_page, 4);
    EXPECT_EQ(print_settings.working_mode, kPrintPostScriptGrey);
    // Choosing separations, then cancelling, keeps the mode; confirming takes it.
    EXPECT_EQ(print_dialog_hook(&d, print_dialog_message_command, kPrintModeRadio + 2), 1);
    EXPECT_EQ(d.max_page, 4);
    print_dialog_setup(false, 0, 0, &d);
    EXPECT_EQ(print_settings.print_mode, kPrintPostScriptGrey);
    EXPECT_EQ(d.flags & 0x500Cu, 0u);
    print_dialog_setup(true, 0, 0, &d);
    print_dialog_hook(&d, print_dialog_message_command, kPrintModeRadio + 2);
    print_dialog_setup(false, 1, 0, &d);
    EXPECT_EQ(print_settings.print_mode, kPrintSeparations);
    // The check boxes toggle their settings; the hidden one is ignored; others are the layer's.
    EXPECT_EQ(print_dialog_hook(&d, print_dialog_message_command, kFitToPageBox), 1);
    EXPECT_EQ(print_settings.fit_to_page, 0);
    EXPECT_EQ(print_dialog_hook(&d, print_dialog_message_command, kPrintInGreyBox), 1);
    EXPECT_EQ(print_settings.print_in_grey, 1);
    EXPECT_EQ(print_dialog_hook(&d, print_dialog_message_command, kUnusedPrintBox), 1);
    EXPECT_EQ(print_dialog_hook(&d, print_dialog_message_command, print_control_ok), 0);
    init_print_tables();
}

} // namespace

namespace {

TEST(RasterChunks, HoldAtMostEightLinesAndAtLeastOne) {
    struct row {
        int32_t line_length, lines;
        bool grey;
        int32_t expected;
    };
    const row rows[] = {
        {5000, 100, false, 1},                      // 32768 / 20000
        {5000, 100, true, 8},                       // 65536 / 5000 = 13, less its lowest bit: 12, at most 8
        {20000, 100, false, 1},                     // longer than a chunk: still one line
        {40000, 100, true, 1},  {100, 3, false, 3}, // no more than the lines there are
        {100, 100, false, 8},
    };
    for (const row& r : rows)
        EXPECT_EQ(print_lines_per_chunk(r.line_length, r.lines, r.grey), r.expected) << r.line_length;
}

} // namespace
