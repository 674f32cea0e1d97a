// Printing a document as a user does, through the real print dialog answered by injected input, to the
// "PDF File" and "PostScript File" printers (and a private print scheduler when one can be started):
// raster pages as the resampled composite, PostScript colour, grey and separation plates rendered by
// Ghostscript against the composite, a shape layer as a path against its rendering, and the messages of
// a mode without a PostScript printer and of a picture too large for the page.
#include <gtest/gtest.h>

#include <cups/cups.h>
#include <cups/raster.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "ColorManagement/print_output.h"
#include "ColorManagement/separation_tables.h"
#include "EditOps/print_job.h"
#include "FileFormats/separation_table_use.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Pictures/vector_layers.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_printing.h"
#include "Platform/DAR32_14/dar_start.h"
#include "support/dialog_answers.h"
#include "support/dialog_fixture.h"
#include "support/engine_test_setup.h"
#include "support/image_tools.h"
#include "hex_rows.h"
#include "support/plain_colour_plugin.h"
#include "support/polygon_shape.h"
#include "support/print_resources.h"
#include "support/undo_lists.h"
#include "support/window_png.h"

namespace fs = std::filesystem;

namespace {

// At 72 dpi one pixel is one point, so the 60 x 40 picture sits at the centre of a 612 x 792
// Letter page with its corner at (276, 376). Its 2400 pixels also fit the int16_t count that one
// test passes to separation_plate_pixels.
constexpr int16_t kWidth = 60, kHeight = 40;

// A picture with smooth ramps and a few hard blocks: red across, green down, a blue block.
uint32_t page_colour_at(int x, int y) {
    // Dividing by the last index makes both ramps reach 0 and 255 exactly: x = 59 gives 255, and x
    // = 30 gives 7650 / 59 = 129.
    const uint32_t r = uint32_t(x * 255 / (kWidth - 1)), g = uint32_t(y * 255 / (kHeight - 1));
    // Blue stays at 40 or 200, so no pixel of the picture is white. The tests rely on this to tell
    // the picture from the paper around it.
    const uint32_t b = (x >= 20 && x < 40 && y >= 10 && y < 30) ? 200u : 40u;
    return r << 16 | g << 8 | b;
}

// What is put here outlives the test, unlike the fixture's own folder, which TearDown removes.
// Copies therefore overwrite what an earlier run left.
std::string output_folder() {
    const std::string folder = std::string(GESSARY_BUILD_DIR) + "/color-management";
    fs::create_directories(folder);
    return folder;
}

bool have_ghostscript() {
    return !image_tools::find_program("gs").empty();
}

// Ghostscript's pictures of every page of the file at 72 dpi, one PNG a page (stem-<page>.png, or stem.png
// for a single page).
std::vector<std::string> render(const std::string& file, const std::string& stem, bool grey) {
    // Ghostscript replaces %d with the page number, counted from 1, which is where the loop below
    // starts looking.
    const std::string pattern = stem + "-%d.png";
    std::string err;
    // At 72 dpi a Letter page becomes 612 x 792 dots, and InterpolateControl=0 keeps Ghostscript
    // from smoothing enlarged images, so dots can be compared with document pixels.
    if (!image_tools::run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE",
                           grey ? "-sDEVICE=pnggray" : "-sDEVICE=png16m", "-r72", "-dInterpolateControl=0",
                           "-sOutputFile=" + pattern, file},
                          nullptr, &err)) {
        // ASSERT macros need a void function, so the failure is recorded here and an empty list
        // returned. The callers' check of the page count then ends the test.
        ADD_FAILURE() << "Ghostscript refused " << file << ": " << err;
        return {};
    }
    std::vector<std::string> pages;
    for (int i = 1; fs::exists(stem + "-" + std::to_string(i) + ".png"); ++i)
        pages.push_back(stem + "-" + std::to_string(i) + ".png");
    // A document of one page: its picture takes the document's own name.
    if (pages.size() == 1) {
        fs::rename(pages[0], stem + ".png");
        pages[0] = stem + ".png";
    }
    return pages;
}

// Binary mode keeps the bytes as printed, including the CR LF pairs that one test looks for. A
// file that cannot be opened gives an empty string, so it shows up as a failed search.
std::string read_printed_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Differences are counted per colour channel, 0 to 255: the average over the picture and the
// largest single one.
struct difference {
    double mean = 0;
    int most = 0;
};

// Each test prints current_canvas, a 60 x 40 document at 72 dpi, into a temporary folder. The
// usual order is answer_print, which queues the answer, then print_job(true), which opens the
// dialog, then a look at the file named by printed(). A test may replace doc or set shape;
// TearDown disposes of whatever they hold then.
class PrintJob : public DialogFixture {
  protected:
    void SetUp() override {
        DialogFixture::SetUp();
        // The fixture points the global at its own document, so the earlier one is remembered for
        // TearDown to put back.
        kept_canvas = current_canvas;
        open_program_resources();
        // The tile library is started once for the whole process. The flag is set after the start,
        // so a start that failed is tried again by the next test.
        static bool library = false;
        if (!library) {
            ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("print_job"));
            library = true;
        }
        ASSERT_TRUE(alloc_composite_buffers());
        set_print_dialog_setups(print_dialog_setup, page_setup_dialog_setup);
        init_print_tables();
        // Every test starts on the "PDF File" printer, whatever an earlier job chose.
        Handle record = kept_print_record();
        ASSERT_NE(record, nullptr);
        set_print_defaults(record);
        // The process id keeps test programs running at the same time out of each other's folders.
        folder = (fs::temp_directory_path() / ("print_job_" + std::to_string(getpid()))).string();
        fs::create_directories(folder);
        set_print_file_folder(folder);
        // The height comes before the width here.
        doc = new_canvas(kHeight, kWidth, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(doc, nullptr);
        // With 72 pixels an inch and 72 points an inch, an unscaled page shows one dot for each
        // pixel, which compare() depends on.
        doc->canvas_resolution = 72;
        std::vector<uint32_t> row(kWidth);
        for (int16_t y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                row[size_t(x)] = page_colour_at(x, y);
            slot_database(doc->image_plane)->pb_put(y, 0, kWidth, row.data());
        }
        current_canvas = doc;
    }
    void TearDown() override {
        // An answer that a failed test never used must not be given to a dialog of the next test.
        dialog_answers::clear();
        // The shape belongs to the fixture although the document lists it. It is unlinked and
        // freed before the document is disposed of, so that the document no longer refers to it.
        if (shape) {
            list_remove(as_node(static_cast<layer_header*>(shape)));
            free_shape_layer(shape);
        }
        dispose_test_canvas(doc);
        current_canvas = kept_canvas;
        // Some tests write to print_settings directly, so the settings are reset for whatever runs
        // next.
        init_print_tables();
        fs::remove_all(folder);
        DialogFixture::TearDown();
    }

