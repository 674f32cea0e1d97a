// Capture Texture driven with real X input under the sdl presenter, on an X server of the test's own
// (Xvfb): over a rectangle selected on a painted picture, the name typed into dialog 98 and the crossfade
// dragged past half the rectangle's height; OK stores the paper in the working library under that name and
// makes it the current paper, 70 x 30 from a 100 x 60 rectangle. The screen with the dialog up is written as
// libraries/paper_xvfb.png in the build folder for a person to look at. Skipped, with the reason, without
// Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <string>

#include "Base/command_guids.h"
#include "Controls/contents_manager.h"
#include "Libraries/paper_grain.h"
#include "Libraries/paper_library.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Selections/selection_commands.h"
#include "loop_command.h"
#include "support/effect_dialog_run.h"

namespace paper_xvfb_test {

using effect_dialog_run::dialog_place;
using effect_dialog_run::effect_run;

constexpr int16_t kCaptureDialog = 98, kNameField = 3, kCrossfadeSlider = 4;

TEST(PaperXvfbScenario, DISABLED_APaperCapturedFromASelection) {
    effect_dialog_run::started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(240, 160, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    // Stripes of grey to capture.
    for (int16_t x = 0; x < 240; x += 8)
        p.paint(Rect{0, x, 160, int16_t(x + 4)}, 0x00404040u);
    const Rect area{30, 40, 90, 140};
    ASSERT_TRUE(make_rectangle_selection(&area, 0, false));
    p.run_until([] { return false; }, 20);

    loop_command::run_from_the_loop(kGuidPapersCaptureTexture);
    std::string why;
    effect_dialog_run::awaited_dialog dialog(kCaptureDialog);
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            dialog_place d;
            if (!run.wait_dialog(dialog, &d)) return false;
            if (!run.type_into(d, kNameField, "Stripes")) return false;
            if (!run.drag_slider(d, kCrossfadeSlider, 0.6)) return false;
            return run.write("libraries/paper_xvfb.png") && run.press(d, effect_dialog_run::kOk);
        },
        &why))
        << why;
    ASSERT_TRUE(p.run_until([] { return pstring_text(current_paper_grain.paper_name) == "Stripes"; }))
        << "the captured paper became current";
    EXPECT_GE(paper_crossfade_width(), 30) << "the crossfade dragged past half the height";
    EXPECT_EQ(current_paper_grain.width, 70);
    EXPECT_EQ(current_paper_grain.height, 30);
    int16_t volume = 0;
    int32_t folder = 0;
    Str255 file{};
    paper_library_location(&volume, &folder, file);
    const int16_t saved = get_current_resource_file();
    const int16_t ref = open_resource_file_at(volume, folder, file, fsRdPerm);
    ASSERT_GE(ref, 0);
    static const unsigned char kName[] = "\x07"
                                         "Stripes";
    EXPECT_NE(get_current_file_named_resource(four_cc("FSPG"), kName), nullptr);
    // The program may hold the library open; only a file opened here is closed again.
    if (ref != ContentsManager::Instance()->paperLibrary.GetRefNum()) close_resource_file(ref);
    set_current_resource_file(saved);
}

TEST(PaperXvfb, APaperCapturedFromASelection) {
    effect_dialog_run::program_on_x("PaperXvfbScenario", "APaperCapturedFromASelection");
}

} // namespace paper_xvfb_test
