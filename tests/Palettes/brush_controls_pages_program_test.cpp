// Window > Brush Control Palettes in a started program with a document open, under the headless presenter:
// each panel's item shows the brush controls palette at that panel, in front, on the screen, sized to the
// panel and holding its widgets; chosen again it puts the palette away. "Brush Controls" shows and hides
// the palette at the panel it holds. The General panel is written to brush_controls_general.png in the
// build folder for a person to look at. Runs in a child process of its own, since start-up fills
// process-wide state.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AppShell/main_loop.h"
#include "Base/app_globals.h"
#include "Controls/dialog_numbers.h"
#include "DocumentWindows/document_window_open.h"
#include "Palettes/palette_commands.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_window_drawing.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"
#include "support/frame_menu_items.h"
#include "support/program_scenario.h"
#include "support/window_png.h"

namespace {

using program_scenario::private_environment;
using program_scenario::run_until;
using program_scenario::start_shell;

Rect frame_of(WindowPtr w) {
    Rect r{};
    get_window_bounds(w, window_bounds_with_frame, &r);
    return r;
}

// The frame window's client area in screen coordinates: what the user sees of the program.
Rect client_area() {
    RECT client{};
    GetClientRect(g_shell.frame_window, &client);
    POINT tl{client.left, client.top}, br{client.right, client.bottom};
    ClientToScreen(g_shell.frame_window, &tl);
    ClientToScreen(g_shell.frame_window, &br);
    return Rect{int16_t(tl.y), int16_t(tl.x), int16_t(br.y), int16_t(br.x)};
}

// Chooses the item of Window > Brush Control Palettes as the bar hands a chosen item to the program and
// runs the loop until done().
bool choose(const std::string& item, const std::function<bool()>& done) {
    const UINT command = frame_menu_items::command_at({"Window", "Brush Control Palettes", item});
    EXPECT_NE(command, 0u) << item;
    if (!command) return false;
    SendMessageA(g_shell.frame_window, WM_COMMAND, command, 0);
    event_loop_state loop{};
    return run_until(loop, done);
}

// The palette shows the page named, where the user sees it: visible, its frame within the program's area
// and clear of the other shown palettes, its content the page's size, on the screen and covered by no
// window, the element's widget among the page's widgets, and each of them with its label inside that
// content.
void expect_seen_at(palette_record* p, const std::string& page, const std::string& element) {
    ASSERT_TRUE(p->window->visible);
    ASSERT_NE(p->current_state, nullptr);
    EXPECT_EQ(pstring_text(p->current_state->name), page);

    const Rect area = client_area(), place = frame_of(p->window);
    EXPECT_GE(place.left, area.left);
    EXPECT_GE(place.top, area.top);
    EXPECT_LE(place.right, area.right);
    EXPECT_LE(place.bottom, area.bottom);
    for (palette_record* other : palette_list()) {
        if (other == p || !other->window || !other->window->visible) continue;
        Rect both{};
        EXPECT_FALSE(rect_intersect(place, frame_of(other->window), &both))
            << "palette " << other->palette_id;
    }

    Rect content{};
    get_window_port_rect(p->window, &content);
    EXPECT_EQ(content.right - content.left, p->current_state->width);
    EXPECT_EQ(content.bottom - content.top, p->current_state->full_height);
    EXPECT_GE(p->current_state->full_height, 40) << "a real size";
    RgnHandle seen = get_window_visible_region(p->window);
    ASSERT_NE(seen, nullptr);
    Rect seen_box{};
    get_region_bounds(seen, &seen_box);
    EXPECT_TRUE(is_rectangular_region(seen)) << "all of it in sight";
    EXPECT_EQ(seen_box.top, content.top);
    EXPECT_EQ(seen_box.left, content.left);
    EXPECT_EQ(seen_box.bottom, content.bottom);
    EXPECT_EQ(seen_box.right, content.right);

    bool named = false;
    for (const palette_obj* w : p->current_state->objects) {
        const std::string name = pstring_text(w->element_name);
        named = named || name == element;
        SCOPED_TRACE(name.empty() ? pstring_text(w->name) : name);
        EXPECT_GE(w->extent.left, content.left) << "the widget with its label within the palette";
        EXPECT_GE(w->extent.top, content.top);
        EXPECT_LE(w->extent.right, content.right);
        EXPECT_LE(w->extent.bottom, content.bottom);
    }
    EXPECT_TRUE(named) << element;
}

TEST(BrushControlsPagesProgram, DISABLED_EachItemShowsItsPanelAndPutsItAway) {
    private_environment();
    ASSERT_TRUE(start_shell());
    palette_record* p = palette_by_id(kBrushControlsPaletteId);
    ASSERT_TRUE(p && p->window);
    ASSERT_FALSE(p->window->visible) << "hidden until the user asks for it";
    ASSERT_TRUE(create_new_document(400, 300, 72.0, unit_pixels, unit_pixels, unit_pixels, 0x00FFFFFFu, 0));

    const struct {
        const char* item;
        const char* page;
        const char* element; // a widget of the page
    } rows[] = {
        {"General", "General", "Dab Type"},
        {"Size", "Size", "Brush Size"},
        {"Spacing", "Spacing", "Dab Spacing Size"},
        {"Angle", "Angle", "Brush Angle"},
        {"Bristle", "Bristle", "Bristle Thickness"},
        {"Well", "Well", "Brush Resaturation"},
        {"Rake", "Rake", "Rake Contact Angle"},
        {"Random", "Jitter", "Dab Location Randomness"},
        {"Mouse", "Mouse", "Mouse Pressure"},
        {"Cloning", "Cloning", "Clone Location Randomness"},
        {"Impasto", "Impasto", "Impasto Draw To"},
        {"Water", "Water", "Brush Wetness"},
        {"Liquid Ink", "Liquid Ink", "Brush Liquid Ink Type"},
        {"Artists' Oils", "Artists' Oils", "Digital Oil Load"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.item);
        ASSERT_TRUE(
            choose(r.item, [&] { return p->window->visible && first_window_needing_update() == nullptr; }));
        expect_seen_at(p, r.page, r.element);
        ASSERT_TRUE(choose(r.item, [&] { return !p->window->visible; })) << "chosen again, it goes";
    }

    // From one panel to another while shown: the palette stays and turns to the other panel.
    ASSERT_TRUE(choose("General", [&] { return p->window->visible; }));
    ASSERT_TRUE(
        choose("Size", [&] { return p->current_state && pstring_text(p->current_state->name) == "Size"; }));
    EXPECT_TRUE(p->window->visible);

    // Brush Controls puts it away and brings it back at the panel it holds.
    ASSERT_TRUE(choose("Brush Controls", [&] { return !p->window->visible; }));
    ASSERT_TRUE(choose("Brush Controls", [&] { return p->window->visible; }));
    expect_seen_at(p, "Size", "Brush Size");

    // The pages no item names keep their widgets and pop-up labels inside the palette too.
    for (const palette_state* page : p->states) {
        SCOPED_TRACE(pstring_text(page->name));
        for (const palette_obj* w : page->objects) {
            if (w->kind == palette_kind_text) continue; // a slider's label, cut to its place
            SCOPED_TRACE(pstring_text(w->name));
            EXPECT_GE(w->extent.left, 0);
            EXPECT_LE(w->extent.right, page->width);
        }
    }

    ASSERT_TRUE(choose("General", [&] { return pstring_text(p->current_state->name) == "General"; }));
    draw_palette_rect(p, nullptr, 0);
    EXPECT_FALSE(window_png::write_window(p->window, "", "brush_controls_general.png").empty());
}

TEST(BrushControlsPagesProgram, EachItemShowsItsPanelAndPutsItAway) {
    program_scenario::run("BrushControlsPagesProgram", "EachItemShowsItsPanelAndPutsItAway");
}

} // namespace
