// Effects > Orientation > Rotate and Scale with a selection and no current layer lift the selected pixels
// into a layer of their own, which then turns or scales: the canvas keeps no selection after the lift, as
// after Select > Float.
#include <gtest/gtest.h>

#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "Pictures/picture.h"
#include "Selections/clipboard_sync.h"
#include "Selections/selection_commands.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/program_scenario.h"
#include "support/scenario_menu.h"

namespace rotate_lift_test {

struct lift_case {
    const char* item;
    int16_t dialog;
    const char* typed;
};
constexpr lift_case kLifts[] = {{"Rotate", 42, "90"}, {"Scale", 96, "50"}};

TEST(RotateLiftScenario, DISABLED_TheLiftedSelectionLeavesTheCanvasUnselected) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    for (const lift_case& lift : kLifts) {
        SCOPED_TRACE(lift.item);
        ASSERT_TRUE(create_new_document(80, 60, 72.0, 1, 1, 1, 0xFFFFFF, 0));
        canvas* c = current_canvas;
        ASSERT_NE(c, nullptr);
        const Rect selected{20, 20, 40, 60};
        ASSERT_TRUE(make_rectangle_selection(&selected, 0, false));
        ASSERT_TRUE(canvas_has_selection(c));
        ASSERT_EQ(c->current_layer, nullptr);
        bool shown = false;
        dialog_answers::when_shown(lift.dialog, [&](WindowPtr) {
            shown = true;
            dialog_input::type_text(lift.typed);
            dialog_input::press_return();
        });
        ASSERT_NO_FATAL_FAILURE(program_scenario::choose_menu_item({"Effects", "Orientation", lift.item}));
        EXPECT_TRUE(shown);
        dialog_answers::clear();
        ASSERT_NE(c->current_layer, nullptr) << "the selection was lifted into a layer";
        EXPECT_FALSE(canvas_has_selection(c)) << "the canvas's marquee went with the lift";
    }
}

TEST(RotateLiftRun, TheLiftedSelectionLeavesTheCanvasUnselected) {
    program_scenario::run("RotateLiftScenario", "TheLiftedSelectionLeavesTheCanvasUnselected");
}

} // namespace rotate_lift_test
