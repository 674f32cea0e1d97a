// Express Texture and Make Paper Texture driven with real X input under the sdl presenter, on an X server
// of the test's own (Xvfb). Express Texture over a gradient: the texture source picked in the pop-up and
// the contrast dragged to nothing change the preview to middle grey; Cancel leaves the pixels, the undo
// list and the settings; OK makes the picture what the engine makes of it with the settings kept, one
// undo gives the picture back, and Last Effect makes it again. Make Paper Texture: a name typed, the
// spacing dragged and a pattern picked change the preview; OK stores the paper in the library and makes
// it the current paper. Make Fractal Pattern: the power dragged and the output kind picked change the
// preview, the size chosen; Cancel makes no document, OK makes a new one of that size that tiles. The
// screens with the dialogs up are written as effects/dialog-express-texture.png,
// effects/dialog-paper-texture.png and effects/fractal_xvfb.png in the build folder for a person to look
// at. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "CommandRegistry/guid_commands.h"
#include "Controls/contents_manager.h"
#include "Effects/effect_runner.h"
#include "Effects/express_texture.h"
#include "Effects/fractal_texture_dialog.h"
#include "Effects/paper_texture.h"
#include "Libraries/paper_grain.h"
#include "Libraries/paper_library.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Pictures/picture.h"
#include "Scripts/undo_apply.h"
#include "support/document_state.h"
#include "support/effect_dialog_run.h"

namespace texture_dialogs_xvfb_test {

using effect_dialog_run::dialog_place;
using effect_dialog_run::effect_run;
using run_how = ::effect_run;

constexpr int16_t kExpressDialog = 22, kExpressPreview = 3, kContrastSlider = 6, kUsingPopup = 8;
constexpr int16_t kPaperDialog = 108, kNameField = 3, kSpacingSlider = 4, kPatternPopup = 7,
                  kPaperPreview = 8;
constexpr int16_t kFractalDialog = 64, kFractalPreview = 3, kPowerSlider = 4, kSize128 = 9, kOutputPopup = 15;
constexpr uint32_t kMiddleGrey = 0x808080u;

// A picture of gradients, so that the picture's own luminance is a texture with something to show.
void paint_gradient(effect_dialog_run::started_on_x& p) {
    for (int16_t y = 0; y < p.picture->height; ++y) {
        std::vector<uint32_t> row(size_t(p.picture->width));
        for (int x = 0; x < p.picture->width; ++x)
            row[size_t(x)] =
                uint32_t(x & 0xff) << 16 | uint32_t((y * 2) & 0xff) << 8 | uint32_t((x + y) & 0xff);
        slot_database(p.picture->image_plane)->pb_put(y, 0, p.picture->width, row.data());
    }
    p.paint(Rect{0, 0, 1, 1}, 0x00000000u);
}

// Opens Express Texture, picks the picture's own luminance and drags the contrast to nothing, the
// preview following each change; writes the screen when a name is given, then presses the button.
void express_at_no_contrast(effect_dialog_run::started_on_x& p, const char* path, int16_t button,
                            const char* png) {
    std::string why;
    effect_dialog_run::awaited_dialog dialog(kExpressDialog);
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            dialog_place d;
            if (!run.choose(p.bar, path) || !run.wait_dialog(dialog, &d)) return false;
            const x_screen::screen first = run.settle();
            if (!run.pick_popup_row(d, kUsingPopup, express_from_luminance) ||
                !run.wait_item_changed(d, kExpressPreview, first))
                return false;
            const x_screen::screen textured = run.settle();
            const RECT preview = d.on_screen(kExpressPreview);
            EXPECT_LT(textured.share(preview, [](uint32_t c) { return (c & 0xFFFFFF) == kMiddleGrey; }), 0.5)
                << "at full contrast the preview is not all middle grey";
            if (!run.drag_slider(d, kContrastSlider, 0.0) ||
                !run.wait_item_changed(d, kExpressPreview, textured))
                return false;
            const x_screen::screen flat = run.settle();
            EXPECT_GT(flat.share(preview, [](uint32_t c) { return (c & 0xFFFFFF) == kMiddleGrey; }), 0.9)
                << "without contrast the preview is middle grey";
            return (!png || run.write(png)) && run.press(d, button);
        },
        &why))
        << why;
}

