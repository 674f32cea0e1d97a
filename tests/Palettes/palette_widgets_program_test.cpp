// The palettes of a started program, under the headless presenter: start-up loads every definition with
// its widgets; the toolbox, the property bar on the brush's page, the colour palette and the cards
// palette opened to its full size are shown over the frame and written to palettes.png in the build
// folder for a person to look at. Each scenario runs in a child process of its own, since start-up fills
// process-wide state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "BrushControls/brush_setting_commands.h"
#include "Controls/custom_slider.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_slider.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/palette_window_events.h"
#include "Palettes/tool_selection.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Display/headless_presenter.h"
#include "Platform/Win32/win32.h"
#include "Platform/Win32/win32_constants.h"
#include "support/program_scenario.h"

namespace {

using program_scenario::private_environment;
using program_scenario::start_shell;

std::set<int16_t> kinds_of(const palette_record* p, const palette_state* s) {
    std::set<int16_t> kinds;
    for (const palette_obj* o : p->objects)
        kinds.insert(o->kind);
    if (s)
        for (const palette_obj* o : s->objects)
            kinds.insert(o->kind);
    return kinds;
}

// The screen pixel at a point of the palette's content.
uint32_t pixel(const palette_record* p, int16_t h, int16_t v) {
    int width = 0, height = 0;
    const uint32_t* frame = display::frame(&width, &height);
    const Point o = port_global_origin(p->window);
    return frame[size_t(o.v + v) * size_t(width) + size_t(o.h + h)] & 0xFFFFFF;
}

// How many pixels of the rectangle (content coordinates) have the colour.
int count_colour(const palette_record* p, const Rect& r, uint32_t rgb) {
    int n = 0;
    for (int16_t v = r.top; v < r.bottom; ++v)
        for (int16_t h = r.left; h < r.right; ++h)
            n += pixel(p, h, v) == rgb;
    return n;
}

TEST(PaletteWidgetsProgram, DISABLED_TheToolboxPropertyBarAndCardsShowTheirWidgets) {
    private_environment();
    ASSERT_TRUE(start_shell());
    palette_record* toolbox = palette_by_id(1);
    palette_record* colors = palette_by_id(2);
    palette_record* bar = palette_by_id(3);
    palette_record* cards = palette_by_id(4);
    ASSERT_TRUE(toolbox && colors && bar && cards);

    // Every widget kind the definitions use was built from its own record.
    const std::set<int16_t> on_cards = kinds_of(cards, nullptr);
    for (int16_t kind : {palette_kind_popup, palette_kind_edit_text, palette_kind_slider, palette_kind_text,
                         palette_kind_radio_btn, palette_kind_check_box, palette_kind_horiz_divider,
                         palette_kind_push_btn, palette_kind_scroll_bar, palette_kind_vertical_rail,
                         palette_kind_narrow_slider, palette_kind_horizontal_rail})
        EXPECT_TRUE(on_cards.count(kind)) << "kind " << kind;
    EXPECT_EQ(toolbox->current_state->objects.size(), 16u);
    EXPECT_EQ(toolbox->current_state->radio_groups.front()->choice, 0) << "the brush is chosen";

    // The brush is in hand from the start: the property bar shows its page.
    EXPECT_EQ(bar->current_state_id, 4);
    select_tool(tool_kind_brush);
    EXPECT_EQ(bar->current_state_id, 4);
    const std::set<int16_t> on_bar = kinds_of(bar, bar->current_state);
    EXPECT_TRUE(on_bar.count(palette_kind_slider));
    EXPECT_TRUE(on_bar.count(palette_kind_vertical_divider));

    if (cards->compact) toggle_palette_compact(cards);
    EXPECT_EQ(cards->compact, 0);
    const struct {
        palette_record* p;
        int16_t h, v;
    } places[] = {{toolbox, 20, 120}, {bar, 20, 60}, {colors, 100, 120}, {cards, 340, 120}};
    for (const auto& at : places) {
        move_window(at.p->window, at.h, at.v, false);
        set_palette_window_shown(at.p, true);
        draw_palette_rect(at.p, nullptr, 0);
    }
    win32_present();

    // The chosen brush icon shows its red tip; the bar's slider boxes are white; the cards' radio button
    // that is on shows its dot.
    EXPECT_GT(count_colour(toolbox, Rect{4, 2, 30, 28}, 0xC03020), 4);
    const palette_obj* opacity = nullptr;
    for (const palette_obj* o : bar->current_state->objects)
        if (o->kind == palette_kind_slider && o->name[0] == 7 && std::memcmp(o->name + 1, "Opacity", 7) == 0)
            opacity = o;
    ASSERT_NE(opacity, nullptr);
    // Its slider shows the brush's own opacity, not a value of its own.
    const custom_slider* knob = static_cast<const slider_object*>(opacity)->slider;
    ASSERT_TRUE(knob && knob->value);
    EXPECT_EQ(*knob->value, displayed_brush_opacity());
    EXPECT_GT(*knob->value, 0);
    const Rect box = opacity->alt_rect;
    EXPECT_GT(count_colour(bar,
                           Rect{int16_t(box.top + 2), int16_t(box.left + 2), int16_t(box.bottom - 2),
                                int16_t(box.left + 20)},
                           0xFFFFFF),
              50);
    EXPECT_GT(count_colour(cards, Rect{96, 10, 114, 24}, 0x000000), 3);

    int width = 0, height = 0;
    const uint32_t* frame = display::frame(&width, &height);
    ASSERT_NE(frame, nullptr);
    const int right = std::min(width, 960), bottom = std::min(height, 560);
    const char* dir = std::getenv("GESSARY_BUILD_DIR");
    const std::string path = std::string(dir && *dir ? dir : GESSARY_BUILD_DIR) + "/palettes.png";
    EXPECT_TRUE(display::write_png_file(path, frame, right, bottom, width));
}

// A click on a toolbox icon taken by the main loop, as a user's click is: it reaches the icon.
TEST(PaletteWidgetsProgram, DISABLED_AClickThroughTheMainLoopPicksATool) {
    private_environment();
    ASSERT_TRUE(start_shell());
    palette_record* toolbox = palette_by_id(1);
    ASSERT_TRUE(toolbox && toolbox->window && toolbox->current_state);
    move_window(toolbox->window, 20, 120, false);
    set_palette_window_shown(toolbox, true);
    draw_palette_rect(toolbox, nullptr, 0);
    win32_present();
    ASSERT_EQ(toolbox->current_state->radio_groups.front()->choice, 0);
    const palette_obj* second = toolbox->current_state->objects[1];
    program_scenario::click_in(toolbox->window, second->bounds);
    event_loop_state state{};
    EXPECT_TRUE(program_scenario::run_until(
        state, [&] { return toolbox->current_state->radio_groups.front()->choice == 1; }, 60));
}

// A palette text field clicked and typed into through the main loop, as a user does: the keys reach the
// field that holds the keyboard focus before the document's key handling.
TEST(PaletteWidgetsProgram, DISABLED_KeysReachThePaletteFieldWithTheFocus) {
    private_environment();
    ASSERT_TRUE(start_shell());
    palette_record* cards = palette_by_id(4);
    ASSERT_TRUE(cards && cards->window);
    if (cards->compact) toggle_palette_compact(cards);
    move_window(cards->window, 340, 120, false);
    set_palette_window_shown(cards, true);
    draw_palette_rect(cards, nullptr, 0);
    win32_present();
    palette_obj* field = nullptr;
    for (palette_obj* o : cards->objects)
        if (o->kind == palette_kind_edit_text && o->name[0] == 4 && std::memcmp(o->name + 1, "Name", 4) == 0)
            field = o;
    ASSERT_NE(field, nullptr);
    program_scenario::click_in(cards->window, field->bounds);
    for (char c : std::string("42")) {
        display::inject_key_down(c, static_cast<uint32_t>(c), 0);
        display::inject_key_up(c, 0);
    }
    event_loop_state state{};
    auto text = [&] {
        Str255 t{};
        field->GetText(t);
        return std::string(reinterpret_cast<const char*>(t + 1), t[0]);
    };
    EXPECT_TRUE(program_scenario::run_until(
        state, [&] { return text().find("42") != std::string::npos; }, 80))
        << text();
}

// With no document open, a click on a card palette's slider box gives the frame the keyboard (which hands
// it to the client window of the documents): the typed keys still reach the box.
TEST(PaletteWidgetsProgram, DISABLED_KeysReachACardSliderBoxWithNoDocumentOpen) {
    private_environment();
    ASSERT_TRUE(start_shell());
    slider_object* red = nullptr;
    for (palette_record* p : palette_list())
        if ((p->flags & kPaletteCards) && p->window && p->window->visible)
            for (palette_obj* card : p->objects)
                if (card->kind == palette_kind_score_card)
                    for (palette_obj* o : static_cast<score_card_object*>(card)->child_list())
                        if (o->kind == palette_kind_slider && o->name[0] == 3 &&
                            std::memcmp(o->name + 1, "Red", 3) == 0)
                            red = static_cast<slider_object*>(o);
    ASSERT_NE(red, nullptr) << "the Colors card shows at start";
    draw_palette_rect(red->palette, nullptr, 0);
    win32_present();
    program_scenario::click_in(red->palette->window, red->alt_rect);
    event_loop_state state{};
    ASSERT_TRUE(program_scenario::run_until(
        state, [&] { return get_palette_focus() == red; }, 80));
    display::inject_key_down(VK_END, 0, 0);
    display::inject_key_up(VK_END, 0);
    for (int i = 0; i < 4; ++i) {
        display::inject_key_down(VK_BACK, 8, 0);
        display::inject_key_up(VK_BACK, 0);
    }
    for (char c : std::string("200")) {
        display::inject_key_down(c, static_cast<uint32_t>(c), 0);
        display::inject_key_up(c, 0);
    }
    auto text = [&] {
        Str255 t{};
        red->text_box.get_text(t);
        return std::string(reinterpret_cast<const char*>(t + 1), t[0]);
    };
    EXPECT_TRUE(program_scenario::run_until(
        state, [&] { return text() == "200"; }, 80))
        << text();
}

TEST(PaletteWidgetsProgram, KeysReachACardSliderBoxWithNoDocumentOpen) {
    program_scenario::run("PaletteWidgetsProgram", "KeysReachACardSliderBoxWithNoDocumentOpen");
}

TEST(PaletteWidgetsProgram, KeysReachThePaletteFieldWithTheFocus) {
    program_scenario::run("PaletteWidgetsProgram", "KeysReachThePaletteFieldWithTheFocus");
}

TEST(PaletteWidgetsProgram, AClickThroughTheMainLoopPicksATool) {
    program_scenario::run("PaletteWidgetsProgram", "AClickThroughTheMainLoopPicksATool");
}

TEST(PaletteWidgetsProgram, TheToolboxPropertyBarAndCardsShowTheirWidgets) {
    program_scenario::run("PaletteWidgetsProgram", "TheToolboxPropertyBarAndCardsShowTheirWidgets");
}

} // namespace
