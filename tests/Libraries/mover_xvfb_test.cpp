// The paper mover driven with real X input under the sdl presenter, on an X server of the test's own
// (Xvfb): File > Movers > Paper Mover shows the working library on the left; a second paper library opened
// on the right takes a paper dragged across, renamed there with Rename, and another dragged across and
// deleted with Delete; Done. The second library then holds the renamed copy alone and the working library
// keeps every paper. The screen with both sides up is written as libraries/mover_xvfb.png in the build
// folder for a person to look at. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "Base/command_guids.h"
#include "Libraries/paper_grain.h"
#include "Libraries/paper_library.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "library_test_support.h"
#include "loop_command.h"
#include "support/effect_dialog_run.h"

namespace mover_xvfb_test {

using effect_dialog_run::dialog_place;
using effect_dialog_run::effect_run;

constexpr int16_t kMover = 45, kRenameDialog = 46, kRenameField = 3;
constexpr int16_t kDone = 1, kLeftList = 3, kRightOpen = 5, kRightList = 7, kRename = 9, kDelete = 13;
constexpr int kCell = 40;

std::mutex g_lock;
dialog_place g_open_dialog;
std::atomic<bool> g_open_shown{false};

// The names of the paper resources of the library file at the path, in index order.
std::vector<std::string> papers_in(const std::string& path) {
    const int16_t ref = open_resource_file_path(path, fsRdPerm);
    if (ref < 0) return {};
    const std::vector<std::string> names = resource_names(ref, kPaperType);
    // The program may hold the library open (opening it again gives its reference): only a file opened
    // here is closed again.
    if (ref != working_paper_library_file()) close_resource_file(ref);
    return names;
}

// The cell of a list at (row, column), its middle on the screen.
POINT cell_middle(const dialog_place& d, int16_t list, int row, int column) {
    const RECT r = d.on_screen(list);
    return POINT{r.left + column * kCell + kCell / 2, r.top + row * kCell + kCell / 2};
}

TEST(MoverXvfbScenario, DISABLED_APaperCopiedRenamedAndDeletedBetweenTwoLibraries) {
    effect_dialog_run::started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(200, 120, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    int16_t volume = 0;
    int32_t folder = 0;
    Str255 working{};
    paper_library_location(&volume, &folder, working);
    FSSpec spec{};
    (void)FSMakeFSSpec(volume, folder, working, &spec);
    std::string working_path;
    ASSERT_TRUE(fsspec_to_path(spec, working_path));
    const std::string second = working_path.substr(0, working_path.rfind('/') + 1) + "Second.PAP";
    ASSERT_EQ(create_resource_file_path(second, kPaperLibraryFacts.file_type, kPaperLibraryFacts.creator),
              noErr);
    const std::vector<std::string> papers = papers_in(working_path);
    ASSERT_GE(papers.size(), 2u);

    set_file_dialog_observer([](layer_window* dialog, const FileDialogRequest&) {
        const std::lock_guard<std::mutex> hold(g_lock);
        g_open_dialog = effect_dialog_run::place_of(reinterpret_cast<WindowPtr>(dialog));
        g_open_shown = true;
    });
    loop_command::run_from_the_loop(kGuidMoversPaperMover);
    effect_dialog_run::awaited_dialog mover(kMover);
    effect_dialog_run::awaited_dialog rename(kRenameDialog);
    std::string why, step;
    const bool driven = p.drive(
        [&](effect_run& run) {
            dialog_place d;
            step = "the mover";
            if (!run.wait_dialog(mover, &d)) return false;
            x_input::connection& x = run.hand();
            // The second library on the right, its full path typed into the open dialog.
            if (!run.click_item(d, kRightOpen)) return false;
            for (int i = 0; i < 300 && !g_open_shown; ++i)
                x_input::pause_ms(20);
            step = "the open dialog";
            if (!g_open_shown) return false;
            x_input::pause_ms(200);
            x.type(second);
            x.key("Return");
            x_input::pause_ms(500);
            // The first paper dragged across, selected there and renamed.
            const POINT first = cell_middle(d, kLeftList, 0, 0), target = cell_middle(d, kRightList, 1, 1);
            x.drag(first.x, first.y, target.x, target.y, 12);
            x_input::pause_ms(400);
            const POINT copy = cell_middle(d, kRightList, 0, 0);
            x.click(copy.x, copy.y);
            x_input::pause_ms(200);
            if (!run.click_item(d, kRename)) return false;
            dialog_place r;
            step = "the rename dialog";
            if (!run.wait_dialog(rename, &r)) return false;
            if (!run.type_into(r, kRenameField, "Copied")) return false;
            if (!run.press(r, effect_dialog_run::kOk)) return false;
            x_input::pause_ms(300);
            // The second paper dragged across and deleted again.
            const POINT next = cell_middle(d, kLeftList, 0, 1);
            x.drag(next.x, next.y, target.x, target.y, 12);
            x_input::pause_ms(400);
            if (!run.write("libraries/mover_xvfb.png")) return false;
            const POINT second_copy = cell_middle(d, kRightList, 0, 1);
            x.click(second_copy.x, second_copy.y);
            x_input::pause_ms(200);
            if (!run.click_item(d, kDelete)) return false;
            x_input::pause_ms(300);
            step = "Done";
            return run.press(d, kDone);
        },
        &why);
    set_file_dialog_observer(nullptr);
    ASSERT_TRUE(driven) << step << ": " << why;
    EXPECT_EQ(papers_in(second), std::vector<std::string>{"Copied"});
    EXPECT_EQ(papers_in(working_path), papers) << "the working library keeps every paper";
}

TEST(MoverXvfb, APaperCopiedRenamedAndDeletedBetweenTwoLibraries) {
    effect_dialog_run::program_on_x("MoverXvfbScenario", "APaperCopiedRenamedAndDeletedBetweenTwoLibraries");
}

} // namespace mover_xvfb_test
