// The numeric rectangle dialog: what OK accepts, and the dialog answered by typed input in a started
// program.
#include <gtest/gtest.h>

#include "AppShell/rectangle_dialog.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/Win32/win32.h"
#include "support/dialog_input.h"
#include "support/program_scenario.h"

namespace {

// The first two fields are top and left, the next two height and width, even when the last is
// false: {40, 40, 10, 10, false} is accepted because its bottom is 50, not 10. The picture is 300
// high and 400 wide, and the end must stay one screen pixel short of its edge. At zoom 0x4000, a
// quarter, that pixel is four of the picture's, so 296 passes and 297 does not.
TEST(RectangleDialog, WhatOkAccepts) {
    struct row {
        const char* what;
        rectangle_fields f;
        Fixed zoom;
        rectangle_answer answer;
    } rows[] = {
        {"inside", {10, 20, 100, 50, true}, 0x10000, rectangle_answer::accepted},
        {"reaching the last pixel less one", {0, 0, 299, 399, true}, 0x10000, rectangle_answer::accepted},
        {"reaching the last pixel", {0, 0, 300, 400, true}, 0x10000, rectangle_answer::outside},
        {"at a quarter, one screen pixel is four", {0, 0, 297, 10, true}, 0x4000, rectangle_answer::outside},
        {"at a quarter, inside", {0, 0, 296, 10, true}, 0x4000, rectangle_answer::accepted},
        {"a negative top", {-1, 0, 10, 10, true}, 0x10000, rectangle_answer::stays},
        {"a height above 10000", {0, 0, 10001, 10, true}, 0x10000, rectangle_answer::stays},
        {"corners: bottom equal to top", {40, 0, 0, 10, false}, 0x10000, rectangle_answer::stays},
        {"corners: right before left", {0, 40, 10, -5, false}, 0x10000, rectangle_answer::stays},
        {"corners: inside", {40, 40, 10, 10, false}, 0x10000, rectangle_answer::accepted},
    };
    for (const auto& r : rows)
        EXPECT_EQ(check_rectangle(r.f, 300, 400, r.zoom), r.answer) << r.what;
}

TEST(RectangleDialogScenario, DISABLED_TypedAndAccepted) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    ASSERT_TRUE(create_new_document(400, 300, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    // Top 20, Tab, left 30, Tab, height 100, Tab, width 50, Return.
    dialog_input::type_text("20");
    dialog_input::press_tab();
    dialog_input::type_text("30");
    dialog_input::press_tab();
    dialog_input::type_text("100");
    dialog_input::press_tab();
    dialog_input::type_text("50");
    dialog_input::press_return();
    // The keys are queued before the dialog opens, because the call below returns only once it is
    // closed.
    Rect r{0, 0, 10, 10};
    uint8_t size_mode = 1;
    ASSERT_TRUE(edit_rectangle_dialog(&r, &size_mode));
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.left, 30);
    // The typed sizes are added to the corner: 20 + 100 here and 30 + 50 for the right side.
    EXPECT_EQ(r.bottom, 120);
    EXPECT_EQ(r.right, 80);
    EXPECT_EQ(size_mode, 1);

    // Past the picture: alert 140, and the dialog stays until Escape.
    const int alerts = layer_alerts_shown(nullptr);
    dialog_input::type_text("290");
    // This Return asks for top 290 with height 100, which ends at 390 in a picture 300 high; the
    // next Return answers the alert.
    dialog_input::press_return();
    dialog_input::press_return();
    dialog_input::press_escape();
    Rect kept = r;
    EXPECT_FALSE(edit_rectangle_dialog(&kept, &size_mode));
    layer_alert_record last;
    // One alert more, not two, shows that the second Return did not press OK again.
    EXPECT_EQ(layer_alerts_shown(&last), alerts + 1);
    EXPECT_EQ(last.id, 140);
    EXPECT_EQ(kept.top, r.top);
}

TEST(RectangleDialogRun, InFreshProcess) {
    program_scenario::run("RectangleDialogScenario", "TypedAndAccepted");
}

} // namespace
