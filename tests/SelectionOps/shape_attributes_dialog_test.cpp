// Shapes > Set Shape Attributes in a started program, answered as a user answers it: Cancel takes back
// what the dialog already showed on the shape; Return and OK keep the changes as one undo step, which
// Edit > Undo takes back; Cancel while undo is held puts the shape back without touching earlier steps;
// the defaults dialog, with a tool that makes quick curves, shows whether new curves are stroked and filled.
// The dialog is written as shapes/attributes_dialog.png.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Base/current_document.h"
#include "Controls/dialog_values.h"
#include "DocumentWindows/document_window_open.h"
#include "Pictures/picture.h"
#include "SelectionOps/make_shape_command.h"
#include "SelectionOps/shape_attributes_dialog.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_tool_prefs.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/program_scenario.h"
#include "support/scenario_menu.h"
#include "support/undo_lists.h"
#include "support/window_png.h"

namespace shape_attributes_dialog_test {

// The two dialogs have ids of their own: the menu command opens 305 for the selected shape, and a
// direct call with 1 opens 316 for the defaults. Both use items 4 and 15 for the stroke and fill
// check boxes.
constexpr int16_t kShapeAttributesDialog = 305, kDefaultShapeAttributesDialog = 316;
constexpr int16_t kStrokeCheck = 4, kFillCheck = 15, kButtCap = 6, kRoundCap = 7, kSquareCap = 8, kRoundJoin = 10, kBevelJoin = 11;

// The DISABLED_ prefix keeps an ordinary run from executing this body. ShapeAttributesDialogRun
// below hands its name, without the prefix, to program_scenario::run.
TEST(ShapeAttributesDialogScenario, DISABLED_CancelReturnAndOkFromTheShapesMenu) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    ASSERT_TRUE(create_new_document(100, 60, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(make_shape(kShapeTypeRectangle, Rect{10, 10, 40, 60}, 0));
    shape_layer* shape = as_shape(static_cast<layer_header*>(c->current_layer));
    ASSERT_EQ(shape->kind, picture_kind_shape);
    // The starting look is read from the new shape, not assumed, because the two undos at the end
    // must lead back to exactly these values.
    const uint8_t cap_join = shape->cap_join;
    const uint32_t stroked = shape->flags & shape_flag_stroked;

    // The cases run in order on one shape, so each starts from what the one before left. The
    // expected cap_join holds the join in its high four bits and the cap in its low four: 0x12 is
    // a round join with a square cap, and the butt cap of the last case changes only the low half,
    // giving 0x10.
    struct answer_case {
        const char* what;
        std::function<void(WindowPtr)> answer;
        uint8_t cap_join;
        bool stroke_toggled;
        size_t new_steps;
    } cases[] = {
        {"Cancel after a cap and a join were shown",
         [](WindowPtr d) {
             dialog_input::click_item(d, kRoundCap);
             dialog_input::click_item(d, kBevelJoin);
             dialog_input::press_escape();
         },
         cap_join, false, 0},
        {"Return keeps a square cap, a round join and the stroke",
         [](WindowPtr d) {
             dialog_input::click_item(d, kSquareCap);
             dialog_input::click_item(d, kRoundJoin);
             dialog_input::click_item(d, kStrokeCheck);
             // The clicked state is drawn before the picture is written, and both come before
             // Return, while the dialog is still up.
             dialog_input::draw_pending_updates();
             window_png::write_window(d, "shapes", "attributes_dialog.png");
             dialog_input::press_return();
         },
         0x12, true, 1},
        {"OK keeps a butt cap",
         [](WindowPtr d) {
             dialog_input::click_item(d, kButtCap);
             // Item 1 is the OK button.
             dialog_input::click_item(d, 1);
         },
         0x10, true, 1},
    };
    for (const answer_case& k : cases) {
        SCOPED_TRACE(k.what);
        const size_t steps_before = undo_step_count(c);
        // Without this flag the Cancel case would pass even if no dialog opened, since it expects
        // nothing to change.
        bool shown = false;
        // The answer is set before the menu item is chosen, because the dialog is answered while
        // that choice is still running.
        dialog_answers::when_shown(kShapeAttributesDialog, [&](WindowPtr dialog) {
            shown = true;
            k.answer(dialog);
        });
        ASSERT_NO_FATAL_FAILURE(program_scenario::choose_menu_item({"Shapes", "Set Shape Attributes"}));
        EXPECT_TRUE(shown);
        dialog_answers::clear();
        EXPECT_EQ(shape->cap_join, k.cap_join);
        // The stroke is toggled once, in the second case, and stays toggled in the third, which
        // leaves the check box alone.
        EXPECT_EQ(shape->flags & shape_flag_stroked, k.stroke_toggled ? (stroked ^ shape_flag_stroked) : stroked);
        EXPECT_EQ(undo_step_count(c), steps_before + k.new_steps);
    }
    {
        SCOPED_TRACE("Cancel while undo is held keeps the steps before it");
        const size_t steps_before = undo_step_count(c);
        // With undo held the dialog has no step of its own to take back, so the cap must return to
        // 0x10 while the two steps already kept stay in place.
        c->undo_suspended = 1;
        dialog_answers::when_shown(kShapeAttributesDialog, [](WindowPtr d) {
            dialog_input::click_item(d, kSquareCap);
            dialog_input::press_escape();
        });
        ASSERT_NO_FATAL_FAILURE(program_scenario::choose_menu_item({"Shapes", "Set Shape Attributes"}));
        dialog_answers::clear();
        c->undo_suspended = 0;
        EXPECT_EQ(shape->cap_join, 0x10) << "the cap shown is taken back";
        EXPECT_EQ(undo_step_count(c), steps_before);
    }
    {
        SCOPED_TRACE("the defaults with a tool that makes quick curves show the look of new curves");
        current_tool_kind = tool_kind_shape_maker;
        shape_tool_prefs.curve_flags = 0xa;
        default_shape_attributes.flags = shape_flag_filled;
        // Both flags start at the opposite of what is expected, so a dialog that never shows fails
        // the checks.
        bool stroke_shown = false, fill_shown = true;
        dialog_answers::when_shown(kDefaultShapeAttributesDialog, [&](WindowPtr d) {
            stroke_shown = dialog_item_checked(d, kStrokeCheck);
            fill_shown = dialog_item_checked(d, kFillCheck);
            dialog_input::press_escape();
        });
        // Escape makes the call return false.
        EXPECT_FALSE(shape_attributes_dialog(1));
        dialog_answers::clear();
        current_tool_kind = tool_kind_brush;
        EXPECT_TRUE(stroke_shown);
        EXPECT_FALSE(fill_shown);
    }
    // The first Undo goes from 0x10 to 0x12 and the second to the starting look, which also shows
    // that the cancelled dialogs left no step in between.
    ASSERT_NO_FATAL_FAILURE(program_scenario::choose_menu_item({"Undo"}));
    EXPECT_EQ(shape->cap_join, 0x12) << "one step takes the last dialog's change back";
    ASSERT_NO_FATAL_FAILURE(program_scenario::choose_menu_item({"Undo"}));
    EXPECT_EQ(shape->cap_join, cap_join);
    EXPECT_EQ(shape->flags & shape_flag_stroked, stroked);
}

TEST(ShapeAttributesDialogRun, CancelReturnAndOkFromTheShapesMenu) {
    program_scenario::run("ShapeAttributesDialogScenario", "CancelReturnAndOkFromTheShapesMenu");
}

} // namespace shape_attributes_dialog_test
