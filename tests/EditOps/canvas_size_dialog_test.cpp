// Canvas > Canvas Size in a started program, answered as a user answers it: 20 columns typed for the right
// side widen the canvas with paper, one undo step gives the picture back; Cancel and a text that is no
// number change nothing. What OK makes of sides that would leave a layer no row or column. The dialog and
// the widened document are written as edit-ops/canvas_size_dialog.png and edit-ops/canvas_size.png.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "AppShell/menu_choice.h"
#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "DocumentWindows/document_window_open.h"
#include "Controls/dialog_values.h"
#include "EditOps/canvas_size_dialog.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/document_state.h"
#include "support/frame_menu_items.h"
#include "support/program_scenario.h"
#include "support/scenario_menu.h"
#include "support/undo_lists.h"
#include "support/window_png.h"

namespace canvas_size_dialog_test {

// Checks the limiting of the typed amounts as plain arithmetic, then the whole command through the
// menu. The scenario paints a known picture, answers the dialog three times on one canvas, checks
// size and undo steps after each answer, and compares pixels at the end. The keys are sent from a
// handler that is registered before the menu item is chosen. DISABLED_ keeps the scenario out of a
// plain gtest run; the last test hands its name to program_scenario::run.
constexpr int16_t kCanvasSizeDialog = 163;

// Amounts stand in the order top, left, bottom, right, and keep_one_pixel gets 100 rows and 150
// columns. Where two opposite sides would leave less than one pixel, the larger cut shrinks until
// one remains: -80 and -50 become -49 and -50, as 100 - 49 - 50 = 1; left -200 with right -10
// becomes -139, as 150 - 139 - 10 = 1.
TEST(CanvasSizeDialog, OkLeavesALayerOneRowOrColumn) {
    struct ease_case {
        const char* what;
        canvas_size_additions typed;
        canvas_size_additions taken;
    } cases[] = {
        {"the top gives way", {-80, 0, -50, 0}, {-49, 0, -50, 0}},
        {"the bottom gives way", {-50, 0, -80, 0}, {-50, 0, -49, 0}},
        {"equal: the bottom gives way", {-60, 0, -60, 0}, {-60, 0, -39, 0}},
        {"exactly nothing left", {-100, 0, 0, 0}, {-99, 0, 0, 0}},
        {"one row left stays", {-99, 0, 0, 0}, {-99, 0, 0, 0}},
        {"columns likewise", {0, -200, 0, -10}, {0, -139, 0, -10}},
        {"additions pass", {10, 20, -5, 30}, {10, 20, -5, 30}},
    };
    for (const ease_case& k : cases) {
        const canvas_size_additions got = keep_one_pixel(k.typed, 100, 150);
        EXPECT_EQ(got.top, k.taken.top) << k.what;
        EXPECT_EQ(got.left, k.taken.left) << k.what;
        EXPECT_EQ(got.bottom, k.taken.bottom) << k.what;
        EXPECT_EQ(got.right, k.taken.right) << k.what;
    }
}

TEST(CanvasSizeDialogScenario, DISABLED_TwentyColumnsAtTheRightFromTheCanvasMenu) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    ASSERT_TRUE(create_new_document(100, 60, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    std::vector<uint32_t> row(100);
    // Rows 10 to 39 get a colour that changes with column and row, so that a shifted picture fails
    // the comparison. The factors keep each part within its byte: 99 * 2 = 198 and 39 * 4 = 156.
    for (int16_t y = 10; y < 40; ++y) {
        for (int x = 0; x < 100; ++x)
            row[size_t(x)] = uint32_t(x * 2) << 16 | uint32_t(y * 4) << 8 | 0x20u;
        slot_database(c->image_plane)->pb_put(y, 0, 100, row.data());
    }
    // Read after the painting, so that the comparison after Undo covers the painted rows too.
    const document_state::reading before = document_state::read(c);
    const size_t steps_before = undo_step_count(c);
    mkdir((std::string(GESSARY_BUILD_DIR) + "/edit-ops").c_str(), 0755);

    // The cases share one canvas, so the one that widens it comes last: each expects to find 100
    // columns in the dialog.
    struct answer_case {
        const char* what;
        const char* right; // typed into the right side's field; null: Escape
        int16_t width;     // afterwards
    } cases[] = {
        {"Cancel", nullptr, 100},
        {"a text that is no number, then Escape", "2x", 100},
        {"20 columns at the right", "20", 120},
    };
    for (const answer_case& k : cases) {
        SCOPED_TRACE(k.what);
        bool shown = false;
        dialog_answers::when_shown(kCanvasSizeDialog, [&](WindowPtr dialog) {
            shown = true;
            Str255 title{};
            get_window_title(dialog, title);
            // The title is a Pascal string: its length in the first byte, its text from the
            // second.
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]), "Canvas Size");
            EXPECT_EQ(dialog_item_string(dialog, 3), "100");
            EXPECT_EQ(dialog_item_string(dialog, 4), "60");
            if (k.right == nullptr) {
                dialog_input::press_escape();
                return;
            }
            // From the top field, which starts selected, to the right one.
            for (int i = 0; i < 3; ++i)
                dialog_input::press_tab();
            dialog_input::type_text(k.right);
            window_png::write_window(dialog, "edit-ops", "canvas_size_dialog.png");
            dialog_input::press_return();
            // A refused number keeps the dialog up; its alert takes the next Return.
            if (k.width == c->width) {
                // For "2x" the expected width 100 equals the canvas's, so these two keys follow.
                // For "20" the expected 120 differs from the 100 the canvas still has until OK is
                // carried out, so no further key is sent.
                dialog_input::press_return();
                dialog_input::press_escape();
            }
        });
        ASSERT_NO_FATAL_FAILURE(program_scenario::choose_menu_item({"Canvas", "Canvas Size..."}));
        // Without this a dialog that never opened would pass the Cancel case, since the checks in
        // the handler would not run and the width would stay 100.
        EXPECT_TRUE(shown);
        dialog_answers::clear();
        EXPECT_EQ(c->width, k.width);
        EXPECT_EQ(c->height, 60);
        EXPECT_EQ(undo_step_count(c), steps_before + (k.width != 100 ? 1 : 0));
    }
    // Fatal, because the indices below take 120 as the row length: the pixel at x 5, y 2 is number
    // 245 now and was number 205 in the reading made before.
    ASSERT_EQ(c->width, 120);
    const std::vector<uint32_t> pixels = document_state::pixels_of(c);
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(pixels[size_t(y * 120 + x)], before.canvas_pixels[size_t(y * 100 + x)])
                << x << ", " << y;
        for (int x = 100; x < 120; ++x)
            ASSERT_EQ(pixels[size_t(y * 120 + x)], 0xFFFFFFFFu) << "paper at " << x << ", " << y;
    }
    if (c->window != nullptr) {
        EXPECT_FALSE(
            window_png::write_window(static_cast<WindowPtr>(c->window), "edit-ops", "canvas_size.png")
                .empty());
    }

    ASSERT_NO_FATAL_FAILURE(program_scenario::choose_menu_item({"Undo"}));
    EXPECT_EQ(c->width, 100);
    EXPECT_EQ(document_state::read(c), before)
        << document_state::first_difference(document_state::read(c), before);
    ASSERT_NO_FATAL_FAILURE(program_scenario::choose_menu_item({"Redo"}));
    EXPECT_EQ(c->width, 120);
}

TEST(CanvasSizeDialogRun, TwentyColumnsAtTheRightFromTheCanvasMenu) {
    program_scenario::run("CanvasSizeDialogScenario", "TwentyColumnsAtTheRightFromTheCanvasMenu");
}

} // namespace canvas_size_dialog_test
