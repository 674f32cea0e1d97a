// Editing a text layer with the mouse and the clipboard in a started program: a drag over the letters
// selects them, Edit > Copy puts them on the system clipboard, Edit > Paste puts another program's text
// (UTF-8 there, the program's own characters here) in place of the selection, Edit > Cut takes the
// selection out onto the clipboard; each paste and cut is one undo step. Once with input injected into
// the headless presenter and its clipboard standing for the other program, once under an X server of
// its own (Xvfb) with real pointer input and xclip as the other program, whose screen is written to
// text/clipboard_xvfb.png in the build folder. The Xvfb case is skipped, with the reason, without Xvfb,
// xclip or an SDL window.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "DocumentWindows/document_window_open.h"
#include "Palettes/tool_selection.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "Scripts/undo_apply.h"
#include "Text/text_block.h"
#include "Text/text_glyph.h"
#include "Text/text_layer.h"
#include "Text/text_placement.h"
#include "support/beside_program.h"
#include "support/current_text.h"
#include "support/frame_menu_items.h"
#include "support/dialog_input.h"
#include "support/program_scenario.h"
#include "support/scenario_menu.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace {

using program_scenario::run_until;
using program_scenario::start_shell;

// How a scenario gives the program input, and reads and writes the clipboard as the other program.
struct clipboard_road {
    std::function<void(int, int)> click;
    std::function<void(const std::string&)> type;
    std::function<void(int, int, int, int)> drag;
    std::function<std::string()> other_reads;
    std::function<void(const std::string&)> other_writes;
};

