// The library mover driven as a user drives it, by clicks and keys: items selected, deleted by the Delete
// key and renamed by a double click (names too long or taken refused).
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AppShell/shell_hooks.h"
#include "Controls/alerts.h"
#include "Libraries/library_files.h"
#include "library_dialog_fixture.h"
#include "Libraries/library_kinds.h"
#include "Libraries/library_mover.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Display/display.h"
#include "support/dialog_answers.h"
#include "support/dialog_fixture.h"
#include "support/file_dialog_input.h"
#include "support/numbered_messages.h"
#include "support/pstring.h"

namespace fs = std::filesystem;

namespace {

constexpr int16_t kMover = 45, kRenameDialog = 46;

// The centre of cell (row, column) of a side's list: the lists' items are 3 (left) and 7 (right).
Point cell_centre(WindowPtr dialog, int side, int row, int column) {
    int16_t kind = 0;
    Handle handle = nullptr;
    Rect box{};
    get_dialog_item(dialog, side == 0 ? 3 : 7, &kind, &handle, &box);
    return Point{int16_t(box.top + row * 40 + 20), int16_t(box.left + column * 40 + 20)};
}

class LibraryMover : public LibraryDialogFixture {
  protected:
    void SetUp() override {
        LibraryDialogFixture::SetUp();
        // The dialogs the mover opens over itself hand the mover's own events to the shell's filter.
        install_shell_hooks();
        load_standard_dialog_filter();
        set_alerts_silenced(true);
    }
    void TearDown() override {
        set_alerts_silenced(false);
        LibraryDialogFixture::TearDown();
    }
    library_file* block_library(const std::string& name, const std::vector<std::string>& items) {
        if (!create_library_file(P(name), volume_, folder_, four_cc("PATL"))) return nullptr;
        library_file* library = open_library_file(P(name), volume_, folder_);
        uint32_t seed = 1;
        for (const std::string& item : items) {
            std::vector<uint32_t> px(64, seed++ * 0x010203u);
            if (library) store_library_picture_item(library, P(item), 8, 8, px.data(), 8, nullptr);
        }
        return library;
    }
};

// A click selects an item and Delete takes it from the library; Backspace with nothing selected does
// nothing; Escape ends the mover, whose caller's library stays open.
TEST_F(LibraryMover, DeleteKeyTakesTheSelectedItem) {
    library_file* left = block_library("Left.PTL", {"stone", "sand", "pebble"});
    ASSERT_NE(left, nullptr);
    std::vector<std::string> shown;
    dialog_answers::when_shown(kMover, [&](WindowPtr dialog) {
        shown = mover_side_names(0);
        dialog_input::press_key(VK_BACK, 8);
        dialog_input::click_at(dialog, cell_centre(dialog, 0, 0, 1)); // sand
        dialog_input::press_key(VK_DELETE, 127);
        dialog_input::press_escape();
    });
    run_library_mover(library_kind_pattern, left);
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    EXPECT_EQ(shown, (std::vector<std::string>{"stone", "sand", "pebble"}));
    EXPECT_EQ(names_in(left), (std::vector<std::string>{"stone", "pebble"}));
    close_library_file(left);
    left = open_library_file(P("Left.PTL"), volume_, folder_);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(names_in(left), (std::vector<std::string>{"stone", "pebble"}));
    close_library_file(left);
}

// A double click renames: a name longer than 31 characters is refused with message 335 and the dialog
// stays; a name of another cell with 604; then the name given is kept.
TEST_F(LibraryMover, RenameRefusesLongAndTakenNames) {
    library_file* left = block_library("Rename.PTL", {"stone", "sand"});
    ASSERT_NE(left, nullptr);
    for (const auto& [tried, message] : {std::pair{std::string(32, 'x'), 335}, {std::string("sand"), 604}}) {
        SCOPED_TRACE(message);
        dialog_answers::when_shown(kMover, [&](WindowPtr dialog) {
            const Point cell = cell_centre(dialog, 0, 0, 0);
            dialog_input::click_at(dialog, cell);
            dialog_input::click_at(dialog, cell);
        });
        dialog_answers::when_shown(kRenameDialog, [&, tried](WindowPtr dialog) {
            file_dialog_input::prepare_input(dialog);
            dialog_input::type_text(tried);
            dialog_input::press_return();
            dialog_input::press_return(); // the message's OK
            // Refused: the dialog is still up.
            for (size_t i = 0; i < tried.size(); ++i)
                dialog_input::press_key(VK_BACK, 8);
            dialog_input::type_text("granite");
            dialog_input::press_return();
            // Then Escape ends the mover.
            dialog_input::press_escape();
        });
        const int shown = numbered_messages::shown_by(dir_ + "/strings.rsrc",
                                                      [&] { run_library_mover(library_kind_pattern, left); });
        EXPECT_EQ(shown, message);
        EXPECT_EQ(names_in(left), (std::vector<std::string>{"granite", "sand"}));
        ASSERT_TRUE(rename_portfolio_item(left, P("granite"), P("stone")));
    }
    close_library_file(left);
}

} // namespace
