// Effects > Focus > Soften and Sharpen driven with real X input under the sdl presenter, on an X server of
// the test's own (Xvfb), over a white picture with a black band and a grey square: the amount slider (and
// for Sharpen the shadow slider) dragged, the preview changes; Cancel leaves the pixels, the undo list and
// the settings as they were. Again with OK: the picture is what the engine makes with the settings the
// dialog left, in one undo step that gives every pixel back; Effects > Last Effect shows the dialog again
// and OK repeats the run. The screens with the dialogs are written as effects/dialog-soften.png and
// effects/dialog-sharpen.png in the build folder for a person to look at. Skipped, with the reason,
// without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Effects/image_processor.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Scripts/undo_apply.h"
#include "support/document_state.h"
#include "support/effect_dialog_run.h"

namespace image_processor_xvfb_test {

using effect_dialog_run::dialog_place;
using effect_dialog_run::effect_run;

constexpr int16_t kPreview = 3, kAmountSlider = 4, kShadowSlider = 8;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr Rect kBand{60, 0, 100, 240}, kSquare{20, 150, 50, 200};

struct dialog_case {
    const char* menu;
    int16_t dialog;
    int16_t operation;
    const char* png;
};

// Opens the dialog, drags the amount to a share of its track (and the shadow gain for sharpen), waits for
// the preview to change after each, writes the screen when a name is given, and presses the button.
void drive_dialog(effect_dialog_run::started_on_x& p, const dialog_case& c, int16_t button, const char* png) {
    std::string why;
    effect_dialog_run::awaited_dialog awaited(c.dialog);
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            dialog_place d;
            if (!run.choose(p.bar, c.menu) || !run.wait_dialog(awaited, &d)) return false;
            const x_screen::screen opened = run.settle();
            if (!run.drag_slider(d, kAmountSlider, 0.12) || !run.wait_item_changed(d, kPreview, opened))
                return false;
            if (c.operation == image_processor_sharpen) {
                const x_screen::screen amount = run.settle();
                if (!run.drag_slider(d, kShadowSlider, 0.3) || !run.wait_item_changed(d, kPreview, amount))
                    return false;
            }
            return (!png || run.write(png)) && run.press(d, button);
        },
        &why))
        << why;
}

// Last Effect: the dialog again, OK at once.
void repeat_last_effect(effect_dialog_run::started_on_x& p, const dialog_case& c) {
    std::string why;
    effect_dialog_run::awaited_dialog awaited(c.dialog);
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            dialog_place d;
            return run.choose(p.bar, "Effects > Last Effect") && run.wait_dialog(awaited, &d) &&
                   run.press(d, effect_dialog_run::kOk);
        },
        &why))
        << why;
}

void put_pixels(canvas* c, const std::vector<uint32_t>& pixels) {
    for (int16_t y = 0; y < c->height; ++y)
        slot_database(c->image_plane)->pb_put(y, 0, c->width, pixels.data() + size_t(y) * size_t(c->width));
}

void run_case(const dialog_case& c) {
    effect_dialog_run::started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(240, 160, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    p.paint(kBand, kBlack);
    p.paint(kSquare, 0xFF808080u);
    image_processor_settings = image_processor_values{};
    const image_processor_values settings = image_processor_settings;
    const size_t steps = p.undo_steps();
    const std::vector<uint32_t> before = document_state::pixels_of(p.picture);

    ASSERT_NO_FATAL_FAILURE(drive_dialog(p, c, effect_dialog_run::kCancel, nullptr));
    p.run_until([] { return false; }, 50);
    EXPECT_EQ(p.undo_steps(), steps) << "Cancel leaves the undo list";
    EXPECT_TRUE(document_state::pixels_of(p.picture) == before) << "Cancel leaves every pixel";
    EXPECT_EQ(image_processor_settings.amount, settings.amount) << "Cancel leaves the settings";
    EXPECT_EQ(image_processor_settings.shadow, settings.shadow);

    ASSERT_NO_FATAL_FAILURE(drive_dialog(p, c, effect_dialog_run::kOk, c.png));
    ASSERT_TRUE(p.run_until([&] { return p.undo_steps() == steps + 1; })) << "OK applies in one undo step";
    const std::vector<uint32_t> after = document_state::pixels_of(p.picture);
    EXPECT_FALSE(after == before);
    const image_processor_values used = image_processor_settings;
    EXPECT_EQ(used.operation, c.operation);
    EXPECT_GT(used.amount, settings.amount) << "the slider's amount ran";
    if (c.operation == image_processor_sharpen) {
        EXPECT_LT(used.shadow, 1.0f) << "the shadow slider's gain ran";
    }
    ASSERT_TRUE(perform_undo(false));
    EXPECT_TRUE(document_state::pixels_of(p.picture) == before) << "one undo gives every pixel back";
    // The engine by hand with the settings the dialog left: the same pixels.
    ASSERT_TRUE(
        apply_image_processor(used, p.picture, Rect{0, 0, p.picture->height, p.picture->width}, 0, 0));
    EXPECT_TRUE(document_state::pixels_of(p.picture) == after) << "the dialog's result is the engine's";
    put_pixels(p.picture, after);
    ASSERT_TRUE(
        apply_image_processor(used, p.picture, Rect{0, 0, p.picture->height, p.picture->width}, 0, 0));
    const std::vector<uint32_t> twice = document_state::pixels_of(p.picture);
    put_pixels(p.picture, before);
    ASSERT_TRUE(perform_redo()) << "the step goes back on";
    ASSERT_TRUE(document_state::pixels_of(p.picture) == after);

    ASSERT_NO_FATAL_FAILURE(repeat_last_effect(p, c));
    ASSERT_TRUE(p.run_until([&] { return p.undo_steps() == steps + 2; })) << "Last Effect runs it again";
    EXPECT_TRUE(document_state::pixels_of(p.picture) == twice) << "Last Effect repeats the run";
}

constexpr dialog_case kSoften{"Effects > Focus > Soften", 534, image_processor_soften,
                              "effects/dialog-soften.png"};
constexpr dialog_case kSharpen{"Effects > Focus > Sharpen", 535, image_processor_sharpen,
                               "effects/dialog-sharpen.png"};

TEST(ImageProcessorXvfbScenario, DISABLED_SoftenPreviewedCancelledAppliedAndRepeated) {
    run_case(kSoften);
}

TEST(ImageProcessorXvfbScenario, DISABLED_SharpenPreviewedCancelledAppliedAndRepeated) {
    run_case(kSharpen);
}

TEST(ImageProcessorXvfb, SoftenPreviewedCancelledAppliedAndRepeated) {
    effect_dialog_run::program_on_x("ImageProcessorXvfbScenario",
                                    "SoftenPreviewedCancelledAppliedAndRepeated");
}

TEST(ImageProcessorXvfb, SharpenPreviewedCancelledAppliedAndRepeated) {
    effect_dialog_run::program_on_x("ImageProcessorXvfbScenario",
                                    "SharpenPreviewedCancelledAppliedAndRepeated");
}

} // namespace image_processor_xvfb_test