// A new picture with the text tool, "Hello AV" typed; a drag selects "Hello", which is copied; the
// other program's "Café" pasted over it, "AV" cut; both undone.
void select_copy_paste_cut(event_loop_state& state, const clipboard_road& road, const std::function<void()>& shown) {
    ASSERT_TRUE(create_new_document(320, 240, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    program_scenario::run_passes(state, 30);
    select_tool(tool_kind_text);
    const Point o = port_global_origin(static_cast<GrafPtr>(c->window));
    const Rect& pic = c->picture_window_rect;
    road.click(o.h + pic.left + 60, o.v + pic.top + 100);
    ASSERT_TRUE(run_until(state, [&] { return current_layer_text(c) == ""; })) << "the click made a text layer";
    road.type("Hello AV");
    ASSERT_TRUE(run_until(state, [&] { return current_layer_text(c) == "Hello AV"; })) << current_layer_text(c);
    const CTextPlacement* p = as_text(static_cast<layer_header*>(c->current_layer))->block->placement;

    // Screen points of glyph starts (the text's end for n), a little above the baseline, at the view's
    // zoom of 1.
    auto screen_at = [&](uint32_t i, float nudge) {
        const text_glyph* g = p->Glyph(i < p->CharacterCount() ? i : i - 1);
        const float x = g->position[0] + (i < p->CharacterCount() ? 0.0f : static_cast<float>(g->advance[0]) / 65536.0f);
        float layout[2] = {x + nudge, g->position[1] - 8.0f};
        float at[2];
        const float anchor[2] = {p->layout_origin[0], p->layout_origin[1]};
        p->MapPoint(layout, at, anchor);
        return Point{static_cast<int16_t>(o.v + pic.top + static_cast<int>(at[1])),
                     static_cast<int16_t>(o.h + pic.left + static_cast<int>(at[0] + 0.5f))};
    };
    auto drag_over = [&](uint32_t from, uint32_t to) {
        const Point a = screen_at(from, 1.0f), b = screen_at(to, 1.0f);
        road.drag(a.h, a.v, b.h, b.v);
    };

    drag_over(0, 5);
    ASSERT_TRUE(run_until(state, [&] { return p->sel_start == 0 && p->sel_end == 5; }))
        << p->sel_start << ".." << p->sel_end;
    program_scenario::choose_menu_item({"Edit", "Copy"});
    ASSERT_TRUE(run_until(state, [&] { return road.other_reads() == "Hello"; })) << road.other_reads();
    EXPECT_EQ(current_layer_text(c), "Hello AV") << "a copy leaves the text";

    road.other_writes("Caf\xC3\xA9");
    // The other program may take the clipboard only after it returned (xclip serves it from a child of
    // its own): the paste waits until the clipboard answers with its text.
    ASSERT_TRUE(run_until(state, [&] { return road.other_reads() == "Caf\xC3\xA9"; })) << road.other_reads();
    program_scenario::choose_menu_item({"Edit", "Paste"});
    ASSERT_TRUE(run_until(state, [&] { return current_layer_text(c) == "Caf\xE9 AV"; })) << current_layer_text(c);
    EXPECT_EQ(p->sel_start, 4u) << "the caret after the pasted text";

    drag_over(5, 7);
    ASSERT_TRUE(run_until(state, [&] { return p->sel_end == 7 && p->sel_start == 5; }))
        << p->sel_start << ".." << p->sel_end;
    program_scenario::choose_menu_item({"Edit", "Cut"});
    ASSERT_TRUE(run_until(state, [&] { return current_layer_text(c) == "Caf\xE9 "; })) << current_layer_text(c);
    EXPECT_EQ(road.other_reads(), "AV");
    if (shown) {
        ASSERT_NO_FATAL_FAILURE(shown());
    }

    const char* undone[] = {"Caf\xE9 AV", "Hello AV"};
    for (const char* text : undone) {
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(current_layer_text(c), text);
    }
    ASSERT_TRUE(perform_redo());
    EXPECT_EQ(current_layer_text(c), "Caf\xE9 AV");
}

TEST(TextClipboard, DISABLED_SelectCopyPasteCutWithInjectedInput) {
    ASSERT_TRUE(start_shell());
    event_loop_state state{};
    const clipboard_road road{
        [](int h, int v) { program_scenario::click_at(h, v); },
        [](const std::string& text) { dialog_input::type_text(text); },
        [&](int h0, int v0, int h1, int v1) {
            // The press follows the mouse until the release, so the whole drag waits in the queue first.
            display::inject_mouse_move(h0, v0, 0, 0);
            display::inject_mouse_down(h0, v0, display::button_left, 0);
            for (int i = 1; i <= 8; ++i)
                display::inject_mouse_move(h0 + (h1 - h0) * i / 8, v0 + (v1 - v0) * i / 8, display::button_left, 0);
            display::inject_mouse_up(h1, v1, display::button_left, 0);
            program_scenario::run_passes(state, 10);
        },
        [] { return display::clipboard_now().text; },
        [](const std::string& text) {
            display::clipboard_contents outside;
            outside.has_text = true;
            outside.text = text;
            display::write_clipboard_from_outside(outside);
        }};
    select_copy_paste_cut(state, road, nullptr);
}

TEST(TextClipboard, SelectCopyPasteCutWithInjectedInput) {
    program_scenario::run("TextClipboard", "SelectCopyPasteCutWithInjectedInput");
}

// Whether the Edit menu shows Clear greyed: the menu is opened from its title, as a click does, and
// closed with Escape, its items' states set as it opens.
bool edit_clear_greyed() {
    HMENU bar = GetMenu(g_shell.frame_window);
    for (int m = 0; bar && m < GetMenuItemCount(bar); ++m) {
        if (frame_menu_items::item_index(GetSubMenu(bar, m), "Copy") < 0) continue;
        RECT r{};
        EXPECT_TRUE(win32_menu_bar_title_rect(g_shell.frame_window, m, &r));
        display::inject_key_down(VK_ESCAPE);
        menu_select(Point{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)});
        for (const frame_menu_items::item_row& row : frame_menu_items::rows_of(GetSubMenu(bar, m)))
            if (row.text == "Clear") return row.greyed;
    }
    ADD_FAILURE() << "no Clear beside Copy";
    return true;
}

// Typing in a new text layer, Select > Select All selects all its characters (the canvas keeps no pixel
// selection) and Edit > Clear, offered then, takes them out in one undo step.
TEST(TextClipboard, DISABLED_SelectAllThenClearFromTheEditMenu) {
    ASSERT_TRUE(start_shell());
    event_loop_state state{};
    ASSERT_TRUE(create_new_document(320, 240, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    program_scenario::run_passes(state, 30);
    select_tool(tool_kind_text);
    const Point o = port_global_origin(static_cast<GrafPtr>(c->window));
    const Rect& pic = c->picture_window_rect;
    program_scenario::click_at(o.h + pic.left + 60, o.v + pic.top + 100);
    ASSERT_TRUE(run_until(state, [&] { return current_layer_text(c) == ""; })) << "the click made a text layer";
    dialog_input::type_text("Hello AV");
    ASSERT_TRUE(run_until(state, [&] { return current_layer_text(c) == "Hello AV"; })) << current_layer_text(c);
    const CTextPlacement* p = as_text(static_cast<layer_header*>(c->current_layer))->block->placement;
    EXPECT_TRUE(edit_clear_greyed()) << "nothing selected, the caret only";

    program_scenario::choose_menu_item({"Select", "Select All"});
    ASSERT_TRUE(run_until(state, [&] { return p->sel_start == 0 && p->sel_end == 8; }))
        << p->sel_start << ".." << p->sel_end;
    EXPECT_FALSE(c->selection_mask_present) << "the text's characters are selected, not the canvas";
    EXPECT_FALSE(edit_clear_greyed()) << "selected characters can be cleared";

    program_scenario::choose_menu_item({"Edit", "Clear"});
    ASSERT_TRUE(run_until(state, [&] { return current_layer_text(c) == ""; })) << current_layer_text(c);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(current_layer_text(c), "Hello AV");
}

TEST(TextClipboard, SelectAllThenClearFromTheEditMenu) {
    program_scenario::run("TextClipboard", "SelectAllThenClearFromTheEditMenu");
}

TEST(TextClipboard, DISABLED_SelectCopyPasteCutUnderXvfb) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    const std::string root = sdl_run::prepare(120);
    ASSERT_TRUE(start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    event_loop_state state{};
    x_input::connection x;
    ASSERT_TRUE(x.ok());
    const clipboard_road road{
        [&](int h, int v) { x.click(h, v); },
        [&](const std::string& text) { ASSERT_TRUE(x.type(text)); },
        [&](int h0, int v0, int h1, int v1) { x.drag(h0, v0, h1, v1); },
        [&] {
            const std::string out = root + "/out.txt";
            if (beside_program::run({"xclip", "-selection", "clipboard", "-o"}, out) != 0) return std::string("?");
            return beside_program::read_file(out);
        },
        [&](const std::string& text) {
            const std::string in = root + "/in.txt";
            std::ofstream(in, std::ios::binary) << text;
            ASSERT_EQ(beside_program::run({"xclip", "-selection", "clipboard", "-i", in}, ""), 0);
        }};
    auto shown = [&] {
        program_scenario::run_passes(state, 10);
        x_screen::screen shot;
        win32_present();
        ASSERT_TRUE(shot.grab_settled([] { x_input::pause_ms(20); }));
        std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/text");
        EXPECT_TRUE(shot.write("text/clipboard_xvfb.png"));
    };
    select_copy_paste_cut(state, road, shown);
}

TEST(TextClipboard, SelectCopyPasteCutUnderXvfb) {
    if (!beside_program::tool_present("xclip"))
        GTEST_SKIP() << "xclip is not installed: no other program to exchange texts with";
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("TextClipboard", "SelectCopyPasteCutUnderXvfb");
}

} // namespace