    // The print dialog answered: the destination (row of the printer pop-up), the mode's radio button,
    // fit to page clicked off, and a page range; then Print.
    void answer_print(int16_t destination, int16_t mode, bool fit_off, int from = 0, int to = 0,
                      bool grey = false) {
        // The answer runs later, when print_job opens the dialog and this function has already
        // returned. The arguments are therefore captured by value.
        dialog_answers::when_titled("Print", [=](WindowPtr d) {
            using namespace dialog_input;
            // Row 1 is not picked but taken as the row the dialog opens on. That holds on the
            // fresh print record SetUp makes; a test that has printed elsewhere has to pick its
            // row.
            if (destination > 1)
                pick_popup_row(d, print_dialog_window_item(d, print_control_destination), destination);
            // Modes count from 1 and their radio buttons follow one another, so mode 1 is the
            // first button and mode 3 lies two items further on.
            click_item(d, print_dialog_window_item(d, kPrintModeRadio + mode - 1));
            // A click turns the box over rather than setting it. It must be on beforehand, which
            // is why tests that print repeatedly call init_print_tables first or pass false the
            // next time.
            if (fit_off) click_item(d, print_dialog_window_item(d, kFitToPageBox));
            if (grey) click_item(d, print_dialog_window_item(d, kPrintInGreyBox));
            // A first page of 0 means no range was asked for, and the dialog's own choice of pages
            // stays.
            if (from > 0) {
                click_item(d, print_dialog_window_item(d, print_control_page_range));
                for (auto [control, value] :
                     {std::pair{print_control_from, from}, std::pair{print_control_to, to}}) {
                    click_item(d, print_dialog_window_item(d, control));
                    // End puts the caret behind the old number and two backspaces remove up to two
                    // digits, so that the typed value replaces it instead of being added to it.
                    press_key(VK_END, 0x04);
                    press_key(VK_BACK, 8);
                    press_key(VK_BACK, 8);
                    type_text(std::to_string(value));
                }
            }
            // Clicking this button ends the dialog, so it has to come after all the other input.
            click_item(d, print_dialog_window_item(d, print_control_ok));
        });
    }

    // The composite of the document, 0x00RRGGBB.
    std::vector<uint32_t> composite() {
        // Pixels lie row by row, so pixel (x, y) is at y * 60 + x; compare() and the tests index
        // the result in the same way.
        std::vector<uint32_t> out(size_t(kWidth) * kHeight);
        // The cache is reset first so that the rows are made from the layers as they are now, for
        // instance after a test has added a shape.
        reset_composite_cache();
        for (int16_t y = 0; y < kHeight; ++y)
            composite_canvas_row(doc, y, 0, kWidth, out.data() + size_t(y) * kWidth, false);
        // The top byte is cleared so that a whole value can be compared with a page pixel.
        for (uint32_t& v : out)
            v &= 0x00FFFFFFu;
        return out;
    }

    // The page's pixels against the composite placed at the picture's place (1 dot a pixel at 72 dpi);
    // each channel through to_page.
    template <typename ToPage>
    difference compare(const std::string& png, const std::vector<uint32_t>& expected, ToPage to_page) {
        // to_page turns a composite pixel into what the page should show for it: same for colour,
        // a grey function for grey pages. Plates arrive already converted and also use same.
        int w = 0, h = 0;
        const std::vector<uint32_t> page = image_tools::pixels(png, &w, &h);
        EXPECT_EQ(w, 612);
        EXPECT_EQ(h, 792);
        difference d;
        if (page.empty() || w != 612 || h != 792) {
            // No channel can differ by more than 255, so 999 fails the callers' limits even though
            // this function cannot stop the test itself.
            d.most = 999;
            return d;
        }
        // This gives (276, 376), the place where document pixel (0, 0) lands when the picture is
        // centred without scaling.
        const int x0 = (612 - kWidth) / 2, y0 = (792 - kHeight) / 2;
        double sum = 0;
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t want = to_page(expected[size_t(y) * kWidth + x]);
                const uint32_t got = page[size_t(y + y0) * w + size_t(x + x0)];
                // Blue, green and red are taken in turn, so n ends at 60 x 40 x 3 = 7200.
                for (int shift = 0; shift <= 16; shift += 8) {
                    // The channels become int before the subtraction, because an unsigned
                    // difference below zero would wrap to a huge number.
                    const int diff = std::abs(int((want >> shift) & 0xFF) - int((got >> shift) & 0xFF));
                    sum += diff;
                    ++n;
                    d.most = std::max(d.most, diff);
                }
            }
        d.mean = sum / n;
        // Around the picture the page stays white.
        EXPECT_EQ(page[size_t(y0 - 2) * w + size_t(x0 + 5)], 0x00FFFFFFu);
        // This probe lies two dots left of the picture and the one before it two dots above. A
        // picture printed too large, or shifted up or left by two dots or more, would colour one
        // of them.
        EXPECT_EQ(page[size_t(y0 + 5) * w + size_t(x0 - 2)], 0x00FFFFFFu);
        return d;
    }

    // The test document has no name of its own, so its jobs are written as "Untitled". Loops
    // remove the file after each pass, so that finding it again proves that the next job wrote it.
    std::string printed(const char* extension) { return folder + "/Untitled" + extension; }

    std::string folder;
    canvas* doc = nullptr;
    canvas* kept_canvas = nullptr;
    // Null unless a test adds a shape to the document; TearDown then unlinks and frees it.
    shape_layer* shape = nullptr;
};

uint32_t same(uint32_t v) {
    return v;
}

// The weights add up to 256, so the shift by 8 keeps white at 255. Pure red gives 77 * 255 >> 8 =
// 76. Raster pages in grey are held to this formula.
uint32_t grey_of(uint32_t v) {
    const uint32_t r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
    const uint32_t k = (77 * r + 151 * g + 28 * b) >> 8;
    return k << 16 | k << 8 | k;
}

