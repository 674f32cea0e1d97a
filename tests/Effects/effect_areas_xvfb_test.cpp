// Three areas of effects driven from the menus with real X input under the sdl presenter, on an X server of
// the test's own (Xvfb), each run checked against its engine called by hand on the same pixels:
// - tonal: Effects > Tonal Control > Equalize over a low-contrast ramp, its gamma slider dragged while the
//   document window previews the curve, OK by Return; then Edit > Fade of that change, its amount dragged,
//   OK; one undo gives the ramp back;
// - focus: Effects > Focus > Soften (Return), Sharpen and Effects > Esoterica > Highpass (OK) over a band and
//   a square, each amount dragged: soften lowers the edges' contrast, sharpen raises it, highpass takes flat
//   areas to middle grey; Ctrl+Z gives each picture back;
// - texture: File > Libraries > Papers > Make Paper Texture, a name typed and the spacing dragged, makes the
//   current paper; Effects > Surface Control > Express Texture from that paper grain, its contrast dragged,
//   prints it on a grey picture; one undo gives the grey back.
// The screens are written as effects/tonal_xvfb.png, effects/focus_xvfb.png and effects/texture_xvfb.png
// in the build folder for a person to look at. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "Effects/effect_runner.h"
#include "Effects/express_texture.h"
#include "Effects/image_processor.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Libraries/paper_grain.h"
#include "PixelPasses/equalize.h"
#include "PixelPasses/fade.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Scripts/undo_apply.h"
#include "support/document_state.h"
#include "support/effect_dialog_run.h"
#include "support/frame_menu_items.h"

