// File > Open of a TIFF, a CMYK TIFF, a PICT, a GIF and a BMP file chosen with real X input on the program's
// bar under the sdl presenter, on an X server of the test's own (Xvfb): the path typed into the open dialog
// and Return open a document with the file's pixels (the CMYK file's through the standard separation
// tables, within 3 a channel), whose four colours the screen read back from the server shows; the screens
// are written as image-formats/tiff_open_xvfb.png, pict_open_xvfb.png, gif_open_xvfb.png, bmp_open_xvfb.png
// and tiff_cmyk_open_xvfb.png in the build folder for a person to look at. Skipped, with the reason, without
// Xvfb, an SDL window or ImageMagick (which writes the files: TIFF with LZW and differencing, PICT with
// packed direct pixels).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "FileFormats/separation_table_use.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "support/image_tools.h"
#include "support/menu_on_screen.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace {

constexpr uint32_t kQuarters[4] = {0xD02818, 0x28B048, 0x3048C8, 0xE0C828};
constexpr int kWidth = 180, kHeight = 140;

uint32_t quarter_colour(int x, int y) {
    return kQuarters[(y >= kHeight / 2 ? 2 : 0) + (x >= kWidth / 2 ? 1 : 0)];
}

struct opened_file {
    const char* name;
    std::vector<std::string> options; // ImageMagick's, for writing it
    const char* screen;
    int tolerance = 0; // per channel
    bool inks = false; // CMYK: its quarters show as the program's conversion makes the file's inks
};

// The colours of the quarters of a CMYK file as the reader makes them: ImageMagick's inks of each
// quarter's centre, taken through the conversion a read takes (the colour plug-in or the standard
// separation tables, both from the press profile).
bool colours_of_inks(const std::string& path, uint32_t out[4]) {
    const std::string raw = path + ".cmyk";
    if (!image_tools::run({"convert", path, "-depth", "8", "cmyk:" + raw})) return false;
    std::ifstream in(raw, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() != size_t(kWidth) * kHeight * 4) return false;
    uint32_t inks[4];
    for (int k = 0; k < 4; ++k) {
        const size_t x = size_t(k & 1 ? 3 : 1) * kWidth / 4, y = size_t(k & 2 ? 3 : 1) * kHeight / 4;
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + (y * kWidth + x) * 4;
        inks[k] = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
    const separations_for_reading separations;
    cmyk_file_pixels_to_rgb(inks, out, 4);
    return true;
}

bool near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift <= 16; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

TEST(OpenPictureXvfbScenario, DISABLED_FileOpenShowsThePicturesOfEachFormat) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    if (!image_tools::have_imagemagick()) GTEST_SKIP() << "ImageMagick (convert) is not installed";
    const std::string root = sdl_run::prepare(180);
    const std::string ppm = root + "/quarters.ppm";
    {
        std::ofstream out(ppm, std::ios::binary);
        out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t c = quarter_colour(x, y);
                out << char(c >> 16) << char(c >> 8) << char(c);
            }
    }
    const opened_file files[] = {
        {"Quarters.tif",
         {"-compress", "LZW", "-define", "tiff:predictor=2"},
         "image-formats/tiff_open_xvfb.png"},
        {"Quarters.pct", {}, "image-formats/pict_open_xvfb.png"},
        {"Quarters.gif", {}, "image-formats/gif_open_xvfb.png"},
        {"Quarters.bmp",
         {"-type", "TrueColor", "-define", "bmp:format=bmp3"},
         "image-formats/bmp_open_xvfb.png"},
        {"QuartersCmyk.tif",
         {"-colorspace", "CMYK", "-compress", "None"},
         "image-formats/tiff_cmyk_open_xvfb.png",
         3,
         true},
    };
    for (const opened_file& f : files) {
        std::vector<std::string> args = {"convert", ppm};
        args.insert(args.end(), f.options.begin(), f.options.end());
        args.push_back(root + "/" + f.name);
        ASSERT_TRUE(image_tools::run(args)) << f.name;
    }
    ASSERT_TRUE(program_scenario::start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";

    menu_on_screen::bar_layout bar;
    ASSERT_TRUE(menu_on_screen::take_bar_layout(root, &bar));
    event_loop_state state{};
    program_scenario::run_until(
        state, [] { return false; }, 20);
    win32_present();
    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/image-formats");

    for (const opened_file& f : files) {
        SCOPED_TRACE(f.name);
        const std::string path = root + "/" + f.name;
        uint32_t want[4] = {kQuarters[0], kQuarters[1], kQuarters[2], kQuarters[3]};
        if (f.inks) ASSERT_TRUE(colours_of_inks(path, want));
        auto wanted = [&](int x, int y) {
            return want[(y >= kHeight / 2 ? 2 : 0) + (x >= kWidth / 2 ? 1 : 0)];
        };
        const size_t documents = open_document_list().size();
        x_screen::screen shown;
        size_t found[4] = {};
        const sdl_run::opened_by_menu open = sdl_run::open_by_menu(
            state, bar, path,
            [&] {
                if (open_document_list().size() <= documents || !current_canvas) return false;
                win32_present();
                return true;
            },
            [&](x_input::connection&, auto pause) {
                // The server shows the document when it gets to it: the screen is read until the colours are.
                auto all_found = [&] {
                    return found[0] > 2000 && found[1] > 2000 && found[2] > 2000 && found[3] > 2000;
                };
                for (int i = 0; i < 300 && !all_found(); ++i) {
                    pause();
                    if (!shown.grab()) break;
                    for (size_t& n : found)
                        n = 0;
                    for (uint32_t p : shown.px)
                        for (int k = 0; k < 4; ++k)
                            found[k] += near(p, want[k], f.tolerance);
                }
            });
        ASSERT_TRUE(open.chosen) << open.why;
        ASSERT_TRUE(open.dialog) << "File > Open showed no open dialog";
        ASSERT_TRUE(open.opened) << "no document came from the file";
        EXPECT_TRUE(shown.write(f.screen));
        canvas* c = current_canvas;
        ASSERT_EQ(c->width, kWidth);
        ASSERT_EQ(c->height, kHeight);
        std::vector<uint32_t> row(kWidth);
        size_t wrong = 0;
        for (int y = 0; y < kHeight; ++y) {
            slot_database(c->image_plane)->pb_get(int16_t(y), 0, kWidth, row.data());
            for (int x = 0; x < kWidth; ++x)
                wrong += !near(row[size_t(x)], wanted(x, y), f.tolerance);
        }
        EXPECT_EQ(wrong, 0u) << "the document holds the file's pixels";
        for (int k = 0; k < 4; ++k)
            EXPECT_GT(found[k], 2000u) << "quarter " << k << " on the server's screen";
    }
}

TEST(OpenPictureXvfb, FileOpenShowsThePicturesOfEachFormat) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("OpenPictureXvfbScenario", "FileOpenShowsThePicturesOfEachFormat");
}

} // namespace