// PostScript's own weights, in hundredths. They differ slightly from grey_of: pure blue gives 2805
// / 100 = 28 here, but 7140 >> 8 = 27 there, so the two cannot be exchanged in an exact
// comparison.
uint32_t postscript_grey_of(uint32_t v) {
    const uint32_t r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
    const uint32_t k = (30 * r + 59 * g + 11 * b) / 100;
    return k << 16 | k << 8 | k;
}

TEST_F(PrintJob, RasterPagesToPdfAreTheCompositeInColourAndGrey) {
    if (!have_ghostscript())
        GTEST_SKIP() << "Ghostscript (gs) is not installed: the PDF pages cannot be rendered";
    for (bool grey : {false, true}) {
        SCOPED_TRACE(grey ? "grey" : "colour");
        // The reset turns fit to page on again. Without it the click in the second pass would
        // switch the box back on, and the page would be scaled.
        init_print_tables();
        answer_print(1, kPrintRaster, true, 0, 0, grey);
        // A result of 0 is also what a cancelled dialog gives, so the tests check separately that
        // a file was written.
        ASSERT_EQ(print_job(true), 0);
        EXPECT_EQ(dialog_answers::unanswered(), 0u);
        const std::string pdf = printed(".pdf");
        ASSERT_TRUE(fs::exists(pdf));
        // Searching backwards from position 0 can match at the very start only, so this asks
        // whether the file begins with the PDF header.
        EXPECT_EQ(read_printed_file(pdf).rfind("%PDF-1.4", 0), 0u);
        const std::string keep = output_folder() + (grey ? "/page_mode1_grey" : "/page_mode1");
        fs::copy_file(pdf, keep + ".pdf", fs::copy_options::overwrite_existing);
        // The grey job is rendered in colour too, so that a page wrongly printed in colour is seen
        // and not turned grey by Ghostscript.
        const std::vector<std::string> pages = render(pdf, keep, false);
        ASSERT_EQ(pages.size(), 1u);
        // 72 dpi on a 72 dpi page: one dot a pixel, the composite exactly.
        const difference d = compare(pages[0], composite(), grey ? grey_of : same);
        EXPECT_EQ(d.most, 0) << "mean " << d.mean;
        fs::remove(pdf);
    }
}

TEST_F(PrintJob, RasterPagesFitToThePageAreTheResampledComposite) {
    if (!have_ghostscript())
        GTEST_SKIP() << "Ghostscript (gs) is not installed: the PDF pages cannot be rendered";
    // The enlarged picture is about 400 dots high, so bands of 100 rows cut through it several
    // times, and a fault where two bands meet would show in the comparison below.
    set_print_band_height(100); // the page comes in bands, as many printers ask for it
    answer_print(1, kPrintRaster, false);
    ASSERT_EQ(print_job(true), 0);
    set_print_band_height(0);
    const std::vector<std::string> pages = render(printed(".pdf"), folder + "/fit", false);
    ASSERT_EQ(pages.size(), 1u);
    int w = 0, h = 0;
    const std::vector<uint32_t> page = image_tools::pixels(pages[0], &w, &h);
    ASSERT_EQ(w, 612);
    // Fit to page: 8.5 inches less half a percent across, 10.15 dots a pixel: the picture is resampled at a
    // tenth of that and each pixel printed as 10 x 10 dots, in whole blocks of the page.
    int left = w, top = h, right = 0, bottom = 0;
    // This finds the smallest box around everything that is not white. The start values are turned
    // round so that the first coloured dot sets all four sides; right and bottom lie one past the
    // last dot.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (page[size_t(y) * w + x] != 0x00FFFFFFu) {
                left = std::min(left, x), right = std::max(right, x + 1);
                top = std::min(top, y), bottom = std::max(bottom, y + 1);
            }
    EXPECT_EQ(left % 10, 0);
    EXPECT_EQ(top % 10, 0);
    // 60 pixels of 10 dots make 600 across, and 40 make 400 down; the tolerance is one block.
    EXPECT_NEAR(right - left, 600, 10);
    EXPECT_NEAR(bottom - top, 400, 10);
    const std::vector<uint32_t> want = composite();
    double sum = 0;
    int n = 0;
    // Sampling starts two dots inside the box. Steps of 3 against blocks of 10 fall on changing
    // positions within the blocks, not just on their centres.
    for (int y = top + 2; y < bottom - 2; y += 3)
        for (int x = left + 2; x < right - 2; x += 3) {
            // A page dot is led back to its document pixel: with a box 600 wide, the dot 305 from
            // the left gives 305 * 60 / 600 = 30.
            const int sx = (x - left) * kWidth / (right - left), sy = (y - top) * kHeight / (bottom - top);
            const uint32_t a = want[size_t(sy) * kWidth + sx], b = page[size_t(y) * w + size_t(x)];
            for (int shift = 0; shift <= 16; shift += 8)
                sum += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)), ++n;
        }
    // Equal sizes copy the rows through: the blocks are the composite's pixels.
    EXPECT_LT(sum / n, 1.0);
}

TEST_F(PrintJob, PostScriptColourAndGreyRenderAsTheComposite) {
    if (!have_ghostscript())
        GTEST_SKIP() << "Ghostscript (gs) is not installed: the PostScript cannot be rendered";
    // The two modes share the file name "Untitled.ps", so the file is removed at the end of each
    // pass.
    for (int16_t mode : {kPrintPostScriptColour, kPrintPostScriptGrey}) {
        SCOPED_TRACE(mode);
        init_print_tables();
        answer_print(2, mode, true);
        ASSERT_EQ(print_job(true), 0);
        const std::string ps = printed(".ps");
        ASSERT_TRUE(fs::exists(ps));
        const std::string text = read_printed_file(ps);
        EXPECT_EQ(text.rfind("%!PS-Adobe-3.0", 0), 0u);
        const std::string keep =
            output_folder() + (mode == kPrintPostScriptColour ? "/page_mode2" : "/page_mode4");
        fs::copy_file(ps, keep + ".ps", fs::copy_options::overwrite_existing);
        // Both pages are rendered in colour. The grey one should then have three equal channels,
        // as postscript_grey_of returns them.
        const std::vector<std::string> pages = render(ps, keep, false);
        ASSERT_EQ(pages.size(), 1u);
        // Image samples at one dot a pixel: Ghostscript keeps them but for its rounding of the page.
        const difference d =
            compare(pages[0], composite(), mode == kPrintPostScriptColour ? same : postscript_grey_of);
        EXPECT_LE(d.most, 2) << "mean " << d.mean;
        fs::remove(ps);
    }
}

