// The Brushes card of a started program, under the headless presenter: it shows the category and variant
// selectors of the current brush with their names beside them, and a category chosen by the user's clicks
// (the category selector pressed, a row of its list pressed) becomes the current brush's category, its
// name on the card. Written to brushes_card.png in the build folder for a person to look at. Runs in a child
// process of its own, since start-up fills process-wide state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "AppShell/main_loop.h"
#include "AppShell/mouse_down.h"
#include "Brushes/brush_library.h"
#include "Brushes/brush_selectors.h"
#include "Controls/drop_down_slider.h"
#include "Controls/ui_elements.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Palettes/card_palettes.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_window_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Display/headless_presenter.h"
#include "Platform/Win32/win32.h"
#include "support/program_scenario.h"
#include "support/window_png.h"

namespace {

using program_scenario::click_at;
using program_scenario::private_environment;
using program_scenario::run_until;
using program_scenario::start_shell;

constexpr int16_t kCurrentBrush = 135;
constexpr int16_t kCurrentVariant = 368;
constexpr int16_t kVariantNames = 369;

// The element's widget on a shown palette window (the widget page of the cards palette, never shown,
// holds one too).
palette_obj* shown_widget(int16_t id) {
    const element_slot& slot = element_registry[id];
    for (int16_t i = 0; slot.instances && i < slot.count; ++i) {
        palette_obj* w = reinterpret_cast<palette_obj**>(*slot.instances)[i];
        if (w && w->palette && w->palette->window && w->palette->window->visible) return w;
    }
    return nullptr;
}

Point centre_on_screen(const palette_obj* widget) {
    const Point o = port_global_origin(widget->palette->window);
    return Point{int16_t(o.v + (widget->bounds.top + widget->bounds.bottom) / 2),
                 int16_t(o.h + (widget->bounds.left + widget->bounds.right) / 2)};
}

TEST(BrushesCardProgram, DISABLED_TheSelectorsShowTheBrushAndAClickedCategoryBecomesCurrent) {
    private_environment();
    ASSERT_TRUE(start_shell());
    // The default layout shows the Brushes card with both selectors and their names.
    palette_obj* category = shown_widget(kCurrentBrush);
    palette_obj* variant = shown_widget(kCurrentVariant);
    palette_obj* names = shown_widget(kVariantNames);
    ASSERT_TRUE(category && variant && names);
    EXPECT_EQ(category->palette, variant->palette);
    EXPECT_EQ(category->palette, names->palette);
    EXPECT_EQ(category->display_state, 0);

    // The names beside the selectors are the current brush's.
    const std::string first_category = pstring_text(brush_library_state.category_name);
    ASSERT_FALSE(first_category.empty());
    EXPECT_EQ(pstring_text(get_split_label()->upper), first_category);
    EXPECT_EQ(pstring_text(get_split_label()->lower), pstring_text(brush_library_state.variant_name));

    // Another category, chosen as a user does: the category selector pressed, then its row in the list.
    CBrushSelector* selector = get_brush_selector();
    ASSERT_NE(selector, nullptr);
    ASSERT_GT(selector->Count(), 1);
    const int16_t wanted = selector->Current() == 0 ? 1 : 0;
    const std::string wanted_name = pstring_text(selector->GetItemName(wanted));
    event_loop_state loop{};
    const Point press = centre_on_screen(category);
    click_at(press.h, press.v);
    ASSERT_TRUE(run_until(loop, [&] { return selector->IsOpen(); })) << "the list pops up";
    WindowPtr* popup = get_selector_popup_window();
    ASSERT_TRUE(popup && *popup);
    // The row of the wanted category: the first point down the list's middle that lies on it.
    const int16_t across = int16_t((selector->View().left + selector->View().right) / 2);
    Point row{-1, across};
    for (int16_t v = selector->View().top; v < selector->View().bottom && row.v < 0; ++v)
        if (selector->ItemAtPoint(Point{v, across}) == wanted) row.v = int16_t(v + 3);
    ASSERT_GE(row.v, 0);
    set_port(*popup);
    local_to_global(&row);
    click_at(row.h, row.v);
    ASSERT_TRUE(
        run_until(loop, [&] { return pstring_text(brush_library_state.category_name) == wanted_name; }));
    EXPECT_FALSE(selector->IsOpen());
    EXPECT_EQ(pstring_text(get_split_label()->upper), wanted_name);
    EXPECT_EQ(pstring_text(get_split_label()->lower), pstring_text(brush_library_state.variant_name));
    EXPECT_FALSE(pstring_text(brush_library_state.variant_name).empty())
        << "the category's variant is current";

    draw_palette_rect(category->palette, nullptr, 0);
    EXPECT_FALSE(window_png::write_window(category->palette->window, "", "brushes_card.png").empty());
}

TEST(BrushesCardProgram, TheSelectorsShowTheBrushAndAClickedCategoryBecomesCurrent) {
    program_scenario::run("BrushesCardProgram", "TheSelectorsShowTheBrushAndAClickedCategoryBecomesCurrent");
}

} // namespace
