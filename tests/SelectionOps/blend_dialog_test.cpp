// Shapes > Blend in a started program, answered as a user answers it: Cancel and Escape blend nothing and
// keep the settings; typed steps, the falling hue, the eased spacing and the cuts switched off take effect
// with OK, and Return takes the dialog's values as they are shown. One undo step takes each blend back.
// The dialog is written as shapes/blend_dialog.png.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "SelectionOps/make_shape_command.h"
#include "SelectionOps/shape_blend.h"
#include "Shapes/shape_layer.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/program_scenario.h"
#include "support/scenario_menu.h"
#include "support/window_png.h"

namespace blend_dialog_test {

constexpr int16_t kBlendDialog = 317;
constexpr int16_t kOk = 1, kCancel = 2, kEaseOut = 10, kHueFalling = 15, kMatchLengths = 16;

int layer_count(canvas* c) {
    int n = 0;
    for (list_node* l = c->children.next; l != &c->children; l = l->next) ++n;
    return n;
}

int steps_of_blend(canvas* c) {
    list_node* group = c->children.next->next;
    list_node* head = layer_children(as_layer(group));
    int n = 0;
    for (list_node* s = head->next; s != head; s = s->next) ++n;
    return n;
}

TEST(BlendDialogScenario, DISABLED_CancelOkAndReturnFromTheShapesMenu) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    ASSERT_TRUE(create_new_document(100, 120, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(make_shape(kShapeTypeRectangle, Rect{10, 10, 30, 30}, 0));
    layer_header* a = as_layer(c->children.prev);
    ASSERT_TRUE(make_shape(kShapeTypeEllipse, Rect{60, 70, 90, 110}, 0));
    layer_header* b = as_layer(c->children.prev);
    blend_settings = blend_settings_record{1.0, 10, 1, 1, 1, 1};

    struct answer_case {
        const char* what;
        std::function<void(WindowPtr)> answer;
        int steps; // 0: nothing blended
        int16_t ramp, space;
        uint8_t arc_length;
    } cases[] = {
        {"Cancel after steps were typed and a choice clicked",
         [](WindowPtr d) {
             dialog_input::type_text("4");
             dialog_input::click_item(d, kHueFalling);
             dialog_input::click_item(d, kCancel);
         },
         0, 1, 1, 1},
        {"Escape", [](WindowPtr) { dialog_input::press_escape(); }, 0, 1, 1, 1},
        {"OK takes the typed steps, the eased spacing, the falling hue and no cuts",
         [](WindowPtr d) {
             dialog_input::type_text("3");
             dialog_input::click_item(d, kEaseOut);
             dialog_input::click_item(d, kHueFalling);
             dialog_input::click_item(d, kMatchLengths);
             dialog_input::click_item(d, kOk);
         },
         3, 3, 3, 0},
        {"Return keeps what the dialog shows: the last blend's settings",
         [](WindowPtr d) {
             dialog_input::draw_pending_updates();
             window_png::write_window(d, "shapes", "blend_dialog.png");
             dialog_input::press_return();
         },
         3, 3, 3, 0},
    };
    for (const answer_case& k : cases) {
        SCOPED_TRACE(k.what);
        a->selected = b->selected = 1;
        bool shown = false;
        dialog_answers::when_shown(kBlendDialog, [&](WindowPtr dialog) {
            shown = true;
            k.answer(dialog);
        });
        ASSERT_NO_FATAL_FAILURE(program_scenario::choose_menu_item({"Shapes", "Blend"}));
        EXPECT_TRUE(shown);
        dialog_answers::clear();
        EXPECT_EQ(blend_settings.ramp_kind, k.ramp);
        EXPECT_EQ(blend_settings.color_space, k.space);
        EXPECT_EQ(blend_settings.arc_length, k.arc_length);
        if (k.steps == 0) {
            EXPECT_EQ(layer_count(c), 2) << "nothing blended";
            continue;
        }
        ASSERT_EQ(layer_count(c), 3);
        EXPECT_EQ(steps_of_blend(c), k.steps);
        ASSERT_NO_FATAL_FAILURE(program_scenario::choose_menu_item({"Undo"}));
        EXPECT_EQ(layer_count(c), 2) << "one step takes the blend back";
    }
}

TEST(BlendDialogRun, CancelOkAndReturnFromTheShapesMenu) {
    program_scenario::run("BlendDialogScenario", "CancelOkAndReturnFromTheShapesMenu");
}

} // namespace blend_dialog_test
