// The property bar in a started program, through the main loop: a palette tooltip over the bar goes when
// a key brings up a file dialog, and the palettes below the docked bar move with it when a narrower
// frame wraps the bar into more rows, and back when the frame is widened again. Each scenario runs in a
// fresh process of its own, since start-up fills process-wide state.
#include <gtest/gtest.h>

#include <string>

#include "AppShell/document_commands.h"
#include "Base/app_globals.h"
#include "Base/general_prefs.h"
#include "DocumentWindows/document_window_open.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_obj.h"
#include "Palettes/tool_selection.h"
#include "Palettes/tooltip_windows.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "support/dialog_input.h"
#include "support/file_dialog_input.h"
#include "support/program_scenario.h"

namespace {

using program_scenario::private_environment;
using program_scenario::run_passes;
using program_scenario::start_shell;

constexpr int16_t kToolboxId = 1;
constexpr int16_t kDockedNeighbourId = 2;

palette_record* docked_bar() {
    return palette_by_id(kToolPropertyBarId);
}

Rect palette_bounds(const palette_record* p) {
    Rect r{};
    get_window_bounds(p->window, window_bounds_with_frame, &r);
    return r;
}

// A screen point in the middle of the widget of the bar's page whose tooltip is the text.
bool bar_widget_middle(const std::string& tip, Point* out) {
    const Point origin = port_global_origin(docked_bar()->window);
    if (!docked_bar()->current_state) return false;
    for (palette_obj* o : docked_bar()->current_state->objects) {
        event_record at{};
        at.where = Point{int16_t(origin.v + (o->bounds.top + o->bounds.bottom) / 2),
                         int16_t(origin.h + (o->bounds.left + o->bounds.right) / 2)};
        Str255 text{};
        object_tooltip_text(o, text, at);
        if (std::string(reinterpret_cast<const char*>(text + 1), text[0]) != tip) continue;
        *out = at.where;
        return true;
    }
    return false;
}

struct frame_scenario {
    event_loop_state state{};
    std::string folder;

    bool start() {
        folder = private_environment();
        if (!start_shell()) return false;
        if (!create_new_document(160, 120, 72.0, 1, 1, 1, 0xFFFFFF, 0)) return false;
        run_passes(state, 20);
        return docked_bar() && docked_bar()->window && docked_bar()->window->visible;
    }

    void size_frame(int width, int height) {
        SetWindowPos(g_shell.frame_window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
        run_passes(state, 20);
    }
};

// The tooltip of the bar's size slider shows, as it does once the pointer rests there; Save As typed
// with the pointer unmoved brings up the file dialog, which finds the tooltip gone.
TEST(PropertyBarFrameScenario, DISABLED_TooltipGoesWithSaveDialog) {
    frame_scenario s;
    ASSERT_TRUE(s.start());
    general_prefs.set_u8(prefs_offset::palette_tooltips, 1);
    Point size_slider{};
    ASSERT_TRUE(bar_widget_middle("Size", &size_slider));
    display::inject_mouse_move(size_slider.h, size_slider.v);
    run_passes(s.state, 5);
    event_record at{};
    at.where = size_slider;
    WindowPtr tip = palette_tooltip(docked_bar(), at);
    ASSERT_NE(tip, nullptr);
    ASSERT_EQ(set_tooltip_window(tip), tip);
    run_passes(s.state, 3);
    ASSERT_EQ(get_tooltip_window(), tip) << "the resting pointer keeps the tooltip";

    PreparedFileReply cancel;
    cancel.cancel = true;
    queue_file_dialog_reply(cancel);
    bool dialog_shown = false;
    WindowPtr tip_under_dialog = tip;
    after_file_dialogs([&] {
        dialog_shown = true;
        tip_under_dialog = get_tooltip_window();
    });
    display::inject_key_down(VK_CONTROL, 0, display::modifier_control);
    display::inject_key_down(VK_SHIFT, 0, display::modifier_control | display::modifier_shift);
    dialog_input::press_key('S', 'S', display::modifier_control | display::modifier_shift);
    display::inject_key_up(VK_SHIFT, display::modifier_control);
    display::inject_key_up(VK_CONTROL, 0);
    run_passes(s.state, 20);
    ASSERT_TRUE(dialog_shown) << "the save dialog was shown";
    EXPECT_EQ(tip_under_dialog, nullptr) << "the tooltip went before the dialog came up";
}

// 1280 pixels hold the bar's page in one row; 1024 wrap it into two. At each width every palette shown
// below the strip lies clear of the bar, the toolbox right under it.
TEST(PropertyBarFrameScenario, DISABLED_PalettesFollowTheBarsHeight) {
    frame_scenario s;
    ASSERT_TRUE(s.start());
    RECT frame{};
    GetWindowRect(g_shell.frame_window, &frame);
    const int height = frame.bottom - frame.top;
    const int16_t one_row = int16_t(palette_bounds(docked_bar()).bottom - palette_bounds(docked_bar()).top);
    const struct {
        int width;
        bool taller;
    } steps[] = {{1280, false}, {1024, true}, {1280, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.width);
        s.size_frame(step.width, height);
        const Rect b = palette_bounds(docked_bar());
        ASSERT_EQ(b.bottom - b.top > one_row, step.taller) << "the bar's rows at this width";
        for (palette_record* p : palette_list()) {
            if (p->palette_id == kToolPropertyBarId || p->palette_id == kDockedNeighbourId) continue;
            if (!p->window || !p->window->visible) continue;
            EXPECT_FALSE(rects_meet(palette_bounds(p), b)) << "palette " << p->palette_id << " under the bar";
        }
        EXPECT_EQ(palette_bounds(palette_by_id(kToolboxId)).top, b.bottom + 1) << "the toolbox right below";
    }
}

class PropertyBarFrameRun : public ::testing::TestWithParam<const char*> {};
TEST_P(PropertyBarFrameRun, InFreshProcess) {
    program_scenario::run("PropertyBarFrameScenario", GetParam());
}
INSTANTIATE_TEST_SUITE_P(Events, PropertyBarFrameRun,
                         ::testing::Values("TooltipGoesWithSaveDialog", "PalettesFollowTheBarsHeight"));

} // namespace