TEST_F(PrintJob, SeparationPagesTwoToThreeAreTheMagentaAndYellowPlates) {
    if (!have_ghostscript())
        GTEST_SKIP() << "Ghostscript (gs) is not installed: the plates cannot be rendered";
    // The separation tables come from the shipped resources, which are made available as long as
    // this object lives.
    print_resources::scope tables(print_resources::shipped_path());
    // In a separation job the plates are the pages: cyan is page 1, so the range 2 to 3 asks for
    // magenta and yellow.
    answer_print(2, kPrintSeparations, true, 2, 3);
    ASSERT_EQ(print_job(true), 0);
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    const std::string ps = printed(".ps");
    ASSERT_TRUE(fs::exists(ps));
    // This has to be checked before the test loads the same tables for its own use further down.
    EXPECT_FALSE(separation_tables_loaded()) << "the job let go of the tables it loaded";
    const std::string keep = output_folder() + "/page_mode3";
    fs::copy_file(ps, keep + ".ps", fs::copy_options::overwrite_existing);
    const std::vector<std::string> pages = render(ps, keep, true);
    ASSERT_EQ(pages.size(), 2u) << "only the magenta and yellow plates";
    const std::vector<uint32_t> rgb = composite();
    // The name is a Pascal string, with the length 8 in its first byte. The escape ends before the
    // S because S is not a hexadecimal digit.
    ASSERT_TRUE(load_separation_tables(reinterpret_cast<const unsigned char*>("\x08Standard")));
    // Plates count from 0 for cyan, so 1 and 2 are magenta and yellow. The rendered list starts at
    // magenta, hence the index plate - 1.
    for (int16_t plate : {int16_t(1), int16_t(2)}) {
        std::vector<uint8_t> ink(rgb.size());
        separation_plate_pixels(rgb.data(), ink.data(), int32_t(rgb.size()), plate);
        // On the plate the ink is dark: the page shows 255 less the ink.
        std::vector<uint32_t> expected(rgb.size());
        // Full ink, 255, becomes black and no ink becomes white. The value is repeated in all
        // three channels to match the rendered grey page as compare() reads it.
        for (size_t i = 0; i < ink.size(); ++i) {
            const uint32_t g = 255u - ink[i];
            expected[i] = g << 16 | g << 8 | g;
        }
        const difference d = compare(pages[size_t(plate - 1)], expected, same);
        EXPECT_LE(d.most, 2) << "plate " << plate << " mean " << d.mean;
    }
    // This pairs with the load above, so that no tables are left over for later tests.
    free_color_tables();
    // The plate's marks, bar and caption are on the page beside the picture.
    const std::string text = read_printed_file(ps);
    // setscreen is the PostScript operator that sets the halftone screen, and the caption is found
    // by the opening of its string with the document's name.
    EXPECT_NE(text.find("setscreen"), std::string::npos);
    EXPECT_NE(text.find("(Untitled"), std::string::npos);
}

TEST_F(PrintJob, AShapeLayerPrintsAsAPathThatMatchesItsRendering) {
    if (!have_ghostscript())
        GTEST_SKIP() << "Ghostscript (gs) is not installed: the pages cannot be rendered";
    // The rectangle runs from (10, 8) to (50, 32), well inside the document, so its whole outline
    // can be compared on the page.
    shape = make_polygon_shape({{10, 8}, {50, 8}, {50, 32}, {10, 32}}, 0x00D02030u, 0x00000000u);
    ASSERT_NE(shape, nullptr);
    // The shape goes in behind the last child of the document. The fixture still owns it.
    list_insert_after(doc->children.prev, as_node(static_cast<layer_header*>(shape)));
    // The raster page renders the shape into its pixels; the PostScript page draws it as a path.
    answer_print(1, kPrintRaster, true);
    ASSERT_EQ(print_job(true), 0);
    const std::vector<std::string> raster = render(printed(".pdf"), folder + "/shape_raster", false);
    // The settings are not reset between the two jobs, so a further click would turn fit to page
    // on.
    answer_print(2, kPrintPostScriptColour, false); // fit to page stays off from the job before
    ASSERT_EQ(print_job(true), 0);
    const std::string text = read_printed_file(printed(".ps"));
    // These three strings show that the shape was written as drawing commands, with a moveto and a
    // fill, and not merely mixed into the image's pixels.
    EXPECT_NE(text.find("%% begin shape layer"), std::string::npos);
    EXPECT_NE(text.find(" m\r\n"), std::string::npos);
    EXPECT_NE(text.find("rgb fill"), std::string::npos);
    fs::copy_file(printed(".ps"), output_folder() + "/page_shape.ps", fs::copy_options::overwrite_existing);
    const std::vector<std::string> vector = render(printed(".ps"), output_folder() + "/page_shape", false);
    ASSERT_EQ(raster.size(), 1u);
    ASSERT_EQ(vector.size(), 1u);
    int w = 0, h = 0, w2 = 0, h2 = 0;
    const std::vector<uint32_t> a = image_tools::pixels(raster[0], &w, &h),
                                b = image_tools::pixels(vector[0], &w2, &h2);
    // The loop below walks both pages with one index, so their sizes must agree first.
    ASSERT_EQ(a.size(), b.size());
    // The two agree but on the shape's edge pixels, where coverage is anti-aliased one way and filled the
    // other.
    int differing = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) {
            int most = 0;
            for (int shift = 0; shift <= 16; shift += 8)
                most = std::max(most, std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
            // Differences of up to 3 count as rounding. The limit of 260 then allows about two
            // differing pixels for each of the 128 along the outline.
            if (most > 3) ++differing;
        }
    // The outline is (40 + 24) x 2 = 128 pixels long.
    EXPECT_LT(differing, 260);
    const int x0 = (612 - kWidth) / 2, y0 = (792 - kHeight) / 2;
    // This is document pixel (30, 20), inside the rectangle. The document itself holds (129, 130,
    // 200) there, so finding the fill colour proves that the path was painted over the image.
    EXPECT_EQ(b[size_t(y0 + 20) * w2 + size_t(x0 + 30)], 0x00D02030u)
        << "the path is filled with the shape's colour";
}

