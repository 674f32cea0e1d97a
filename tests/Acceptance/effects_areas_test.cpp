// Three areas of effects used as a person uses them, each on a new picture with a stroke painted on it,
// every dialog driven by clicks, drags and keys on the screen: tonal (a half fill, then Effects > Tonal
// Control > Equalize, its gamma dragged and Return; Edit > Fade of it, its amount dragged and OK), focus
// (Effects > Focus > Soften and Sharpen, Effects > Esoterica > Highpass, each amount dragged) and texture
// (File > Libraries > Papers > Make Paper Texture, a name typed and the spacing dragged; Effects > Surface
// Control > Express Texture from that paper). Each effect changes the canvas; the picture is saved in the
// program's own format, closed and opened again, and shows as it was saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"
#include "support/effect_dialog_run.h"
#include "support/frame_menu_items.h"

namespace {

using namespace acceptance;
using effect_dialog_run::dialog_items;
using effect_dialog_run::dialog_place;
using effect_dialog_run::effect_run;

// One effect's dialog: the menu path, the slider dragged and where to, the item watched for the preview
// (0: the document window previews it), and how it is closed.
struct effect_step {
    const char* path;
    int16_t dialog;
    int16_t slider;
    double share;
    int16_t preview;
    bool by_return;
    const char* step; // the screen's name with the dialog up
};

// Runs one effect through its dialog: the menu chosen (or, with `four_deep`, the rows given), the dialog
// found on the screen, the slider dragged, the preview followed, the screen written, OK or Return; true
// once the canvas shows a change.
bool run_effect_dialog(session& s, effect_run& run, const RECT& canvas, const effect_step& e,
                       const std::vector<frame_menu_items::item_row>* four_deep = nullptr,
                       const char* name = nullptr) {
    dialog_items items;
    if (!effect_dialog_run::items_of_program(e.dialog, &items)) {
        ADD_FAILURE() << "no dialog " << e.dialog << " in the program's resources";
        return false;
    }
    const x_screen::screen before = s.settle();
    std::string why;
    program_layout layout;
    const bool chosen =
        four_deep
            ? learn_program_layout(&layout, &why) &&
                  menu_on_screen::choose_four_deep(s.hand(), layout.bar,
                                                   {"File", "Libraries", "Papers", "Make Paper Texture"},
                                                   *four_deep, acceptance::pause, &why)
            : s.choose_path(e.path);
    if (!chosen) {
        ADD_FAILURE() << e.path << ": " << (four_deep ? why : s.last_error());
        return false;
    }
    dialog_place d;
    if (!run.wait_dialog_on_screen(before, items, &d)) {
        s.write(std::string(e.step) + "-missing");
        ADD_FAILURE() << e.path << ": " << run.why();
        return false;
    }
    const x_screen::screen opened = run.settle();
    if (name) {
        // The program puts a name of its own in the field as the dialog opens, which the resource's item
        // list does not hold: the caret at its end, as many backspaces as a name may have take it away.
        const RECT field = d.on_screen(3);
        s.hand().click(field.right - 2, (field.top + field.bottom) / 2);
        for (int i = 0; i < 32; ++i)
            s.hand().key("BackSpace");
        s.hand().type(name);
    }
    if (!run.drag_slider(d, e.slider, e.share)) {
        ADD_FAILURE() << e.path << ": " << run.why();
        return false;
    }
    if (e.preview && !run.wait_item_changed(d, e.preview, opened))
        ADD_FAILURE() << e.path << ": the preview did not follow the slider";
    run.settle();
    s.settle();
    s.write(e.step);
    const x_screen::screen with_dialog = run.settle();
    if (e.by_return) {
        s.hand().key("Return");
        if (!run.wait_for([&](const x_screen::screen& sc) {
                return x_screen::share_same(sc, with_dialog, d.content()) < 0.5;
            })) {
            ADD_FAILURE() << e.path << ": Return left the dialog up";
            return false;
        }
    } else if (!run.press(d, effect_dialog_run::kOk)) {
        ADD_FAILURE() << e.path << ": " << run.why();
        return false;
    }
    return true;
}

// Waits until the canvas shows something else than on `before`; with a failure naming the effect if not.
bool canvas_changed(session& s, const x_screen::screen& before, const RECT& canvas, const char* what) {
    if (s.wait_for([&](const x_screen::screen& sc) { return share_same(sc, before, canvas) < 0.99; }))
        return true;
    s.write(std::string(what) + "-unchanged");
    ADD_FAILURE() << what << " did not change the canvas";
    return false;
}

// The scenario: a new picture, a stroke, the area's effects in turn, each changing the canvas, then saved,
// closed, opened: the canvas shows the picture as it was saved.
void run_area(const char* name, const std::vector<effect_step>& steps,
              const std::vector<frame_menu_items::item_row>* papers = nullptr) {
    session s(name);
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    RECT canvas{};
    ASSERT_TRUE(new_picture(s, &canvas));
    ASSERT_TRUE(paint_stroke(s, canvas, 0.3, 0.7)) << "the stroke on the canvas does not show";
    s.settle();
    s.write("painted");
    effect_run run(s.hand());
    for (const effect_step& e : steps) {
        const x_screen::screen before = s.settle();
        const bool paper = papers && e.dialog == 108;
        ASSERT_TRUE(
            run_effect_dialog(s, run, canvas, e, paper ? papers : nullptr, paper ? "Areas" : nullptr));
        // A paper changes no picture; every other effect shows on the canvas.
        if (!paper) ASSERT_TRUE(canvas_changed(s, before, canvas, e.step));
        s.settle();
    }
    const x_screen::screen done = s.settle();
    s.write("applied");
    const std::string file = std::string(name) + ".rif";
    EXPECT_TRUE(save_close_open(s, done, canvas, file.c_str()));
    EXPECT_TRUE(std::filesystem::exists(s.program().home() + "/" + file)) << "the picture was not saved";
    quit_without_saving(s);
}

TEST(Acceptance, TonalEqualizeAndFadeSavedAndReopened) {
    // A half fill first, so that the picture has tones between its black stroke and white paper to stretch.
    run_area("effects-tonal", {{"Edit > Fill > Fill", 222, 7, 0.5, 8, false, "fill"},
                               {"Effects > Tonal Control > Equalize", 67, 4, 0.3, 0, true, "equalize"},
                               {"Edit > Fade", 26, 4, 0.4, 3, false, "fade"}});
}

TEST(Acceptance, FocusSoftenSharpenHighpassSavedAndReopened) {
    run_area("effects-focus", {{"Effects > Focus > Soften", 534, 4, 0.08, 3, true, "soften"},
                               {"Effects > Focus > Sharpen", 535, 4, 0.05, 3, false, "sharpen"},
                               {"Effects > Esoterica > Highpass", 536, 4, 0.1, 3, false, "highpass"}});
}

TEST(Acceptance, TexturePaperMadeAndExpressedSavedAndReopened) {
    const std::vector<frame_menu_items::item_row> papers =
        library_submenu_rows({"Capture Texture", "Make Paper Texture"});
    run_area("effects-texture",
             {{"File > Libraries > Papers > Make Paper Texture", 108, 4, 0.15, 8, false, "paper"},
              {"Effects > Surface Control > Express Texture", 22, 6, 0.3, 3, true, "express"}},
             &papers);
}

} // namespace
