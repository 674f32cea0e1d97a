// The system clipboard under a real X server (Xvfb of the test's own) with the sdl presenter: xclip, as
// another program, puts a PNG that ImageMagick made, and the program takes it as its clipboard picture
// with ImageMagick's pixels; the program's own picture, put on the clipboard at deactivation, is taken
// back by xclip as a PNG that ImageMagick's compare finds equal to the pixels; an RGBA PNG that xclip
// offers is pasted with Ctrl+V as a layer that keeps its transparency, the document showing through where
// the PNG is clear (the screen is written as selections/clipboard_alpha_paste_xvfb.png in the build
// folder). Skipped, with the reason, without Xvfb, xclip or ImageMagick.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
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
#include "Selections/clipboard_commands.h"
#include "support/beside_program.h"
#include "support/image_tools.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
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
    ASSERT_EQ(beside_program::run({"convert", "-size", "9x6", "gradient:#FF2000-#0030C0", "-fill", "#10E040",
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
    ASSERT_EQ(beside_program::run({"xclip", "-selection", "clipboard", "-t", "image/png", "-i", in_png}, ""),
              0);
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
    ASSERT_EQ(beside_program::run({"xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"}, targets), 0);
    EXPECT_NE(read_file(targets).find("image/png"), std::string::npos) << read_file(targets);
    ASSERT_EQ(beside_program::run({"xclip", "-selection", "clipboard", "-t", "image/png", "-o"}, out_png), 0);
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

// A browser's copy of a picture with transparency, as xclip offers it: Ctrl+V pastes it as a layer whose
// coverage is the PNG's alpha, over a document that shows through where the PNG is clear.
TEST(ClipboardXclipScenario, DISABLED_TransparentPicturePastesWithCtrlV) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    const std::string root = sdl_run::prepare(120);
    ASSERT_TRUE(program_scenario::start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    constexpr int kDocWidth = 240, kDocHeight = 160;
    constexpr uint32_t kBackdrop = 0x2050C0, kRed = 0xE01818;
    ASSERT_TRUE(create_new_document(kDocWidth, kDocHeight, 72.0, 0, 0, 0, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    std::vector<uint32_t> backdrop(kDocWidth, kBackdrop);
    for (int y = 0; y < kDocHeight; ++y)
        slot_database(c->image_plane)->pb_put(int16_t(y), 0, kDocWidth, backdrop.data());
    invalidate_all_document_windows();

    // 80 x 60: a clear frame 20 pixels wide around an opaque red centre, its top row half covered.
    constexpr int kWidth = 80, kHeight = 60;
    std::vector<uint32_t> argb(size_t(kWidth) * kHeight, 0x00000000);
    for (int y = 20; y < 40; ++y)
        for (int x = 20; x < 60; ++x)
            argb[size_t(y * kWidth + x)] = (y == 20 ? 0x80000000u : 0xFF000000u) | kRed;
    const std::string in_png = root + "/alpha.png";
    const std::vector<uint8_t> png = clipboard_test::rgba_png(argb, kWidth, kHeight);
    ASSERT_FALSE(png.empty());
    std::ofstream(in_png, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));

    event_loop_state state{};
    program_scenario::run_until(
        state, [] { return false; }, 20);
    win32_present();
    const int16_t count = scrap_change_count();
    ASSERT_EQ(beside_program::run({"xclip", "-selection", "clipboard", "-t", "image/png", "-i", in_png}, ""),
              0);
    ASSERT_TRUE(program_scenario::run_until(
        state, [&] { return scrap_change_count() != count; }, 2000))
        << "no notice of xclip's picture";

    std::atomic<bool> busy{true};
    bool keyed = false;
    x_screen::screen shown;
    std::thread input([&] {
        x_input::connection x;
        auto pause = [] { x_input::pause_ms(20); };
        if (x.ok()) {
            pause();
            keyed = x.key("v", x_input::control);
            for (int i = 0; i < 300 && keyed && !c->current_layer; ++i)
                pause();
            x_input::pause_ms(200);
            shown.grab_settled(pause);
        }
        busy = false;
    });
    sdl_run::run_while(state, busy, [] { win32_present(); });
    input.join();
    ASSERT_TRUE(keyed) << "no connection to the X server, or no key for Ctrl+V";
    mkdir((std::string(GESSARY_BUILD_DIR) + "/selections").c_str(), 0755);
    EXPECT_TRUE(shown.write("selections/clipboard_alpha_paste_xvfb.png"));

    picture* layer = c->current_layer;
    ASSERT_NE(layer, nullptr) << "Ctrl+V pasted no layer";
    ASSERT_EQ(layer->bounds.bottom - layer->bounds.top, kHeight);
    ASSERT_EQ(layer->bounds.right - layer->bounds.left, kWidth);
    EXPECT_TRUE(layer->transparency_on);
    std::vector<uint32_t> got(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        slot_database(layer->image_plane)
            ->pb_get(int16_t(layer->bounds.top - layer->origin_v + y),
                     int16_t(layer->bounds.left - layer->origin_h), kWidth, got.data() + size_t(y) * kWidth);
    EXPECT_EQ(got, clipboard_test::as_layer_pixels(argb)) << "the layer's coverage is the PNG's alpha";

    // On the screen the red centre shows, and around it, within the layer's clear frame, the backdrop,
    // not white: 10 pixels out from the red on every side.
    int left = shown.width, top = shown.height, right = -1, bottom = -1;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
            if ((shown.at(x, y) & 0xFFFFFF) == kRed) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "the opaque centre is not on the screen";
    EXPECT_EQ(right - left + 1, 40);
    EXPECT_EQ(bottom - top + 1, 19) << "the half-covered top row is not pure red";
    size_t backdrop_shown = 0, ring = 0;
    for (int x = left - 10; x <= right + 10; ++x)
        for (int y : {top - 11, bottom + 10}) {
            ++ring;
            backdrop_shown += (shown.at(x, y) & 0xFFFFFF) == kBackdrop;
        }
    for (int y = top - 11; y <= bottom + 10; ++y)
        for (int x : {left - 10, right + 10}) {
            ++ring;
            backdrop_shown += (shown.at(x, y) & 0xFFFFFF) == kBackdrop;
        }
    EXPECT_EQ(backdrop_shown, ring) << "the clear frame shows the document, not white";

    // Out again: copied, the pasted layer leaves at deactivation as a PNG that keeps its alpha, as
    // ImageMagick reads what xclip takes.
    if (!image_tools::have_imagemagick()) return;
    ASSERT_EQ(c->current_layer, layer);
    ASSERT_TRUE(copy_selection());
    SendMessageA(g_shell.frame_window, WM_ACTIVATEAPP, 0, 0);
    const std::string out_png = root + "/out.png";
    ASSERT_EQ(beside_program::run({"xclip", "-selection", "clipboard", "-t", "image/png", "-o"}, out_png), 0);
    int w = 0, h = 0;
    const std::vector<uint32_t> back = image_tools::pixels_with_alpha(out_png, &w, &h);
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
    // Within rounding: the half-covered row's alpha and colour come from the composite.
    auto close = [](uint32_t a, uint32_t b, int shift) {
        return std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) <= 2;
    };
    size_t alpha_kept = 0;
    for (size_t i = 0; i < back.size(); ++i)
        alpha_kept += close(back[i], argb[i], 24) &&
                      ((argb[i] >> 24) == 0 ||
                       (close(back[i], kRed, 16) && close(back[i], kRed, 8) && close(back[i], kRed, 0)));
    EXPECT_EQ(alpha_kept, back.size()) << "the PNG other programs get keeps the layer's transparency";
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

TEST(ClipboardXclip, TransparentPicturePastesWithCtrlV) {
    if (!tool_present("xclip")) GTEST_SKIP() << "xclip is not installed: no other program to offer a picture";
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("ClipboardXclipScenario", "TransparentPicturePastesWithCtrlV");
}

} // namespace