TEST_F(PrintJob, PostScriptModesOnARasterPrinterAndPicturesTooLargeAreRefused) {
    layer_alert_record last;
    // The number of alerts runs on through the whole program, so the test compares with the count
    // at its start.
    const int before = layer_alerts_shown(nullptr);
    // A mode kept from an earlier job, printed without the dialog on the "PDF File" printer.
    print_settings.print_mode = kPrintPostScriptColour;
    EXPECT_EQ(print_job(false), kPrintNotPostScriptMessage);
    EXPECT_EQ(layer_alerts_shown(&last), before + 1);
    EXPECT_FALSE(fs::exists(printed(".pdf")));
    // Without fit to page, 720 pixels at 72 dpi are 10 inches: wider than Letter.
    dispose_test_canvas(doc);
    // The new document takes the place of the fixture's own in doc, so that TearDown disposes of
    // this one.
    doc = new_canvas(720, 720, nullptr, 0x00FFFFFF, false);
    ASSERT_NE(doc, nullptr);
    doc->canvas_resolution = 72;
    current_canvas = doc;
    // This takes back the PostScript mode set above; otherwise the job would be refused for the
    // printer before its size mattered. Fit to page is cleared afterwards because the reset turns
    // it on.
    init_print_tables();
    print_settings.fit_to_page = 0;
    EXPECT_EQ(print_job(false), 1);
    EXPECT_EQ(layer_alerts_shown(&last), before + 2);
    EXPECT_NE(std::string(last.text).find("does not fit"), std::string::npos) << last.text;
    EXPECT_FALSE(fs::exists(printed(".pdf"))) << "nothing is printed";
}

// The steps of a job are made by hand here, so that a single allocation inside print_page can be
// refused. What was opened is closed in reverse order: page, document, printing.
TEST_F(PrintJob, ARefusedRowBufferCancelsThePage) {
    layer_alert_record last;
    const int before = layer_alerts_shown(nullptr);
    open_printing();
    print_settings.port = open_print_document(kept_print_record(), nullptr, nullptr);
    ASSERT_NE(print_settings.port, nullptr);
    open_print_page();
    // A countdown of 1 refuses the very next allocation, so nothing that allocates may come
    // between this line and print_page. Zero switches the refusals off again before the job is
    // closed down.
    set_memory_fail_countdown(1); // the page's row buffer
    EXPECT_FALSE(print_page(-1, true, 90));
    set_memory_fail_countdown(0);
    EXPECT_EQ(print_settings.cancel, 1) << "the job ends with the page";
    close_print_page();
    // The error is set before the document is closed, so that closing abandons the job; the last
    // check expects no file in the folder.
    set_print_error(print_aborted);
    close_print_document(print_settings.port);
    // The settings are global and must not keep pointing to a document that is closed.
    print_settings.port = nullptr;
    close_printing();
    EXPECT_EQ(layer_alerts_shown(&last), before + 1);
    EXPECT_NE(std::string(last.text).find("not enough memory"), std::string::npos) << last.text;
    EXPECT_FALSE(fs::exists(printed(".pdf")));
}

TEST_F(PrintJob, TheDialogShowsThePrintOptions) {
    // The dialog opens on the kept mode, and which boxes it shows depends on that mode.
    print_settings.print_mode = kPrintRaster;
    dialog_answers::when_titled("Print", [](WindowPtr d) {
        {
            // The inner block ends with the drawing, so the earlier port is current again before
            // the window is written out.
            saved_port keep;
            set_port(d);
            draw_dialog(d);
        }
        EXPECT_FALSE(window_png::write_window(d, "color-management", "print_dialog.png").empty());
        // Mode 1 offers grey and one page; the hidden box stays hidden.
        Rect box{};
        get_dialog_item(d, print_dialog_window_item(d, kPrintInGreyBox), nullptr, nullptr, &box);
        // A dialog item is hidden by moving it far to the right, so its left edge tells whether it
        // is shown: below hidden_item_left it is visible.
        EXPECT_LT(box.left, hidden_item_left);
        get_dialog_item(d, print_dialog_window_item(d, kUnusedPrintBox), nullptr, nullptr, &box);
        EXPECT_GE(box.left, hidden_item_left);
        // Escape cancels the dialog, which print_job reports as 0, just as it does a finished job.
        dialog_input::press_escape();
    });
    EXPECT_EQ(print_job(true), 0) << "a cancelled dialog prints nothing and reports nothing";
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    EXPECT_FALSE(fs::exists(printed(".pdf")));
}

