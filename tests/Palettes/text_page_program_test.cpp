// The text tool's page of the property bar in a started program: with the text tool chosen, every control
// of the page lies wholly inside the bar docked beside the colours and on the screen, apart from the
// others, on the usual 1280 x 800 screen, where the page is one row, and on a 1024 x 768 one, where it
// wraps into two, so that none is cut off or out of reach. Under an X server of its own (Xvfb) the page is
// shown with the sdl presenter and the screen written to text/text_page_xvfb.png (1280 x 800) and
// text/text_page_1024_xvfb.png (1024 x 768) in the build folder for a person to look at. Each start runs in a child process of its own, since start-up fills
// process-wide state.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "CommandRegistry/guid_commands.h"
#include "Controls/element_ids.h"
#include "Controls/element_names.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/document_window_open.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/program_widgets.h"
#include "Palettes/tool_selection.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "support/current_text.h"
#include "support/program_scenario.h"
#include "support/undo_lists.h"
#include "support/x_screen_grab.h"
#include "support/xvfb_server.h"

namespace {

using program_scenario::private_environment;
using program_scenario::run_until;
using program_scenario::start_shell;

// The controls of the text page, each by its element.
constexpr int16_t kTextPageElements[] = {
    kElementTextFont,
    kElementTextPointSize,
    kElementTextTracking,
    kElementTextLeading,
    kElementTextAlign,
    kElementTextSettingsFor,
    kElementTextShadowState,
    kElementTextOpacity,
    kElementPBTextColorSelector,
    kElementTextBlur,
    kElementTextDirectionalBlur,
    kElementTextBlurDirection,
    kElementTextCompositeMethod,
    kElementTextCurveStyle,
    kElementTextCurveCentering,
    kElementTextAngleIndicator,
};

// The element's first name, for the messages.
std::string text_page_element_name(int16_t id) {
    for (const name_entry& e : element_name_table())
        if (e.id == id) return e.name;
    return "element " + std::to_string(id);
}

// The element a widget shows, by whichever of its names the definition gives.
int16_t text_page_widget_element(const palette_obj* o) {
    const std::string name(reinterpret_cast<const char*>(o->element_name + 1), o->element_name[0]);
    return name.empty() ? kNoElement : find_element_id(name.c_str());
}

std::string text_page_rect(const Rect& r) {
    char text[64];
    std::snprintf(text, sizeof text, "(%d, %d, %d, %d)", r.top, r.left, r.bottom, r.right);
    return text;
}

bool text_page_within(const Rect& r, const Rect& room) {
    return r.left >= room.left && r.top >= room.top && r.right <= room.right && r.bottom <= room.bottom;
}

// With the text tool in hand: each element's widgets on the bar's page lie inside the bar's content
// (their painted extent and their click area alike), and the bar's content lies on the screen of that size.
void expect_text_page_within_bar(int width, int height) {
    select_tool(tool_kind_text);
    event_loop_state state{};
    run_until(state, [] { return first_window_needing_update() == nullptr; });
    palette_record* bar = palette_by_id(3);
    ASSERT_TRUE(bar && bar->window && bar->window->visible);
    ASSERT_EQ(bar->current_state_id, 9) << "the bar shows the text page";
    ASSERT_NE(bar->current_state, nullptr);
    Rect port{};
    get_window_port_rect(bar->window, &port);
    Rect content{};
    get_window_bounds(bar->window, window_bounds_content, &content);
    EXPECT_TRUE(text_page_within(content, Rect{0, 0, int16_t(height), int16_t(width)}))
        << "the bar at " << text_page_rect(content) << " off the " << width << " x " << height << " screen";

    for (const int16_t id : kTextPageElements) {
        SCOPED_TRACE(text_page_element_name(id));
        int found = 0;
        for (const palette_obj* o : bar->current_state->objects) {
            if (text_page_widget_element(o) != id) continue;
            ++found;
            EXPECT_TRUE(text_page_within(o->extent, port))
                << "painted at " << text_page_rect(o->extent) << ", the bar is " << text_page_rect(port);
            EXPECT_TRUE(text_page_within(o->bounds, port))
                << "clicked at " << text_page_rect(o->bounds) << ", the bar is " << text_page_rect(port);
            if (o->has_alt_rect()) {
                EXPECT_TRUE(text_page_within(o->alt_rect, port))
                    << "its box at " << text_page_rect(o->alt_rect);
            }
        }
        EXPECT_GT(found, 0) << "the page shows it";
    }

    // No control of the page paints over another, also where the page wraps into rows.
    std::vector<const palette_obj*> shown;
    for (const palette_obj* o : bar->current_state->objects)
        if (text_page_widget_element(o) != kNoElement) shown.push_back(o);
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Rect &a = shown[i]->extent, &b = shown[j]->extent;
            EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                << text_page_element_name(text_page_widget_element(shown[i])) << " at " << text_page_rect(a)
                << " over " << text_page_element_name(text_page_widget_element(shown[j])) << " at "
                << text_page_rect(b);
        }
}

