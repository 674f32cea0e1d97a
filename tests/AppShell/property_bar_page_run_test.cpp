// The property bar's page in a started program when the document in front changes while Control is held
// over it with the text tool. Control alone over the document stands for the layer adjuster and shows its
// page; a key of a menu shortcut typed with it (Save, Open, New, Close) or a switch to another window
// takes the document from under the pointer, and no hover over it lets the page go again. Each row ends
// with the text tool's page shown, and drawn as it was before Control was pressed; a tool chosen meanwhile
// keeps its own page. Each scenario runs in a fresh process of its own, since start-up fills process-wide
// state.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "AppShell/document_commands.h"
#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/tool_selection.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "support/dialog_input.h"
#include "support/file_dialog_input.h"
#include "support/program_scenario.h"
#include "support/window_png.h"

namespace {

using program_scenario::private_environment;
using program_scenario::run_passes;
using program_scenario::start_shell;

constexpr int16_t kAdjusterPage = 7;
constexpr uint32_t kControl = display::modifier_control;

palette_record* bar() {
    return palette_by_id(kToolPropertyBarId);
}

WindowPtr window_of(canvas* c) {
    return static_cast<WindowPtr>(c->window);
}

// A screen point in the middle of the document's picture.
Point picture_middle(canvas* c) {
    Rect r{};
    get_window_bounds(window_of(c), window_bounds_content, &r);
    return Point{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)};
}

// A screen point on the window's title bar.
Point title_bar_point(canvas* c) {
    Rect frame{}, content{};
    get_window_bounds(window_of(c), window_bounds_with_frame, &frame);
    get_window_bounds(window_of(c), window_bounds_content, &content);
    return Point{int16_t((frame.top + content.top) / 2), int16_t((frame.left + frame.right) / 2)};
}

// A menu shortcut typed with Control, which the caller holds down and lets go of.
void type_shortcut(int letter) {
    dialog_input::press_key(letter, uint32_t(letter - 'A' + 'a'), kControl);
}

void let_go_of_control() {
    display::inject_key_up(VK_CONTROL, 0);
}

struct bar_scenario {
    event_loop_state state{};
    std::string folder;
    std::vector<uint32_t> text_page; // the bar with the text tool's page, before Control

    bool start() {
        folder = private_environment();
        if (!start_shell()) return false;
        if (!create_new_document(160, 120, 72.0, 1, 1, 1, 0xFFFFFF, 0)) return false;
        select_tool(tool_kind_text);
        run_passes(state, 20);
        text_page = window_png::window_content(bar()->window);
        return bar()->current_state_id == tool_page_of_kind(tool_kind_text);
    }

    // Control pressed with the pointer over the current document's picture: the adjuster's page shows.
    void hold_control_over_document() {
        const Point p = picture_middle(current_canvas);
        display::inject_mouse_move(p.h, p.v);
        run_passes(state, 5);
        display::inject_key_down(VK_CONTROL, 0, kControl);
        display::inject_mouse_move(p.h, p.v, 0, kControl);
        run_passes(state, 5);
        ASSERT_EQ(bar()->current_state_id, kAdjusterPage) << "Control over the document shows the adjuster's";
    }

    PreparedFileReply reply_in_folder(const char* name) const {
        PreparedFileReply r;
        r.folder = folder;
        r.name = name;
        return r;
    }

    // The text tool's page is shown again, drawn as before, with the pointer off every document.
    void expect_text_page() {
        display::inject_mouse_move(4, 400);
        run_passes(state, 30);
        EXPECT_EQ(bar()->current_state_id, tool_page_of_kind(tool_kind_text));
        EXPECT_TRUE(window_png::window_content(bar()->window) == text_page) << "the page is drawn again";
    }
};

TEST(PropertyBarPageScenario, DISABLED_SaveDialogCancelled) {
    bar_scenario s;
    ASSERT_TRUE(s.start());
    s.hold_control_over_document();
    PreparedFileReply cancel;
    cancel.cancel = true;
    queue_file_dialog_reply(cancel);
    type_shortcut('S');
    let_go_of_control();
    s.expect_text_page();
    EXPECT_EQ(file_dialog_input::replies().size(), 0u) << "the save dialog was shown";
}