// One road for printing: the colours of every mode take the colour plug-in the job chose from what it
// offers, exactly while the job lasts, and the tables (or the plain RGB) otherwise. The image rows in the
// PostScript are those of the road, byte for byte.
TEST_F(PrintJob, PrintedColoursTakeTheJobsColourPlugInOrTheTables) {
    using plain_colour_plugin::offers;
    // Each road names how the expected image bytes are made: three a pixel for the two RGB roads,
    // four for inks and one for a plate.
    enum class road { rgb, plugin_inks, plugin_rgb, tables_plate, plugin_plate };
    // In the cases below, the first flag of offered stands for Hexachrome, the second for
    // composite inks, the third for RGB output and the fifth for separations. Inks win when RGB is
    // offered as well, and with Hexachrome the inks go unused. conversions lists the selectors the
    // plug-in must have been asked for, none when the job does without it.
    struct print_case {
        const char* what;
        bool plugin;
        offers offered;
        int16_t mode;
        road expected;
        std::vector<std::string> conversions;
    } cases[] = {
        {"colour, no plug-in", false, {}, kPrintPostScriptColour, road::rgb, {}},
        {"colour, the plug-in's inks",
         true,
         {0, 1, 1, 0, 0},
         kPrintPostScriptColour,
         road::plugin_inks,
         {kSelectorRgbToCmykPixels}},
        {"colour, the plug-in's RGB output",
         true,
         {0, 0, 1, 0, 0},
         kPrintPostScriptColour,
         road::plugin_rgb,
         {kSelectorRgbToRgbPixels}},
        {"colour, a plug-in that offers Hexachrome",
         true,
         {1, 1, 0, 0, 0},
         kPrintPostScriptColour,
         road::rgb,
         {}},
        {"colour, nothing offered", true, {}, kPrintPostScriptColour, road::rgb, {}},
        {"cyan plate, no plug-in", false, {}, kPrintSeparations, road::tables_plate, {}},
        {"cyan plate, the plug-in",
         true,
         {0, 0, 0, 0, 1},
         kPrintSeparations,
         road::plugin_plate,
         {kSelectorSeparationsPrinter}},
        {"cyan plate, the plug-in offers only composite inks",
         true,
         {0, 1, 1, 0, 0},
         kPrintSeparations,
         road::tables_plate,
         {}},
    };
    print_resources::scope tables(print_resources::shipped_path());
    const std::vector<uint32_t> rgb = composite();
    for (const print_case& k : cases) {
        SCOPED_TRACE(k.what);
        // The plug-in is there for one pass only: the pointer lets go of it at the end of the loop
        // body, so the next case starts without it.
        std::unique_ptr<plain_colour_plugin::scope> plugin;
        if (k.plugin) plugin = std::make_unique<plain_colour_plugin::scope>(k.offered);
        init_print_tables();
        if (k.mode == kPrintSeparations)
            answer_print(2, k.mode, true, 1, 1);
        else
            answer_print(2, k.mode, true);
        ASSERT_EQ(print_job(true), 0);
        // Both numbers must be back at zero, or a later job would inherit this job's plug-in.
        EXPECT_EQ(active_conversion_plugin + rgb_conversion_plugin, 0) << "the choice ends with the job";
        if (k.plugin) {
            EXPECT_EQ(plain_colour_plugin::conversions_asked(), k.conversions);
        }
        std::vector<uint8_t> bytes;
        size_t per_pixel = 3;
        for (uint32_t v : rgb) {
            switch (k.expected) {
            case road::rgb:
                bytes.insert(bytes.end(), {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
                break;
            case road::plugin_inks: {
                // Black first: the page's image turns each four round.
                const uint32_t c = plain_colour_plugin::inks_of(v);
                // inks_of packs cyan into the top byte and black into the lowest, so taking the
                // low byte first gives black at the front and cyan at the end.
                bytes.insert(bytes.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(c >> 24)});
                per_pixel = 4;
                break;
            }
            case road::plugin_rgb: {
                const uint32_t d = plain_colour_plugin::device_rgb_of(v);
                bytes.insert(bytes.end(), {uint8_t(d >> 16), uint8_t(d >> 8), uint8_t(d)});
                break;
            }
            case road::plugin_plate:
                // The cyan plate is the top byte, turned round because dark means ink. Colour
                // 0xD02030 has cyan 0x2F = 47 and so gives 208.
                bytes.push_back(uint8_t(255 - (plain_colour_plugin::inks_of(v) >> 24)));
                per_pixel = 1;
                break;
            // Nothing is added pixel by pixel here; the plate is made for the whole picture at
            // once after the loop.
            case road::tables_plate:
                per_pixel = 1;
                break;
            }
        }
        if (k.expected == road::tables_plate) {
            // The job freed the tables it used, so they are loaded again to work out the expected
            // plate and freed straight after.
            ASSERT_TRUE(load_separation_tables(kStandardSeparations));
            bytes.resize(rgb.size());
            separation_plate_pixels(rgb.data(), bytes.data(), int16_t(rgb.size()), 0);
            free_color_tables();
            for (uint8_t& b : bytes)
                b = uint8_t(255 - b);
        }
        const std::string text = read_printed_file(printed(".ps"));
        // ncomp is the number of components in the page's image: 4 for inks, 3 for RGB and 1 for a
        // plate.
        EXPECT_NE(text.find("/ncomp " + std::to_string(k.mode == kPrintSeparations ? 1 : per_pixel)),
                  std::string::npos);
        // The whole image is looked for as one piece of text, so a wrong byte, a lost row or a
        // different row length fails. A row holds 240, 180 or 60 bytes, depending on the
        // components.
        EXPECT_NE(text.find(hex_rows(bytes, size_t(kWidth) * per_pixel)), std::string::npos)
            << "the image rows are those of the road";
        fs::remove(printed(".ps"));
    }
}

// Raster pages through a plug-in that offers RGB output are its colours; a shape printed as a path is
// painted with the inks of a plug-in that offers them.
TEST_F(PrintJob, RasterPagesTakeThePlugInsRgbAndPathsItsInks) {
    {
        // The enclosing block ends the plug-in's life, so that the path test below really starts
        // without one.
        plain_colour_plugin::scope plugin({0, 0, 1, 0, 0});
        answer_print(1, kPrintRaster, true);
        ASSERT_EQ(print_job(true), 0);
        EXPECT_EQ(plain_colour_plugin::conversions_asked(),
                  std::vector<std::string>{kSelectorRgbToRgbPixels});
        // This is a condition and not a skip, because the checks of the plug-in calls and of the
        // path colours work on files alone and need no Ghostscript.
        if (have_ghostscript()) {
            const std::vector<std::string> pages = render(printed(".pdf"), folder + "/device_rgb", false);
            ASSERT_EQ(pages.size(), 1u);
            std::vector<uint32_t> want = composite();
            for (uint32_t& v : want)
                v = plain_colour_plugin::device_rgb_of(v);
            // The page around the picture is the paper's own: only the picture is compared.
            int w = 0, h = 0;
            const std::vector<uint32_t> page = image_tools::pixels(pages[0], &w, &h);
            ASSERT_EQ(w, 612);
            const int x0 = (612 - kWidth) / 2, y0 = (792 - kHeight) / 2;
            // No tolerance is given: at one dot a pixel each of the 2400 pixels has to be the
            // converted colour exactly.
            int wrong = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    if (page[size_t(y + y0) * w + size_t(x + x0)] != want[size_t(y) * kWidth + x]) ++wrong;
            EXPECT_EQ(wrong, 0) << "the raster page is the plug-in's RGB of the composite";
        }
        fs::remove(printed(".pdf"));
    }
    shape = make_polygon_shape({{10, 8}, {50, 8}, {50, 32}, {10, 32}}, 0x00D02030u, 0x00000000u);
    ASSERT_NE(shape, nullptr);
    list_insert_after(doc->children.prev, as_node(static_cast<layer_header*>(shape)));
    for (bool with_plugin : {false, true}) {
        SCOPED_TRACE(with_plugin ? "the plug-in's inks" : "no plug-in");
        std::unique_ptr<plain_colour_plugin::scope> plugin;
        // The flags left out are zero, so this plug-in offers composite inks and nothing else.
        if (with_plugin)
            plugin = std::make_unique<plain_colour_plugin::scope>(plain_colour_plugin::offers{0, 1});
        init_print_tables();
        answer_print(2, kPrintPostScriptColour, true);
        ASSERT_EQ(print_job(true), 0);
        // Without a plug-in the fill is the plain RGB over 255: 208, 32 and 48 give 0.815686,
        // 0.125490 and 0.188235. The first three inks are 255 less these channels, for instance
        // 255 - 208 = 47, which is 0.184314.
        const std::string text = read_printed_file(printed(".ps"));
        // Fill 0xD02030: inks 0x2F, 0xDF, 0xCF and the black 0x11, each over 255.
        EXPECT_NE(text.find(with_plugin ? "0.184314 0.874510 0.811765 0.066667 cmyk fill"
                                        : "0.815686 0.125490 0.188235 rgb fill"),
                  std::string::npos);
        fs::remove(printed(".ps"));
    }
}

} // namespace