namespace effect_areas_xvfb_test {

using effect_dialog_run::dialog_place;
using effect_dialog_run::effect_run;
using effect_dialog_run::started_on_x;
using run_how = ::effect_run;

constexpr int16_t kEqualizeDialog = 67, kGammaSlider = 4;
constexpr int16_t kFadeDialog = 26, kFadePreview = 3, kFadeSlider = 4;
constexpr int16_t kProcessorPreview = 3, kAmountSlider = 4;
constexpr int16_t kExpressDialog = 22, kExpressPreview = 3, kContrastSlider = 6, kUsingPopup = 8;
constexpr int16_t kPaperDialog = 108, kNameField = 3, kSpacingSlider = 4, kPaperPreview = 8;

// How many pixels of the canvas outside the dialog (its content and a frame's width around it) differ
// between the two screens: what the document window's preview changed.
long changed_beside(const x_screen::screen& a, const x_screen::screen& b, const RECT& canvas,
                    const dialog_place& d) {
    RECT dialog = d.content();
    dialog = RECT{dialog.left - 8, dialog.top - 30, dialog.right + 8, dialog.bottom + 8};
    long n = 0;
    for (int y = canvas.top; y < canvas.bottom; ++y)
        for (int x = canvas.left; x < canvas.right; ++x)
            if ((x < dialog.left || x >= dialog.right || y < dialog.top || y >= dialog.bottom) &&
                a.at(x, y) != b.at(x, y))
                ++n;
    return n;
}

// OK by the Return key: the dialog leaves the screen.
bool press_return(effect_run& run, const dialog_place& d) {
    const x_screen::screen with_dialog = run.settle();
    if (!run.hand().key("Return")) return false;
    return run.wait_for(
        [&](const x_screen::screen& s) { return x_screen::share_same(s, with_dialog, d.content()) < 0.5; });
}

// Ctrl+Z, typed, and the loop run until the picture's undo list is one step shorter.
void undo_by_key(started_on_x& p) {
    const size_t steps = p.undo_steps();
    std::string why;
    ASSERT_TRUE(p.drive([](effect_run& run) { return run.hand().key("z", x_input::control); }, &why)) << why;
    ASSERT_TRUE(p.run_until([&] { return p.undo_steps() + 1 == steps; })) << "Ctrl+Z took no step back";
}

void put_pixels(canvas* c, const std::vector<uint32_t>& pixels) {
    for (int16_t y = 0; y < c->height; ++y)
        slot_database(c->image_plane)->pb_put(y, 0, c->width, pixels.data() + size_t(y) * size_t(c->width));
}

// The summed squares of the differences between neighbouring channels, across and down: the picture's
// edge contrast, which a blur lowers and a sharpen raises.
long edge_contrast(const std::vector<uint32_t>& px, int width) {
    const auto step = [](uint32_t a, uint32_t b) {
        long n = 0;
        for (int shift : {0, 8, 16}) {
            const long d = long((a >> shift) & 0xFF) - long((b >> shift) & 0xFF);
            n += d * d;
        }
        return n;
    };
    long n = 0;
    for (size_t i = 1; i < px.size(); ++i) {
        if (i % size_t(width) != 0) n += step(px[i], px[i - 1]);
        if (i >= size_t(width)) n += step(px[i], px[i - size_t(width)]);
    }
    return n;
}

int toward(int a, int b, uint32_t w) {
    return (a + ((int(w >> 1) * (b - a) + 0x3FFF) >> 15)) & 0xFF;
}

// ---- tonal ----

// A grey ramp from 80 to 160 across the picture: little contrast for equalize to stretch.
void paint_ramp(started_on_x& p) {
    canvas* c = p.picture;
    std::vector<uint32_t> row(size_t(c->width));
    for (int x = 0; x < c->width; ++x) {
        const uint32_t v = uint32_t(80 + x * 80 / (c->width - 1));
        row[size_t(x)] = 0xFF000000u | v << 16 | v << 8 | v;
    }
    for (int16_t y = 0; y < c->height; ++y)
        slot_database(c->image_plane)->pb_put(y, 0, c->width, row.data());
    p.paint(Rect{0, 0, 1, 1}, row[0]);
}

TEST(EffectAreasXvfbScenario, DISABLED_TonalEqualizedThenFaded) {
    started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(320, 200, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    paint_ramp(p);
    const std::vector<uint32_t> ramp = document_state::pixels_of(p.picture);
    const size_t steps = p.undo_steps();
    const RECT canvas = started_on_x::on_screen(p.picture);

    std::string why;
    {
        effect_dialog_run::awaited_dialog awaited(kEqualizeDialog);
        ASSERT_TRUE(p.drive(
            [&](effect_run& run) {
                const x_screen::screen before = run.settle();
                dialog_place d;
                if (!run.choose(p.bar, "Effects > Tonal Control > Equalize") || !run.wait_dialog(awaited, &d))
                    return false;
                const x_screen::screen opened = run.settle();
                EXPECT_GT(changed_beside(before, opened, canvas, d), 1000)
                    << "the document window previews the stretched ramp as the dialog opens";
                if (!run.drag_slider(d, kGammaSlider, 0.25)) return false;
                if (!run.wait_for([&](const x_screen::screen& s) {
                        return changed_beside(opened, s, canvas, d) > 1000;
                    }))
                    ADD_FAILURE() << "the preview did not follow the gamma slider";
                return press_return(run, d);
            },
            &why))
            << why;
    }
    ASSERT_TRUE(p.run_until([&] { return p.undo_steps() == steps + 1; })) << "Equalize applies in one step";
    const std::vector<uint32_t> equalized = document_state::pixels_of(p.picture);
    const equalize_params used = equalize_settings;
    EXPECT_LT(used.gamma * 3, used.gamma_width) << "the dragged gamma ran";
    EXPECT_GT(used.black_point, 78);
    EXPECT_LT(used.white_point, 165);
    // The stretch: the ramp's ends become black and white, and each pixel follows the curve.
    uint8_t curve[256];
    build_equalize_curve(curve, used);
    for (size_t i = 0; i < equalized.size(); i += 53)
        ASSERT_EQ(equalized[i] & 0xFF, curve[ramp[i] & 0xFF]) << i;
    EXPECT_EQ(equalized[0] & 0xFFFFFF, 0u);
    EXPECT_EQ(equalized[size_t(p.picture->width - 1)] & 0xFFFFFF, 0xFFFFFFu);
    // The engine by hand on the ramp: the same pixels.
    ASSERT_TRUE(perform_undo(false));
    ASSERT_TRUE(document_state::pixels_of(p.picture) == ramp) << "one undo gives the ramp back";
    ASSERT_TRUE(apply_equalize(used));
    ASSERT_TRUE(document_state::pixels_of(p.picture) == equalized) << "the dialog's result is the engine's";

    // Edit > Fade takes part of the equalize back: its amount dragged to a fifth, the preview following.
    {
        effect_dialog_run::awaited_dialog awaited(kFadeDialog);
        ASSERT_TRUE(p.drive(
            [&](effect_run& run) {
                dialog_place d;
                if (!run.choose(p.bar, "Edit > Fade") || !run.wait_dialog(awaited, &d)) return false;
                const x_screen::screen opened = run.settle();
                if (!run.drag_slider(d, kFadeSlider, 0.2) || !run.wait_item_changed(d, kFadePreview, opened))
                    return false;
                return run.write("effects/tonal_xvfb.png") && run.press(d, effect_dialog_run::kOk);
            },
            &why))
            << why;
    }
    ASSERT_TRUE(p.run_until([&] { return document_state::pixels_of(p.picture) != equalized; }))
        << "Fade changed nothing";
    EXPECT_EQ(p.undo_steps(), steps + 1) << "fade opens no step of its own";
    const int amount = fade_kept.amount;
    EXPECT_NEAR(amount, 20, 2) << "the slider's amount ran";
    const std::vector<uint32_t> faded = document_state::pixels_of(p.picture);
    const uint32_t w = fade_weight(amount / 100.0);
    for (size_t i = 0; i < faded.size(); i += 29)
        for (int shift : {0, 8, 16})
            ASSERT_EQ(int((faded[i] >> shift) & 0xFF),
                      toward(int((equalized[i] >> shift) & 0xFF), int((ramp[i] >> shift) & 0xFF), w))
                << i;
    ASSERT_NO_FATAL_FAILURE(undo_by_key(p));
    EXPECT_TRUE(document_state::pixels_of(p.picture) == ramp) << "one undo gives the state before the change";
}

TEST(EffectAreasXvfb, TonalEqualizedThenFaded) {
    effect_dialog_run::program_on_x("EffectAreasXvfbScenario", "TonalEqualizedThenFaded");
}

// ---- focus ----

struct focus_case {
    const char* menu;
    int16_t dialog;
    int16_t operation;
    bool by_return;
};

// Opens the dialog, drags the amount to a share of its track, waits for the preview, writes the screen
// when a name is given and closes it with OK (a click, or Return).
void drive_focus(started_on_x& p, const focus_case& c, double share, const char* png) {
    std::string why;
    effect_dialog_run::awaited_dialog awaited(c.dialog);
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            dialog_place d;
            if (!run.choose(p.bar, c.menu) || !run.wait_dialog(awaited, &d)) return false;
            const x_screen::screen opened = run.settle();
            if (!run.drag_slider(d, kAmountSlider, share) ||
                !run.wait_item_changed(d, kProcessorPreview, opened))
                return false;
            if (png && !run.write(png)) return false;
            return c.by_return ? press_return(run, d) : run.press(d, effect_dialog_run::kOk);
        },
        &why))
        << c.menu << ": " << why;
}