TEST(TextureDialogsXvfbScenario, DISABLED_ExpressTextureCancelledThenApplied) {
    effect_dialog_run::started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(320, 240, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    paint_gradient(p);
    const size_t steps = p.undo_steps();
    const std::vector<uint32_t> pixels = document_state::pixels_of(p.picture);
    const express_texture_params kept = express_texture_kept;
    constexpr const char* kPath = "Effects > Surface Control > Express Texture";

    ASSERT_NO_FATAL_FAILURE(express_at_no_contrast(p, kPath, effect_dialog_run::kCancel, nullptr));
    p.run_until([] { return false; }, 50);
    EXPECT_EQ(p.undo_steps(), steps) << "Cancel leaves the undo list";
    EXPECT_TRUE(document_state::pixels_of(p.picture) == pixels) << "Cancel leaves every pixel";
    EXPECT_EQ(express_texture_kept.contrast, kept.contrast) << "Cancel leaves the settings";
    EXPECT_EQ(express_texture_kept.source, kept.source);

    ASSERT_NO_FATAL_FAILURE(
        express_at_no_contrast(p, kPath, effect_dialog_run::kOk, "effects/dialog-express-texture.png"));
    ASSERT_TRUE(p.run_until([&] { return p.undo_steps() == steps + 1; })) << "OK changes in one undo step";
    EXPECT_EQ(express_texture_kept.source, express_from_luminance);
    EXPECT_EQ(express_texture_kept.contrast, 0.0);
    const std::vector<uint32_t> expressed = document_state::pixels_of(p.picture);
    EXPECT_EQ(p.colour(120, 80), kMiddleGrey);

    ASSERT_TRUE(perform_undo(false));
    EXPECT_TRUE(document_state::pixels_of(p.picture) == pixels) << "one undo gives every pixel back";
    // The engine alone, with the settings the dialog kept, makes the same picture.
    const express_texture_params now = express_texture_kept;
    ASSERT_TRUE(run_effect(express_texture_effect, run_how::script, &now));
    EXPECT_TRUE(document_state::pixels_of(p.picture) == expressed) << "the dialog's result is the engine's";
    ASSERT_TRUE(perform_undo(false));

    // Last Effect shows the dialog again with the kept settings; OK makes the same picture.
    std::string why;
    effect_dialog_run::awaited_dialog again(kExpressDialog);
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            dialog_place d;
            return run.choose(p.bar, "Effects > Last Effect") && run.wait_dialog(again, &d) &&
                   run.press(d, effect_dialog_run::kOk);
        },
        &why))
        << why;
    ASSERT_TRUE(p.run_until([&] { return document_state::pixels_of(p.picture) == expressed; }))
        << "Last Effect makes the same picture";
}

TEST(TextureDialogsXvfb, ExpressTextureCancelledThenApplied) {
    effect_dialog_run::program_on_x("TextureDialogsXvfbScenario", "ExpressTextureCancelledThenApplied");
}

// The items sit one submenu deeper than a path on the screen reaches: the item's menu row's handler runs
// from the program's loop, as the row's click runs it.
const char* g_item_guid = nullptr;
void run_item_from_the_loop(const char* guid) {
    g_item_guid = guid;
    SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        menu_item_record record{1, 0, 0, 0};
        if (command_handler h = command_handler_of_guid(g_item_guid)) h(&record);
    });
}

// Opens Make Paper Texture, types the name, drags the spacing and picks the round dot, the preview
// following each change; writes the screen when a name is given, then presses the button.
void make_round_dots(effect_dialog_run::started_on_x& p, int16_t button, const char* png) {
    run_item_from_the_loop(kGuidPapersMakePaperTexture);
    std::string why;
    effect_dialog_run::awaited_dialog dialog(kPaperDialog);
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            dialog_place d;
            if (!run.wait_dialog(dialog, &d)) return false;
            if (!run.type_into(d, kNameField, "Screen")) return false;
            const x_screen::screen first = run.settle();
            if (!run.drag_slider(d, kSpacingSlider, 0.2) || !run.wait_item_changed(d, kPaperPreview, first))
                return false;
            const x_screen::screen wider = run.settle();
            if (!run.pick_popup_row(d, kPatternPopup, 6) || !run.wait_item_changed(d, kPaperPreview, wider))
                return false;
            const x_screen::screen round = run.settle();
            const RECT preview = d.on_screen(kPaperPreview);
            EXPECT_GT(round.share(preview, [](uint32_t c) { return (c & 0xFFFFFF) < 0x404040; }), 0.05)
                << "the screen has dark places";
            EXPECT_GT(round.share(preview, [](uint32_t c) { return (c & 0xFFFFFF) > 0xC0C0C0; }), 0.05)
                << "and light ones";
            return (!png || run.write(png)) && run.press(d, button);
        },
        &why))
        << why;
}