namespace {

// A print scheduler of the test's own, listening on a socket in a folder of its own, with two queues that
// write files there: a PostScript printer and a PWG raster printer, each with a driver that passes its
// documents through to its file unchanged.
class private_scheduler {
  public:
    // The files are all written before the daemon starts, since it reads them on starting. The
    // CUPS library is then pointed at the new socket, so that the program under test finds these
    // queues and not those of the machine.
    explicit private_scheduler(const std::string& root) : root_(root) {
        for (const char* sub : {"spool", "tmp", "cache", "state", "log", "out", "ppd"})
            fs::create_directories(root_ + "/" + sub);
        // The scheduler listens on a socket file in its own folder and asks for no password, so
        // the test needs neither a free port nor an account.
        write(root_ + "/cupsd.conf",
              "Listen " + socket() +
                  "\nLogLevel warn\nDefaultAuthType None\nWebInterface No\n"
                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n"
                  "  </Limit>\n</Policy>\n");
        // CUPS turns down file: devices unless FileDevice is on, and both queues print to files.
        // The folders all lie under the test's root, which leaves the machine's own spool and logs
        // alone.
        write(root_ + "/cups-files.conf",
              "FileDevice Yes\nServerRoot " + root_ + "\nRequestRoot " + root_ + "/spool\nTempDir " + root_ +
                  "/tmp\nCacheDir " + root_ + "/cache\nStateDir " + root_ + "/state\nAccessLog " + root_ +
                  "/log/access_log\nErrorLog " + root_ + "/log/error_log\nPageLog " + root_ +
                  "/log/page_log\nServerBin " + root_ + "/bin\n");
        // The queues start idle and accepting, so a job can be taken without an administrator's
        // command. The addresses use output(), the same paths that wait_for watches.
        write(root_ + "/printers.conf",
              "<Printer gessary_ps>\nDeviceURI file://" + output("ps") +
                  "\nState Idle\nAccepting Yes\n</Printer>\n<Printer gessary_raster>\n"
                  "DeviceURI file://" +
                  output("raster") + "\nState Idle\nAccepting Yes\n</Printer>\n");
        // The scheduler finds a queue's driver by name, as ppd/<queue>.ppd under its root, so
        // these names must match those in printers.conf.
        write(root_ + "/ppd/gessary_ps.ppd", driver("PostScript", "application/postscript"));
        write(root_ + "/ppd/gessary_raster.ppd", driver("Raster", "image/pwg-raster"));
        // The scheduler's programs: its own starter, and a filter that passes each job through unchanged.
        fs::create_directories(root_ + "/bin/filter");
        fs::create_directories(root_ + "/bin/daemon");
        fs::create_symlink("/usr/lib/cups/daemon/cups-exec", root_ + "/bin/daemon/cups-exec");
        // CUPS gives a filter the document's file name as its sixth argument, or sends the
        // document to standard input when there is none; the script handles both.
        write(root_ + "/bin/filter/passthrough",
              "#!/bin/sh\nif [ -n \"$6\" ]; then exec cat \"$6\"; else exec cat; fi\n");
        // A file written through a stream is not executable, and the scheduler could not run the
        // filter without these permissions.
        fs::permissions(root_ + "/bin/filter/passthrough",
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
        // The two paths are kept in named strings because argv holds bare pointers into them,
        // which must stay valid until the spawn.
        const std::string conf = root_ + "/cupsd.conf", files = root_ + "/cups-files.conf";
        // With -f the daemon stays in the foreground, so the process started here is the scheduler
        // itself and the destructor can stop it by its id.
        std::vector<char*> argv = {const_cast<char*>("cupsd"),
                                   const_cast<char*>("-f"),
                                   const_cast<char*>("-c"),
                                   const_cast<char*>(conf.c_str()),
                                   const_cast<char*>("-s"),
                                   const_cast<char*>(files.c_str()),
                                   nullptr};
        // An id of 0 stands for "not started". It must never reach kill(), where 0 would mean the
        // test's whole process group.
        if (posix_spawn(&pid_, kDaemon, nullptr, nullptr, argv.data(), environ) != 0) pid_ = 0;
        // The socket appears once the scheduler is listening; the wait is at most 100 x 50 ms, or
        // 5 seconds.
        for (int i = 0; i < 100 && pid_ && !fs::exists(socket()); ++i)
            usleep(50000);
        if (fs::exists(socket())) cupsSetServer(socket().c_str());
    }
    ~private_scheduler() {
        // Null gives the library its usual server back, so later tests do not look for a socket
        // that is gone.
        cupsSetServer(nullptr);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            // Waiting collects the child and makes sure it has ended before the fixture removes
            // the folder it writes to.
            waitpid(pid_, &status, 0);
        }
    }
    static bool present() { return fs::exists(kDaemon); }
    bool running() const { return pid_ > 0 && fs::exists(socket()); }
    // The path is absolute, which is how the CUPS library tells a socket file from a host name.
    // Socket paths have room for only about a hundred bytes, so the root has to stay short.
    std::string socket() const { return root_ + "/cups.sock"; }
    std::string output(const std::string& queue) const { return root_ + "/out/" + queue + ".out"; }
    std::string error_log() const { return read_printed_file(root_ + "/log/error_log"); }
    // Waits until the queue's file is written and no job is left.
    bool wait_for(const std::string& queue) const {
        // The wait is about 10 seconds at most, not counting the requests themselves. A failed
        // request returns -1, which is not taken for an empty queue, and the size check rejects a
        // file that has been created but not yet filled.
        for (int i = 0; i < 200; ++i) {
            cups_job_t* jobs = nullptr;
            const int n =
                cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue == "ps" ? "gessary_ps" : "gessary_raster", 0,
                             CUPS_WHICHJOBS_ACTIVE);
            cupsFreeJobs(n, jobs);
            if (n == 0 && fs::exists(output(queue)) && fs::file_size(output(queue)) > 0) return true;
            usleep(50000);
        }
        return false;
    }

