// The one step of the program's modal dialog loops: a window brought in front of the running dialog goes
// behind it again, the default button's outline comes back whenever the dialog is drawn anew, and an event
// that is not the dialog's goes to the installed filter.
#include "Controls/dialog_step.h"

#include <algorithm>
#include <vector>

#include "AppShell/shell_hooks.h"
#include "Controls/dialog_values.h"

#include "support/dialog_fixture.h"
#include "support/dialog_input.h"

namespace {

// Dialog 9110 of dialog_tests.r: OK spans (60, 200) to (84, 280); its outline lies 4 pixels outside it,
// 3 pixels thick, so its left stroke crosses (72, 197).
constexpr Point kOnOutline{72, 197};

struct DialogStepTest : DialogFixture {
    WindowPtr dialog = nullptr;

    void SetUp() override {
        DialogFixture::SetUp();
        open_resources("dialog_tests.r");
        load_standard_dialog_filter();
        dialog = open_centered_dialog(9110, nullptr, window_in_front());
        ASSERT_NE(dialog, nullptr);
        show_modal_dialog(dialog);
        run_loop();
    }

    // Steps the dialog's loop until no more input can come; the items hit.
    int run_loop() {
        int hits = 0;
        for (int16_t item = 0;;) {
            const dialog_step step = next_dialog_step(dialog, &item);
            if (step == dialog_step::end) return hits;
            if (step == dialog_step::item) ++hits;
        }
    }

    uint32_t pixel(Point local) {
        win32_present();
        int width = 0, height = 0;
        const uint32_t* frame = display::frame(&width, &height);
        if (!frame) return 0xFFFFFFFF;
        const Point o = port_global_origin(dialog);
        return frame[size_t(o.v + local.v) * size_t(width) + size_t(o.h + local.h)] & 0xFFFFFF;
    }

    // Another dialog (9100, larger) over the whole dialog, drawn and made the active one, as a window the
    // system activates late comes forward.
    WindowPtr cover_dialog() {
        WindowPtr other = open_centered_dialog(9100, nullptr, window_in_front());
        if (!other) return nullptr;
        show_window(other);
        activate_window(other);
        draw_dialog(other);
        return other;
    }
};

TEST_F(DialogStepTest, TheShownDialogHasItsDefaultButtonOutlined) {
    EXPECT_EQ(pixel(kOnOutline), 0u);
    EXPECT_EQ(get_front_window(), dialog);
}

TEST_F(DialogStepTest, AWindowBroughtForwardGoesBehindTheDialogAtItsNextStep) {
    WindowPtr other = cover_dialog();
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(get_front_window(), other);
    ASSERT_NE(pixel(kOnOutline), 0u) << "the cover hides the outline";
    dialog_input::type_text("x");
    run_loop();
    EXPECT_EQ(get_front_window(), dialog);
    EXPECT_EQ(get_active_window(), dialog);
    EXPECT_EQ(pixel(kOnOutline), 0u) << "the dialog drawn again in front keeps its outline";
    EXPECT_EQ(dialog_item_string(dialog, 2), "x") << "the key went to the running dialog's field";
    EXPECT_EQ(dialog_item_string(other, 4), "Round 12") << "and not to the other dialog";
    EXPECT_FALSE(dialog_input::write_window_png(dialog, "dialog_step_in_front_again.png").empty());
}

TEST_F(DialogStepTest, TheDialogDrawnAgainMidLoopKeepsItsOutline) {
    invalidate_window_rect(dialog, &dialog->port_rect);
    run_loop();
    EXPECT_EQ(pixel(kOnOutline), 0u);
    // A hit between the redraws changes nothing of it.
    dialog_input::click_item(dialog, 2);
    EXPECT_EQ(run_loop(), 1);
    invalidate_window_rect(dialog, &dialog->port_rect);
    run_loop();
    EXPECT_EQ(pixel(kOnOutline), 0u);
    EXPECT_EQ(get_front_window(), dialog);
}


std::vector<int16_t> g_filtered;

// A press outside the dialog is not the dialog's: the step hands it to the installed filter and asks again
// while the filter answers true; false ends the loop, and with no filter installed such an event ends it too.
TEST_F(DialogStepTest, AnEventNotTheDialogsGoesToTheInstalledFilter) {
    set_dialog_event_filter([](event_record* event, WindowPtr) {
        g_filtered.push_back(event->kind);
        return true;
    });
    g_filtered.clear();
    dialog_input::click_at(dialog, Point{-30, -30});
    EXPECT_EQ(run_loop(), 0);
    EXPECT_NE(std::find(g_filtered.begin(), g_filtered.end(), mouse_down_event), g_filtered.end());

    int16_t item = 0;
    set_dialog_event_filter([](event_record*, WindowPtr) { return false; });
    dialog_input::click_at(dialog, Point{-30, -30});
    EXPECT_EQ(next_dialog_step(dialog, &item), dialog_step::end);
    run_loop();
    set_dialog_event_filter(nullptr);
    dialog_input::click_at(dialog, Point{-30, -30});
    EXPECT_EQ(next_dialog_step(dialog, &item), dialog_step::end);
    install_shell_hooks();
}

} // namespace