TEST(TextureDialogsXvfbScenario, DISABLED_PaperTextureMadeAndStored) {
    effect_dialog_run::started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(240, 160, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    const Handle before = current_paper_grain.buffer;
    const paper_screen_params kept = paper_screen_kept;

    ASSERT_NO_FATAL_FAILURE(make_round_dots(p, effect_dialog_run::kCancel, nullptr));
    p.run_until([] { return false; }, 50);
    EXPECT_EQ(current_paper_grain.buffer, before) << "Cancel makes no paper";
    EXPECT_EQ(paper_screen_kept.pattern, kept.pattern) << "Cancel leaves the parameters";
    EXPECT_EQ(paper_screen_kept.spacing, kept.spacing);

    ASSERT_NO_FATAL_FAILURE(make_round_dots(p, effect_dialog_run::kOk, "effects/dialog-paper-texture.png"));
    ASSERT_TRUE(p.run_until([&] {
        // The grain is made again from the new paper; its block may lie where the old one lay.
        return pstring_text(current_paper_grain.paper_name) == "Screen";
    })) << "the paper became current";
    EXPECT_EQ(paper_screen_kept.pattern, 6);
    const int side = int(std::lround(paper_screen_kept.spacing));
    EXPECT_EQ(current_paper_grain.width, side) << paper_screen_kept.spacing;
    EXPECT_GT(side, 5);
    // The library holds it under its name.
    int16_t volume = 0;
    int32_t folder = 0;
    Str255 file{};
    paper_library_location(&volume, &folder, file);
    const int16_t saved = get_current_resource_file();
    const int16_t ref = open_resource_file_at(volume, folder, file, fsRdPerm);
    ASSERT_GE(ref, 0);
    static const unsigned char kName[] = "\x06"
                                         "Screen";
    EXPECT_NE(get_current_file_named_resource(four_cc("FSPG"), kName), nullptr);
    // The program may hold the library open; only a file opened here is closed again.
    if (ref != ContentsManager::Instance()->paperLibrary.GetRefNum()) close_resource_file(ref);
    set_current_resource_file(saved);
}

TEST(TextureDialogsXvfb, PaperTextureMadeAndStored) {
    effect_dialog_run::program_on_x("TextureDialogsXvfbScenario", "PaperTextureMadeAndStored");
}

// Opens Make Fractal Pattern, chooses 128, drags the power and picks the slopes, the preview following
// each change; writes the screen when a name is given, then presses the button.
void make_fractal_slopes(effect_dialog_run::started_on_x& p, int16_t button, const char* png) {
    run_item_from_the_loop(kGuidPatternsMakeFractalPattern);
    std::string why;
    effect_dialog_run::awaited_dialog dialog(kFractalDialog);
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            dialog_place d;
            if (!run.wait_dialog(dialog, &d)) return false;
            if (!run.click_item(d, kSize128)) return false;
            const x_screen::screen first = run.settle();
            if (!run.drag_slider(d, kPowerSlider, 0.6) || !run.wait_item_changed(d, kFractalPreview, first))
                return false;
            const x_screen::screen rougher = run.settle();
            if (!run.pick_popup_row(d, kOutputPopup, 3) ||
                !run.wait_item_changed(d, kFractalPreview, rougher))
                return false;
            return (!png || run.write(png)) && run.press(d, button);
        },
        &why))
        << why;
}

TEST(TextureDialogsXvfbScenario, DISABLED_FractalPatternMadeAsANewDocument) {
    effect_dialog_run::started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(240, 160, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    const fractal_texture_settings kept = fractal_texture_kept;

    ASSERT_NO_FATAL_FAILURE(make_fractal_slopes(p, effect_dialog_run::kCancel, nullptr));
    p.run_until([] { return false; }, 50);
    EXPECT_EQ(current_canvas, p.picture) << "Cancel makes no document";
    EXPECT_EQ(fractal_texture_kept.power, kept.power) << "Cancel leaves the settings";
    EXPECT_EQ(fractal_texture_kept.output, kept.output);

    ASSERT_NO_FATAL_FAILURE(make_fractal_slopes(p, effect_dialog_run::kOk, "effects/fractal_xvfb.png"));
    ASSERT_TRUE(p.run_until([&] { return current_canvas != p.picture && current_canvas != nullptr; }))
        << "the new document became current";
    canvas* made = current_canvas;
    EXPECT_EQ(made->width, 128);
    EXPECT_EQ(made->height, 128);
    EXPECT_EQ(made->wrap_on, 1) << "painting across its edges continues on the other side";
    EXPECT_EQ(fractal_texture_kept.output, 3);
    EXPECT_GT(fractal_texture_kept.power, kept.power);
    // Slopes: the pixels are not all alike.
    std::vector<uint32_t> row(128);
    slot_database(made->image_plane)->pb_get(64, 0, 128, row.data());
    EXPECT_GT(std::count_if(row.begin(), row.end(), [&](uint32_t c) { return c != row[0]; }), 32);
}

TEST(TextureDialogsXvfb, FractalPatternMadeAsANewDocument) {
    effect_dialog_run::program_on_x("TextureDialogsXvfbScenario", "FractalPatternMadeAsANewDocument");
}

} // namespace texture_dialogs_xvfb_test