  private:
    static constexpr const char* kDaemon = "/usr/sbin/cupsd";
    // The stream is closed at the end of the statement, so the file is complete before anything
    // reads it.
    static void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    // A driver that takes documents of one format and hands them on as they are.
    static std::string driver(const std::string& kind, const std::string& format) {
        // The filter line gives the source and the result format as the same type, at cost 0,
        // through passthrough. The printable area is the full 612 x 792 Letter page, so the
        // picture is centred just as on the file printers.
        return "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: "
               "English\n"
               "*LanguageEncoding: ISOLatin1\n*PCFileName: \"GESSARY.PPD\"\n*Manufacturer: \"Gessary\"\n"
               "*Product: \"(" +
               kind + " File Printer)\"\n*ModelName: \"Gessary " + kind +
               " File Printer\"\n"
               "*NickName: \"Gessary " +
               kind +
               " File Printer\"\n*PSVersion: \"(3010.000) 0\"\n"
               "*LanguageLevel: \"3\"\n*ColorDevice: True\n*DefaultColorSpace: RGB\n*cupsFilter2: \"" +
               format + " " + format +
               " 0 passthrough\"\n*OpenUI *PageSize/Page Size: PickOne\n*DefaultPageSize: Letter\n"
               "*PageSize Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n*CloseUI: *PageSize\n"
               "*DefaultImageableArea: Letter\n*ImageableArea Letter: \"0 0 612 792\"\n"
               "*DefaultPaperDimension: Letter\n*PaperDimension Letter: \"612 792\"\n";
    }
    std::string root_;
    pid_t pid_ = 0;
};

TEST_F(PrintJob, ToAPrintSchedulerRasterPagesGoAsPwgRasterAndPostScriptAsOneDocument) {
    if (!private_scheduler::present())
        GTEST_SKIP() << "cupsd (cups-daemon) is not installed: no print scheduler to start";
    private_scheduler scheduler(folder + "/cups");
    ASSERT_TRUE(scheduler.running()) << scheduler.error_log();
    open_printing();
    const std::vector<std::string> names = print_destination_names();
    close_printing();
    // The two file printers come first and the queues after them. The pop-up counts from 1, so
    // names[2] is destination 3 and names[3] is destination 4.
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[2], "gessary_ps");
    EXPECT_EQ(names[3], "gessary_raster");

    // Mode 1 in colour and in grey: each job one PWG raster page of the composite (grey: its luminance in
    // all three channels) at the page's centre.
    const std::vector<uint32_t> want = composite();
    for (bool grey : {false, true}) {
        SCOPED_TRACE(grey ? "grey" : "colour");
        // The grey job writes to the same file, and wait_for would otherwise be content with the
        // page left by the colour job.
        fs::remove(scheduler.output("raster"));
        init_print_tables();
        answer_print(4, kPrintRaster, true, 0, 0, grey);
        ASSERT_EQ(print_job(true), 0);
        ASSERT_TRUE(scheduler.wait_for("raster")) << scheduler.error_log();
        const int fd = open(scheduler.output("raster").c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        cups_raster_t* raster = cupsRasterOpen(fd, CUPS_RASTER_READ);
        ASSERT_NE(raster, nullptr);
        cups_page_header2_t header;
        ASSERT_TRUE(cupsRasterReadHeader2(raster, &header));
        EXPECT_EQ(header.cupsWidth, 612u);
        EXPECT_EQ(header.cupsHeight, 792u);
        // The grey job is also sent with three bytes a pixel, so one reading loop serves both.
        EXPECT_EQ(header.cupsBitsPerPixel, 24u);
        EXPECT_EQ(header.HWResolution[0], 72u);
        std::vector<uint8_t> line(header.cupsBytesPerLine);
        const int x0 = (612 - kWidth) / 2, y0 = (792 - kHeight) / 2;
        int wrong = 0;
        for (unsigned y = 0; y < header.cupsHeight; ++y) {
            // A raster stream can only be read forwards, so the rows above and below the picture
            // are read as well and then passed over.
            ASSERT_EQ(cupsRasterReadPixels(raster, line.data(), header.cupsBytesPerLine),
                      header.cupsBytesPerLine);
            const int py = int(y) - y0;
            if (py < 0 || py >= kHeight) continue;
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t* p = line.data() + size_t(x + x0) * 3;
                const uint32_t got = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
                const uint32_t expected = want[size_t(py) * kWidth + x];
                if (got != (grey ? grey_of(expected) : expected)) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << "the raster page is the composite";
        // Reading another header fails at the end of the stream, which shows that no second page
        // follows.
        EXPECT_FALSE(cupsRasterReadHeader2(raster, &header)) << "one page";
        cupsRasterClose(raster);
        // Closing the raster stream leaves the descriptor open, so it is closed separately.
        close(fd);
    }

    if (!have_ghostscript())
        GTEST_SKIP() << "Ghostscript (gs) is not installed: the PostScript cannot be rendered";
    // The last raster job left fit to page off and no reset followed, so the box is not clicked
    // again.
    answer_print(3, kPrintPostScriptColour, false);
    ASSERT_EQ(print_job(true), 0);
    ASSERT_TRUE(scheduler.wait_for("ps")) << scheduler.error_log();
    EXPECT_EQ(read_printed_file(scheduler.output("ps")).rfind("%!PS-Adobe-3.0", 0), 0u);
    const std::vector<std::string> pages = render(scheduler.output("ps"), folder + "/queue", false);
    ASSERT_EQ(pages.size(), 1u);
    const difference d = compare(pages[0], want, same);
    EXPECT_LE(d.most, 2) << "mean " << d.mean;
}

} // namespace