// The rows the text page takes in the bar: its controls' distinct row tops.
size_t text_page_rows() {
    std::vector<int16_t> tops;
    for (const palette_obj* o : palette_by_id(3)->current_state->objects) {
        const int16_t middle = int16_t((o->extent.top + o->extent.bottom) / 2);
        bool seen = false;
        for (const int16_t t : tops)
            seen = seen || (middle / kPropertyBarWrappedRow) == (t / kPropertyBarWrappedRow);
        if (!seen) tops.push_back(middle);
    }
    return tops.size();
}

// Starts the program on a screen of that size and checks the page there, in the rows it should take.
void expect_text_page_on_screen(const char* size, size_t rows) {
    private_environment();
    setenv("GESSARY_SCREEN_SIZE", size, 1);
    ASSERT_TRUE(start_shell());
    int width = 0, height = 0;
    ASSERT_NE(display::frame(&width, &height), nullptr);
    expect_text_page_within_bar(width, height);
    EXPECT_EQ(text_page_rows(), rows);
    // The colours beside the bar make one strip with it, and the document area begins below them.
    Rect bar{}, side{};
    get_window_bounds(palette_by_id(3)->window, window_bounds_with_frame, &bar);
    get_window_bounds(palette_by_id(2)->window, window_bounds_with_frame, &side);
    EXPECT_EQ(side.top, bar.top);
    EXPECT_EQ(side.bottom, bar.bottom);
    EXPECT_EQ(side.left, bar.right);
}

TEST(TextPageProgram, DISABLED_EveryControlLiesInsideTheBar) {
    expect_text_page_on_screen("1280x800", 1);
}

TEST(TextPageProgram, EveryControlLiesInsideTheBar) {
    program_scenario::run("TextPageProgram", "EveryControlLiesInsideTheBar");
}

TEST(TextPageProgram, DISABLED_OnA1024ScreenThePageWrapsAndEveryControlLiesInsideTheBar) {
    expect_text_page_on_screen("1024x768", 2);
}

TEST(TextPageProgram, OnA1024ScreenThePageWrapsAndEveryControlLiesInsideTheBar) {
    program_scenario::run("TextPageProgram", "OnA1024ScreenThePageWrapsAndEveryControlLiesInsideTheBar");
}

// Before any text layer exists, the page shows the settings new text takes: the text, not its shadow, is
// edited, there is no shadow, the opacity is full and the text runs straight.
TEST(TextPageProgram, DISABLED_TheControlsShowTheSettingsBeforeAnyTextLayer) {
    private_environment();
    ASSERT_TRUE(start_shell());
    select_tool(tool_kind_text);
    const struct {
        int16_t element;
        int16_t index; // the pop-up's item from 0, or -1 for a value
        int32_t value;
    } shown[] = {
        {kElementTextSettingsFor, 1, 0},       // "Text"
        {kElementTextShadowState, 2, 0},       // "No Shadow"
        {kElementTextCurveStyle, 0, 0},        // "Straight"
        {kElementTextCompositeMethod, 0, 0},   // "Normal"
        {kElementTextOpacity, -1, 1 << 16},    // 100%
        {kElementTextPointSize, -1, 24 << 16}, // 24 points
        {kElementTextTracking, -1, 0x1000},    // 0.06
        {kElementTextLeading, -1, 1 << 16},    // 1.00
    };
    for (const auto& row : shown) {
        SCOPED_TRACE(text_page_element_name(row.element));
        if (row.index >= 0) {
            const palette_obj* popup = find_element_popup(row.element);
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->GetIndex(), row.index);
            continue;
        }
        const palette_obj* field = nullptr;
        for (const palette_obj* o : palette_by_id(3)->current_state->objects)
            if (text_page_widget_element(o) == row.element) field = o;
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetValue32(), row.value);
    }
}

TEST(TextPageProgram, TheControlsShowTheSettingsBeforeAnyTextLayer) {
    program_scenario::run("TextPageProgram", "TheControlsShowTheSettingsBeforeAnyTextLayer");
}

