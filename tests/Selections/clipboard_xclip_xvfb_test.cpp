// The system clipboard under a real X server (Xvfb of the test's own) with the sdl presenter: xclip, as
// another program, puts a PNG that ImageMagick made, and the program takes it as its clipboard picture
// with ImageMagick's pixels; the program's own picture, put on the clipboard at deactivation, is taken
// back by xclip as a PNG that ImageMagick's compare finds equal to the pixels. Skipped, with the reason,
// without Xvfb, xclip or ImageMagick.
#include <gtest/gtest.h>


#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/app_globals.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_scrap.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "Selections/clipboard_layer.h"
#include "Selections/clipboard_sync.h"
#include "clipboard_test_support.h"
#include "support/beside_program.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/xvfb_server.h"

namespace {

using beside_program::read_file;
using beside_program::tool_present;

TEST(ClipboardXclipScenario, DISABLED_PicturesCrossWithXclip) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    const std::string root = sdl_run::prepare(120);
    ASSERT_TRUE(program_scenario::start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";

    // In: an ImageMagick picture of 9 x 6 pixels put on the clipboard by xclip, which stays to serve it.
    const std::string in_png = root + "/in.png", in_rgb = root + "/in.rgb";
    ASSERT_EQ(
        beside_program::run({"convert", "-size", "9x6", "gradient:#FF2000-#0030C0", "-fill", "#10E040",
                                "-draw", "rectangle 2,1 4,3", "-depth", "8", "PNG24:" + in_png},
                               ""),
        0);
    ASSERT_EQ(beside_program::run({"convert", in_png, "-depth", "8", in_rgb}, ""), 0);
    const std::string rgb = read_file(in_rgb);
    ASSERT_EQ(rgb.size(), 9u * 6u * 3u);
    std::vector<uint32_t> expected(9 * 6);
    for (size_t i = 0; i < expected.size(); ++i)
        expected[i] = uint32_t(uint8_t(rgb[i * 3])) << 16 | uint32_t(uint8_t(rgb[i * 3 + 1])) << 8 |
                      uint8_t(rgb[i * 3 + 2]);
    const int16_t count = scrap_change_count();
    ASSERT_EQ(
        beside_program::run({"xclip", "-selection", "clipboard", "-t", "image/png", "-i", in_png}, ""), 0);
    // The change notice moves the scrap's count; the next synchronisation (the Edit menu's, say) reads it.
    event_loop_state state{};
    ASSERT_TRUE(program_scenario::run_until(
        state, [&] { return scrap_change_count() != count; }, 2000))
        << "no notice of xclip's picture";
    sync_clipboard();
    ASSERT_NE(clipboard_layer, nullptr);
    EXPECT_EQ(clipboard_layer->bounds.bottom, 6);
    EXPECT_EQ(clipboard_layer->bounds.right, 9);
    EXPECT_EQ(clipboard_test::layer_pixels(), expected);

    // Out: the program's own picture leaves at deactivation, and xclip takes it back as a PNG.
    std::vector<uint32_t> pixels(5 * 8);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32_t((i * 37) & 0xFF) << 16 | uint32_t((i * 91) & 0xFF) << 8 | uint32_t(255 - i * 5);
    picture* own = clipboard_test::picture_of(pixels, 5, 8);
    ASSERT_NE(own, nullptr);
    clipboard_test::hold_as_copied(own);
    SendMessageA(g_shell.frame_window, WM_ACTIVATEAPP, 0, 0);

    const std::string targets = root + "/targets.txt", out_png = root + "/out.png";
    ASSERT_EQ(beside_program::run({"xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"}, targets),
              0);
    EXPECT_NE(read_file(targets).find("image/png"), std::string::npos) << read_file(targets);
    ASSERT_EQ(beside_program::run({"xclip", "-selection", "clipboard", "-t", "image/png", "-o"}, out_png),
              0);
    std::string raw;
    for (uint32_t p : pixels)
        raw += {char(p >> 16), char(p >> 8), char(p)};
    const std::string expected_rgb = root + "/expected.rgb", expected_png = root + "/expected.png";
    std::ofstream(expected_rgb, std::ios::binary) << raw;
    ASSERT_EQ(beside_program::run(
                  {"convert", "-size", "8x5", "-depth", "8", "rgb:" + expected_rgb, expected_png}, ""),
              0);
    // compare answers 0 when the pictures are equal, and writes the count of differing pixels.
    const std::string difference = root + "/difference.txt";
    EXPECT_EQ(beside_program::run(
                  {"sh", "-c", "compare -metric AE '" + expected_png + "' '" + out_png + "' null: 2>&1"},
                  difference),
              0)
        << read_file(difference);
    EXPECT_EQ(read_file(difference), "0");
}

// Texts cross through SDL's clipboard: UTF-8 there, the Western code page here.
TEST(ClipboardXclipScenario, DISABLED_TextsCrossWithXclip) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    const std::string root = sdl_run::prepare(120);
    ASSERT_TRUE(program_scenario::start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    const std::string in_text = root + "/in.txt";
    std::ofstream(in_text, std::ios::binary) << "caf\xC3\xA9 \xE2\x82\xAC";
    const int16_t count = scrap_change_count();
    ASSERT_EQ(beside_program::run({"xclip", "-selection", "clipboard", "-i", in_text}, ""), 0);
    event_loop_state state{};
    ASSERT_TRUE(program_scenario::run_until(
        state, [&] { return scrap_change_count() != count; }, 2000))
        << "no notice of xclip's text";
    EXPECT_EQ(clipboard_text_size(), 6);
    Handle text = get_clipboard_text();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(*text), "caf\xE9 \x80");
    free_handle(text);

    put_clipboard_text("na\xEFve \x99");
    const std::string out_text = root + "/out.txt";
    ASSERT_EQ(beside_program::run({"xclip", "-selection", "clipboard", "-o"}, out_text), 0);
    EXPECT_EQ(read_file(out_text), "na\xC3\xAFve \xE2\x84\xA2");
}

TEST(ClipboardXclip, TextsCrossWithXclip) {
    if (!tool_present("xclip"))
        GTEST_SKIP() << "xclip is not installed: no other program to exchange texts with";
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("ClipboardXclipScenario", "TextsCrossWithXclip");
}

TEST(ClipboardXclip, PicturesCrossWithXclip) {
    if (!tool_present("xclip"))
        GTEST_SKIP() << "xclip is not installed: no other program to exchange pictures with";
    if (!tool_present("convert") || !tool_present("compare"))
        GTEST_SKIP() << "ImageMagick is not installed: no pictures to compare";
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("ClipboardXclipScenario", "PicturesCrossWithXclip");
}

} // namespace
