// The brush controls palette in the started program: a variant applied shows its settings on the sliders
// of its cards and its choices in the pop-ups (the impasto card's, the cards palette's method); the
// artists' oils card is written to ui-elements/brush_controls_palette.png.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "BrushControls/brush_setting_commands.h"
#include "Brushes/brush_controls_refresh.h"
#include "Brushes/brush_method_menus.h"
#include "Brushes/brush_variant.h"
#include "Controls/custom_slider.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_slider.h"
#include "Palettes/palette_window_events.h"
#include "Palettes/program_widgets.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "support/dialog_input.h"
#include "support/program_scenario.h"

namespace {

// Both DISABLED_ scenarios follow one path: start the shell, bring a card of the palette to the
// front, write values into the global current_variant, call refresh_brush_controls and run the
// event loop until no window is waiting to be drawn. They then read the widget objects themselves,
// not the screen, and write a picture of the window at the end. A plain run skips tests with that
// prefix; the enabled tests at the bottom hand the scenarios' names to program_scenario::run. The
// pop-up scenario also reads the cards palette, since the brush method is shown there.
constexpr int16_t kBrushControlsPaletteId = 5;
constexpr int16_t kOilsCard = 11;
constexpr int16_t kImpastoCard = 6;
constexpr int16_t kCardsPaletteId = 4;

TEST(BrushControlsPaletteProgram, DISABLED_AnAppliedVariantShowsOnTheSliders) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    event_loop_state state{};
    palette_record* palette = palette_by_id(kBrushControlsPaletteId);
    ASSERT_NE(palette, nullptr) << "loaded at start-up from the main resource file";
    ASSERT_NE(palette->window, nullptr);
    set_palette_state(palette, kOilsCard, true);
    show_window(palette->window);

    // Three different values, so a slider wired to a neighbour's setting fails; each is an exact
    // binary fraction, so the comparison below needs no tolerance.
    current_variant.oil_load = 0.75f;
    current_variant.oil_viscosity = 0.5f;
    current_variant.oil_wetness = 0.25f;
    refresh_brush_controls();
    // The predicate ends the loop once no window needs an update, so the picture written later
    // shows the refreshed sliders.
    program_scenario::run_until(state, [] { return first_window_needing_update() == nullptr; });

    palette_state* card = find_palette_state(palette, kOilsCard);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(pstring_text(card->name), "Artists' Oils");
    // The sliders hold 16.16 fixed point: 0.75 * 65536 = 49152, 0.5 gives 32768 and 0.25 gives
    // 16384.
    const struct {
        const char* element;
        int32_t shown;
    } rows[] = {{"Digital Oil Load", 49152}, {"Digital Oil Viscosity", 32768}, {"Digital Oil Wetness", 16384}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.element);
        const slider_object* found = nullptr;
        for (const palette_obj* w : card->objects)
            if (w->kind == palette_kind_slider && pstring_text(w->element_name) == r.element)
                found = static_cast<const slider_object*>(w);
        ASSERT_NE(found, nullptr);
        ASSERT_NE(found->slider, nullptr);
        // The slider refers to its value by pointer, so each link is asserted before the
        // dereference.
        ASSERT_NE(found->slider->value, nullptr);
        EXPECT_EQ(*found->slider->value, r.shown) << "the slider shows the variant's value";
    }
    EXPECT_FALSE(dialog_input::write_window_png(palette->window, "brush_controls_palette.png").empty());
}

// The pop-up of an element among the widgets (its current item counts from 1).
const popup_object* popup_of(const std::vector<palette_obj*>& widgets, const std::string& element) {
    // Gives the first match, or null when the element has no pop-up; the cast relies on the kind
    // having been tested first.
    for (const palette_obj* w : widgets)
        if (w->kind == palette_kind_popup && pstring_text(w->element_name) == element)
            return static_cast<const popup_object*>(w);
    return nullptr;
}

TEST(BrushControlsPaletteProgram, DISABLED_AnAppliedVariantShowsItsChoicesInThePopups) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    event_loop_state state{};
    palette_record* palette = palette_by_id(kBrushControlsPaletteId);
    ASSERT_TRUE(palette && palette->window);
    set_palette_state(palette, kImpastoCard, true);
    show_window(palette->window);
    palette_state* card = find_palette_state(palette, kImpastoCard);
    ASSERT_NE(card, nullptr);
    // Looked up once and reread after every refresh, so the test counts on the refresh changing
    // these same objects in place.
    const popup_object* draw_to = popup_of(card->objects, "Impasto Draw To");
    const popup_object* depth_method = popup_of(card->objects, "Impasto Depth Method");
    palette_record* cards = palette_by_id(kCardsPaletteId);
    ASSERT_NE(cards, nullptr);
    // This pop-up is searched for among the palette's own objects, not on one of its cards.
    const popup_object* method = popup_of(cards->objects, "Brush Method");
    ASSERT_TRUE(draw_to && depth_method && method);

    // Colour alone expects item 1 of the draw-to pop-up, depth alone item 2 and both together item
    // 3; the invert bit in the second row must not change that item. The depth item equals the
    // depth type in all three rows.
    const struct {
        int16_t mask, depth_type, pen_type;
        int16_t draw_to_item, depth_item;
    } rows[] = {
        {z_mask_draw_color | z_mask_draw_depth, 2, 17, 3, 2},
        {z_mask_draw_depth | z_mask_invert, 3, 13, 2, 3},
        {z_mask_draw_color, 1, 2, 1, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.pen_type);
        current_variant.z_drawing_mask = r.mask;
        current_variant.z_drawing_type = r.depth_type;
        current_variant.pen_type = r.pen_type;
        refresh_brush_controls();
        program_scenario::run_until(state, [] { return first_window_needing_update() == nullptr; });
        int16_t category = 0, submethod = 0;
        // The category counts from 0 and the pop-up's items from 1, hence the + 1 below; the
        // submethod is filled in but not compared.
        method_of_pen_type(r.pen_type, &category, &submethod);
        EXPECT_EQ(draw_to->current, r.draw_to_item);
        EXPECT_EQ(depth_method->current, r.depth_item);
        EXPECT_EQ(method->current, category + 1);
    }
    EXPECT_FALSE(dialog_input::write_window_png(palette->window, "brush_controls_impasto.png").empty());
}

// The strings repeat the scenario's name without its DISABLED_ prefix, so they have to be changed
// along with it.
TEST(BrushControlsPaletteProgram, AnAppliedVariantShowsItsChoicesInThePopups) {
    program_scenario::run("BrushControlsPaletteProgram", "AnAppliedVariantShowsItsChoicesInThePopups");
}

TEST(BrushControlsPaletteProgram, AnAppliedVariantShowsOnTheSliders) {
    program_scenario::run("BrushControlsPaletteProgram", "AnAppliedVariantShowsOnTheSliders");
}

} // namespace
