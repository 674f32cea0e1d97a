// The path library answered by a user in a started program: the selection saved through the Save Path
// dialog is stored in the library that start-up opened, under the typed name and placed back as the selection; Cancel stores nothing.
#include <gtest/gtest.h>

#include <string>

#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "Pictures/picture.h"
#include "Selections/canvas_selection.h"
#include "Selections/clipboard_sync.h"
#include "Selections/layer_context_choices.h"
#include "Selections/path_library_places.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/program_scenario.h"
#include "support/pstring.h"

namespace {

constexpr int16_t kSavePathDialog = 24;

TEST(PathLibraryScenario, DISABLED_TheSavedSelectionIsStoredAndPlacedBack) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    ASSERT_TRUE(create_new_document(200, 100, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    do_select_all(false);

    dialog_answers::when_shown(kSavePathDialog, [](WindowPtr) {
        dialog_input::type_text("Kept");
        dialog_input::press_escape();
    });
    save_selection_path();
    EXPECT_EQ(find_library_path(P("Kept")), -1) << "Cancel stores nothing";

    dialog_answers::when_shown(kSavePathDialog, [](WindowPtr) {
        dialog_input::type_text("Whole");
        dialog_input::press_return();
    });
    save_selection_path();
    const int16_t id = find_library_path(P("Whole"));
    ASSERT_GE(id, 0);
    EXPECT_EQ(dialog_answers::unanswered(), 0u);

    // Placed back after the selection is dropped, it selects the picture again.
    drop_selection_mask();
    ASSERT_FALSE(canvas_has_selection(current_canvas));
    place_library_path(0, 0, id);
    show_placed_selection();
    EXPECT_TRUE(canvas_has_selection(current_canvas));
    EXPECT_EQ(last_placed_path().id, id);
}

TEST(PathLibraryRun, InFreshProcess) {
    program_scenario::run("PathLibraryScenario", "TheSavedSelectionIsStoredAndPlacedBack");
}

} // namespace