// A person's road to a text's curve mode and composite method: a press on the page's pop-up, its list
// opened over the box, the release on an item. Each choice changes the current text layer as one undo
// step, and Edit > Undo gives the layer and the pop-up back what they had.
TEST(TextPageProgram, DISABLED_ThePopUpsChangeTheTextAndUndoPutsItBack) {
    private_environment();
    ASSERT_TRUE(start_shell());
    ASSERT_TRUE(create_new_document(320, 240, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    select_tool(tool_kind_text);
    event_loop_state state{};
    program_scenario::click_in(
        static_cast<GrafPtr>(c->window),
        Rect{int16_t(c->picture_window_rect.top + 90), int16_t(c->picture_window_rect.left + 50),
             int16_t(c->picture_window_rect.top + 110), int16_t(c->picture_window_rect.left + 70)});
    ASSERT_TRUE(run_until(state, [&] { return current_layer_text(c) == ""; }))
        << "the click made a text layer";
    const text_block* b = as_text(static_cast<layer_header*>(c->current_layer))->block;
    palette_record* bar = palette_by_id(3);
    ASSERT_TRUE(bar && bar->window);

    const struct {
        int16_t element;
        int16_t item; // of the list, from 1
        int32_t (*read)(const text_block*);
    } choices[] = {
        {kElementTextCurveStyle, 3, [](const text_block* t) { return t->curve_mode; }}, // Turned
        {kElementTextCompositeMethod, 5,
         [](const text_block* t) { return int32_t(t->composite_method); }}, // Multiply
    };
    for (const auto& choice : choices) {
        SCOPED_TRACE(text_page_element_name(choice.element));
        auto* popup = static_cast<popup_object*>(find_element_popup(choice.element));
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->palette, bar) << "the text page's own pop-up";
        ASSERT_EQ(choice.read(b), 0);
        const size_t steps = undo_step_count(c);
        const Rect& box = popup->item_record.item_rect;
        const Point o = port_global_origin(bar->window);
        const int h = o.h + box.left + 10;
        const int v =
            o.v + box.top + 1 + (choice.item - 1) * popup_list_row_height + popup_list_row_height / 2;
        display::inject_mouse_move(o.h + (box.left + box.right) / 2, o.v + (box.top + box.bottom) / 2, 0, 0);
        display::inject_mouse_down(o.h + (box.left + box.right) / 2, o.v + (box.top + box.bottom) / 2,
                                   display::button_left, 0);
        display::inject_mouse_move(h, v, 0, 0);
        display::inject_mouse_up(h, v, display::button_left, 0);
        const int32_t chosen = choice.item - 1;
        ASSERT_TRUE(run_until(state, [&] { return choice.read(b) == chosen; })) << choice.read(b);
        EXPECT_EQ(popup->GetIndex(), chosen);
        EXPECT_EQ(undo_step_count(c), steps + 1) << "one undo step";
        run_command_by_guid(kGuidEditUndo, nullptr);
        run_until(state, [] { return first_window_needing_update() == nullptr; });
        EXPECT_EQ(choice.read(b), 0) << "undone";
        EXPECT_EQ(popup->GetIndex(), 0) << "the pop-up shows the undone value";
    }
}

TEST(TextPageProgram, ThePopUpsChangeTheTextAndUndoPutsItBack) {
    program_scenario::run("TextPageProgram", "ThePopUpsChangeTheTextAndUndoPutsItBack");
}

// Shows the page on the X server's screen, the program's screen as large, and writes the screen to the
// file under text/ in the build folder.
void show_text_page_under_xvfb(const char* size, const char* file) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    alarm(120); // a server that never answers ends the child instead of holding it
    private_environment();
    setenv("GESSARY_DISPLAY", "sdl", 1);
    setenv("GESSARY_SCREEN_SIZE", size, 1);
    ASSERT_TRUE(start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    ASSERT_TRUE(create_new_document(320, 240, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    event_loop_state state{};
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    select_tool(tool_kind_text);
    for (int i = 0; i < 20; ++i) {
        run_until(state, [] { return first_window_needing_update() == nullptr; });
        win32_present();
        usleep(20000);
    }
    ASSERT_TRUE(grab_x_screen(&pixels, &width, &height));
    expect_text_page_within_bar(width, height);
    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/text");
    const std::string path = std::string(GESSARY_BUILD_DIR) + "/text/" + file;
    EXPECT_TRUE(display::write_png_file(path, pixels.data(), width, height, width));
}

TEST(TextPageProgram, DISABLED_TheTextPageShowsUnderXvfb) {
    show_text_page_under_xvfb("1280x800", "text_page_xvfb.png");
}

TEST(TextPageProgram, TheTextPageShowsUnderXvfb) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("TextPageProgram", "TheTextPageShowsUnderXvfb");
}

TEST(TextPageProgram, DISABLED_TheTextPageShowsUnderXvfbAt1024) {
    show_text_page_under_xvfb("1024x768", "text_page_1024_xvfb.png");
}

TEST(TextPageProgram, TheTextPageShowsUnderXvfbAt1024) {
    xvfb_server server("1024x768x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("TextPageProgram", "TheTextPageShowsUnderXvfbAt1024");
}

} // namespace