TEST(EffectAreasXvfbScenario, DISABLED_FocusSoftenSharpenHighpass) {
    started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(240, 160, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    p.paint(Rect{60, 0, 100, 240}, 0xFF000000u);
    p.paint(Rect{20, 150, 50, 200}, 0xFF808080u);
    const std::vector<uint32_t> before = document_state::pixels_of(p.picture);
    const long contrast = edge_contrast(before, p.picture->width);
    const size_t steps = p.undo_steps();
    const focus_case cases[] = {
        {"Effects > Focus > Soften", 534, image_processor_soften, true},
        {"Effects > Focus > Sharpen", 535, image_processor_sharpen, false},
        {"Effects > Esoterica > Highpass", 536, image_processor_highpass, false},
    };
    for (const focus_case& c : cases) {
        SCOPED_TRACE(c.menu);
        image_processor_settings = image_processor_values{};
        ASSERT_NO_FATAL_FAILURE(drive_focus(
            p, c, 0.1, c.operation == image_processor_highpass ? "effects/focus_xvfb.png" : nullptr));
        ASSERT_TRUE(p.run_until([&] { return p.undo_steps() == steps + 1; })) << "OK applies in one step";
        const std::vector<uint32_t> after = document_state::pixels_of(p.picture);
        const image_processor_values used = image_processor_settings;
        EXPECT_EQ(used.operation, c.operation);
        EXPECT_GT(used.amount, 3.0f) << "the dragged amount ran";
        const long now = edge_contrast(after, p.picture->width);
        if (c.operation == image_processor_soften) EXPECT_LT(now, contrast) << "soften blurs the edges";
        if (c.operation == image_processor_sharpen) EXPECT_GT(now, contrast) << "sharpen steepens them";
        if (c.operation == image_processor_highpass) {
            // Far from every edge the paper is flat: nothing finer than the amount, middle grey.
            const uint32_t flat = after[size_t(140) * size_t(p.picture->width) + 100] & 0xFFFFFF;
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(int((flat >> shift) & 0xFF), 128, 2) << std::hex << flat;
        }
        ASSERT_NO_FATAL_FAILURE(undo_by_key(p));
        ASSERT_TRUE(document_state::pixels_of(p.picture) == before) << "one undo gives every pixel back";
        // The engine by hand with the settings the dialog left: the same pixels.
        ASSERT_TRUE(
            apply_image_processor(used, p.picture, Rect{0, 0, p.picture->height, p.picture->width}, 0, 0));
        EXPECT_TRUE(document_state::pixels_of(p.picture) == after) << "the dialog's result is the engine's";
        put_pixels(p.picture, before);
    }
}

TEST(EffectAreasXvfb, FocusSoftenSharpenHighpass) {
    effect_dialog_run::program_on_x("EffectAreasXvfbScenario", "FocusSoftenSharpenHighpass");
}

// ---- texture ----

// The rows of the frame menu at that path of item texts.
std::vector<frame_menu_items::item_row> rows_at(const std::vector<std::string>& path) {
    HMENU menu = GetMenu(g_shell.frame_window);
    for (const std::string& step : path) {
        const int i = menu ? frame_menu_items::item_index(menu, step) : -1;
        menu = i >= 0 ? GetSubMenu(menu, i) : nullptr;
    }
    return menu ? frame_menu_items::rows_of(menu) : std::vector<frame_menu_items::item_row>{};
}

TEST(EffectAreasXvfbScenario, DISABLED_TexturePaperMadeThenExpressed) {
    started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(320, 200, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    p.paint(Rect{0, 0, 200, 320}, 0xFFA0A0A0u);
    const std::vector<uint32_t> grey = document_state::pixels_of(p.picture);
    const size_t steps = p.undo_steps();
    const std::vector<frame_menu_items::item_row> papers = rows_at({"File", "Libraries", "Papers"});
    ASSERT_FALSE(papers.empty()) << "no File > Libraries > Papers menu";

    std::string why;
    {
        effect_dialog_run::awaited_dialog awaited(kPaperDialog);
        ASSERT_TRUE(p.drive(
            [&](effect_run& run) {
                dialog_place d;
                if (!menu_on_screen::choose_four_deep(run.hand(), p.bar,
                                                      {"File", "Libraries", "Papers", "Make Paper Texture"},
                                                      papers, effect_dialog_run::pause, &why))
                    return false;
                if (!run.wait_dialog(awaited, &d) || !run.type_into(d, kNameField, "Areas")) return false;
                const x_screen::screen first = run.settle();
                if (!run.drag_slider(d, kSpacingSlider, 0.15) ||
                    !run.wait_item_changed(d, kPaperPreview, first))
                    return false;
                return run.press(d, effect_dialog_run::kOk);
            },
            &why))
            << why;
    }
    ASSERT_TRUE(p.run_until([&] {
        // The grain is made again from the new paper; its block may lie where the old one lay.
        return pstring_text(current_paper_grain.paper_name) == "Areas";
    })) << "the made paper became current";
    EXPECT_EQ(p.undo_steps(), steps) << "a paper is no change of the picture";
    EXPECT_GT(current_paper_grain.width, 5);

    {
        effect_dialog_run::awaited_dialog awaited(kExpressDialog);
        ASSERT_TRUE(p.drive(
            [&](effect_run& run) {
                dialog_place d;
                if (!run.choose(p.bar, "Effects > Surface Control > Express Texture") ||
                    !run.wait_dialog(awaited, &d))
                    return false;
                const x_screen::screen first = run.settle();
                if (!run.pick_popup_row(d, kUsingPopup, express_from_grain)) return false;
                if (!run.drag_slider(d, kContrastSlider, 0.3) ||
                    !run.wait_item_changed(d, kExpressPreview, first))
                    return false;
                return run.write("effects/texture_xvfb.png") && press_return(run, d);
            },
            &why))
            << why;
    }
    ASSERT_TRUE(p.run_until([&] { return p.undo_steps() == steps + 1; })) << "OK changes in one undo step";
    const express_texture_params used = express_texture_kept;
    EXPECT_EQ(used.source, express_from_grain);
    EXPECT_LT(used.contrast, 3.0) << "the dragged contrast ran";
    const std::vector<uint32_t> expressed = document_state::pixels_of(p.picture);
    // The grain shows: darker and lighter places on what was one grey.
    size_t darker = 0, lighter = 0;
    for (uint32_t px : expressed) {
        darker += (px & 0xFF) + 16 < 0xA0;
        lighter += (px & 0xFF) > 0xA0 + 16;
    }
    EXPECT_GT(darker, expressed.size() / 20);
    EXPECT_GT(lighter, expressed.size() / 20);
    ASSERT_NO_FATAL_FAILURE(undo_by_key(p));
    ASSERT_TRUE(document_state::pixels_of(p.picture) == grey) << "one undo gives the grey back";
    ASSERT_TRUE(run_effect(express_texture_effect, run_how::script, &used));
    EXPECT_TRUE(document_state::pixels_of(p.picture) == expressed) << "the dialog's result is the engine's";
}

TEST(EffectAreasXvfb, TexturePaperMadeThenExpressed) {
    effect_dialog_run::program_on_x("EffectAreasXvfbScenario", "TexturePaperMadeThenExpressed");
}

} // namespace effect_areas_xvfb_test