TEST(PropertyBarPageScenario, DISABLED_SaveDialogConfirmed) {
    bar_scenario s;
    ASSERT_TRUE(s.start());
    s.hold_control_over_document();
    queue_file_dialog_reply(s.reply_in_folder("Saved.RIF"));
    type_shortcut('S');
    let_go_of_control();
    s.expect_text_page();
    EXPECT_EQ(access((s.folder + "/Saved.RIF").c_str(), F_OK), 0) << "the document was saved";
}

TEST(PropertyBarPageScenario, DISABLED_DocumentOpened) {
    bar_scenario s;
    ASSERT_TRUE(s.start());
    ASSERT_TRUE(create_new_document(80, 60, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    queue_file_dialog_reply(s.reply_in_folder("Other.RIF"));
    ASSERT_TRUE(save_current_document_as());
    ASSERT_TRUE(close_current_document());
    run_passes(s.state, 10);
    s.hold_control_over_document();
    canvas* first = current_canvas;
    queue_file_dialog_reply(s.reply_in_folder("Other.RIF"));
    type_shortcut('O');
    let_go_of_control();
    s.expect_text_page();
    EXPECT_NE(current_canvas, first) << "the opened document is in front";
}

TEST(PropertyBarPageScenario, DISABLED_NewPicture) {
    bar_scenario s;
    ASSERT_TRUE(s.start());
    s.hold_control_over_document();
    canvas* first = current_canvas;
    type_shortcut('N');
    let_go_of_control();
    dialog_input::press_return();
    s.expect_text_page();
    EXPECT_NE(current_canvas, first) << "the new picture is in front";
}

TEST(PropertyBarPageScenario, DISABLED_DocumentClosed) {
    bar_scenario s;
    ASSERT_TRUE(s.start());
    s.hold_control_over_document();
    type_shortcut('W');
    let_go_of_control();
    s.expect_text_page();
    EXPECT_EQ(current_canvas, nullptr);
}

// Control is let go of over the other window's title bar, which a click then brings to the front.
TEST(PropertyBarPageScenario, DISABLED_OtherWindowClicked) {
    bar_scenario s;
    ASSERT_TRUE(s.start());
    canvas* back = current_canvas;
    ASSERT_TRUE(create_new_document(80, 60, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    Rect r{};
    get_window_bounds(window_of(current_canvas), window_bounds_with_frame, &r);
    move_window(window_of(current_canvas), int16_t(r.left + 300), int16_t(r.top + 40), false);
    run_passes(s.state, 10);
    s.hold_control_over_document();
    const Point title = title_bar_point(back);
    display::inject_mouse_move(title.h, title.v, 0, kControl);
    run_passes(s.state, 5);
    let_go_of_control();
    program_scenario::click_at(title.h, title.v);
    s.expect_text_page();
    EXPECT_EQ(current_canvas, back);
}

// Another tool chosen while Control is held: letting go over the document shows that tool's page, not the
// page that was showing before Control.
TEST(PropertyBarPageScenario, DISABLED_AnotherToolChosen) {
    bar_scenario s;
    ASSERT_TRUE(s.start());
    s.hold_control_over_document();
    select_tool(tool_kind_shape_selection);
    run_passes(s.state, 5);
    let_go_of_control();
    const Point p = picture_middle(current_canvas);
    display::inject_mouse_move(p.h, p.v);
    run_passes(s.state, 10);
    EXPECT_EQ(bar()->current_state_id, tool_page_of_kind(tool_kind_shape_selection));
}

class PropertyBarPageRun : public ::testing::TestWithParam<const char*> {};
TEST_P(PropertyBarPageRun, InFreshProcess) {
    program_scenario::run("PropertyBarPageScenario", GetParam());
}
INSTANTIATE_TEST_SUITE_P(Events, PropertyBarPageRun,
                         ::testing::Values("SaveDialogCancelled", "SaveDialogConfirmed", "DocumentOpened",
                                           "NewPicture", "DocumentClosed", "OtherWindowClicked",
                                           "AnotherToolChosen"));

} // namespace
