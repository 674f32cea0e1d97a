// The rubber stamp's and the eraser's own variants over the shipped library: the names their switches
// choose, a variant loaded on entering the tool and kept as a user copy on leaving it while the user's
// own variant stays current, and restoring the shipped settings by removing only the user copy.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "Base/current_document.h"
#include "Brushes/brush_library_quit.h"
#include "Brushes/current_variant.h"
#include "Brushes/tool_variants.h"
#include "Brushes/variant_kinds.h"
#include "Brushes/variant_swap.h"
#include "Controls/tool_property_bar.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_pages.h"
#include "Palettes/radio_group.h"
#include "Palettes/tool_selection.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Strokes/stroke_input.h"
#include "support/shipped_library.h"
#include "support/saved_globals.h"

namespace fs = std::filesystem;

namespace {

class ToolVariants : public shipped_library_test {
  protected:
    void SetUp() override {
        shipped_library_test::SetUp();
        tool_ = current_tool_kind;
        current_tool_kind = tool_kind_brush;
    }
    void TearDown() override {
        variant_swap_end_and_clear(stroke_variant_swap());
        set_eraser_mode(0);
        set_rubber_stamp_mode(0);
        current_tool_kind = tool_;
        shipped_library_test::TearDown();
    }
    int16_t tool_ = 0;
};

TEST_F(ToolVariants, TheSwitchesChooseTheVariantNames) {
    uint8_t category[256] = {}, variant[256] = {};
    eraser_names(category, variant);
    EXPECT_EQ(pstring_text(category), "Erasers");
    EXPECT_EQ(pstring_text(variant), "Eraser");
    // Another tool is current: only the switch changes.
    set_eraser_mode(1);
    EXPECT_EQ(eraser_mode(), 1);
    eraser_names(category, variant);
    EXPECT_EQ(pstring_text(variant), "Soft Eraser");
    set_rubber_stamp_mode(1);
    rubber_stamp_names(category, variant);
    EXPECT_EQ(pstring_text(category), "Cloners");
    EXPECT_EQ(pstring_text(variant), "Rubber Stamp");
    set_rubber_stamp_mode(0);
    rubber_stamp_names(category, variant);
    EXPECT_EQ(pstring_text(variant), "Soft Cloner");
}

TEST_F(ToolVariants, EnteringTheToolLoadsItsVariantAndLeavingKeepsItAsAUserCopy) {
    const std::string own = pstring_text(brush_library_state.variant_name);
    tool_variants_on_tool_change(tool_kind_brush, tool_kind_eraser);
    current_tool_kind = tool_kind_eraser;
    VariantSwap* swap = stroke_variant_swap();
    ASSERT_NE(variant_swap_target(swap), nullptr);
    EXPECT_EQ(pstring_text(variant_swap_target(swap)->variant_name), "Eraser");
    EXPECT_EQ(pstring_text(brush_library_state.variant_name), own) << "the user's own variant stays current";
    variant_swap_target(swap)->radius = 33.0f;
    tool_variants_on_tool_change(tool_kind_eraser, tool_kind_brush);
    current_tool_kind = tool_kind_brush;
    const std::string copy = user_library() + "Erasers/c_Eraser.xml";
    EXPECT_TRUE(fs::is_regular_file(copy));
    EXPECT_EQ(variant_swap_target(swap), nullptr);
    // Back in the eraser its changed size is there; restoring removes only the user copy.
    current_tool_kind = tool_kind_eraser;
    tool_variants_on_tool_change(tool_kind_brush, tool_kind_eraser);
    ASSERT_NE(variant_swap_target(swap), nullptr);
    EXPECT_FLOAT_EQ(variant_swap_target(swap)->radius, 33.0f);
    EXPECT_TRUE(restore_default_eraser_variant());
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_TRUE(fs::is_regular_file(program_library() + "Erasers/Eraser.xml"));
    ASSERT_NE(variant_swap_target(swap), nullptr);
    EXPECT_NE(variant_swap_target(swap)->radius, 33.0f) << "the shipped settings again";
    EXPECT_FALSE(restore_default_eraser_variant()) << "nothing left to restore";
}

TEST_F(ToolVariants, TheEraserModifierSwitchesToItsAlternateVariantWhileHeld) {
    current_tool_kind = tool_kind_eraser;
    tool_variants_on_tool_change(tool_kind_brush, tool_kind_eraser);
    VariantSwap* swap = stroke_variant_swap();
    ASSERT_NE(variant_swap_target(swap), nullptr);
    EXPECT_EQ(pstring_text(variant_swap_target(swap)->variant_name), "Eraser");
    set_eraser_alternate(1);
    ASSERT_NE(variant_swap_target(swap), nullptr);
    EXPECT_EQ(pstring_text(variant_swap_target(swap)->variant_name), "Soft Eraser");
    // With the mode switch set as well, exactly one is no longer set.
    set_eraser_mode(1);
    EXPECT_EQ(pstring_text(variant_swap_target(swap)->variant_name), "Soft Eraser")
        << "the mode clears the alternate";
    set_eraser_alternate(1);
    EXPECT_EQ(pstring_text(variant_swap_target(swap)->variant_name), "Eraser");
    // Another tool: the alternate switch is left alone.
    current_tool_kind = tool_kind_brush;
    set_eraser_alternate(0);
    current_tool_kind = tool_kind_eraser;
    set_eraser_alternate(1);
    EXPECT_EQ(pstring_text(variant_swap_target(swap)->variant_name), "Eraser");
}

// A radio button that draws nothing.
struct quiet_radio : radio_btn_object {
    void Redraw(bool) override {}
};

// The tool property bar (palette window 3) with the eraser's page, whose first widget is a radio button
// of a group of count choices (two buttons in the ring), the first one on.
struct eraser_page {
    layer_window window;
    palette_window_record record;
    palette_page page;
    quiet_radio buttons[2];
    radio_group group;
    saved_globals kept;
    explicit eraser_page(int16_t count, int16_t page_id = 14) {
        page.id = page_id;
        page.next = &page;
        record.window = &window;
        record.pages = &page;
        record.content_height = 30;
        palette_obj* head = &buttons[0];
        group = radio_group{nullptr, 0, 1, count, kRadioGroupButtons, &buttons[0]};
        for (int i = 0; i < 2; ++i) {
            buttons[i].item = int16_t(1 + i);
            buttons[i].group = &group;
            buttons[i].palette = &window;
            buttons[i].siblings = &page.objects;
            buttons[i].next = &buttons[(i + 1) % 2];
        }
        buttons[0].on = 1;
        page.objects = head;
        page.count = 2;
        kept.keep(palette_window_array());
        palette_window_array().assign(4, nullptr);
        palette_window_array()[kPropertyBarIndex] = &record;
    }
    ~eraser_page() {
        // Loading a tool's variant rebuilds the bar's page: what it added goes with the page.
        remove_property_bar_widgets(&page);
    }
};

TEST_F(ToolVariants, TheEraserPageShowsTheModeInItsFirstRadioGroup) {
    struct row {
        const char* what;
        int16_t tool;
        int16_t count;
        int16_t page;
        uint8_t on;
        int16_t choice_after;
    } rows[] = {
        {"mode on", 11, 2, 14, 1, 0},        {"mode off", 11, 2, 14, 0, 1},
        {"another tool", 1, 2, 14, 0, 0},    {"a group of one choice", 11, 1, 14, 0, 0},
        {"no eraser page", 11, 2, 12, 0, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        eraser_page bar(r.count, r.page);
        current_tool_kind = r.tool;
        show_eraser_mode(r.on);
        EXPECT_EQ(bar.group.choice, r.choice_after);
        EXPECT_EQ(bar.buttons[r.choice_after].on, 1);
    }
    // Fewer than four palette windows: nothing to show it in.
    eraser_page bar(2);
    palette_window_array().resize(3);
    current_tool_kind = tool_kind_eraser;
    show_eraser_mode(0);
    EXPECT_EQ(bar.group.choice, 0);
}

TEST_F(ToolVariants, TheEraserSwitchesShowTheirModeOnThePropertyBar) {
    eraser_page bar(2);
    current_tool_kind = tool_kind_eraser;
    tool_variants_on_tool_change(tool_kind_brush, tool_kind_eraser);
    set_eraser_mode(1);
    EXPECT_EQ(bar.group.choice, 0);
    // The alternate held: exactly one switch is no longer set.
    set_eraser_alternate(1);
    EXPECT_EQ(bar.group.choice, 1);
    set_eraser_alternate(0);
    EXPECT_EQ(bar.group.choice, 0);
    set_eraser_mode(0);
    EXPECT_EQ(bar.group.choice, 1);
}

TEST_F(ToolVariants, TheRubberStampShowsItsCategoryWhileItIsTheToolAndTheUsersComesBack) {
    ASSERT_TRUE(select_category_by_name(reinterpret_cast<const uint8_t*>("\x07Pencils")));
    const std::string variant = pstring_text(brush_library_state.variant_name);
    current_tool_kind = tool_kind_rubber_stamp;
    tool_variants_on_tool_change(tool_kind_brush, tool_kind_rubber_stamp);
    EXPECT_EQ(pstring_text(brush_library_state.category_name), "Cloners");
    EXPECT_EQ(brush_category_pending, 1);
    EXPECT_EQ(brush_tool_switch, 1);
    EXPECT_TRUE(is_rubber_stamp_category(brush_library_state.category_name));
    // Shown once: a second call keeps the user's category to come back to.
    show_tool_category();
    current_tool_kind = tool_kind_brush;
    tool_variants_on_tool_change(tool_kind_rubber_stamp, tool_kind_brush);
    EXPECT_EQ(pstring_text(brush_library_state.category_name), "Pencils");
    EXPECT_EQ(pstring_text(brush_library_state.variant_name), variant);
    EXPECT_EQ(brush_category_pending, 0);
    restore_brush_category_selector();
    EXPECT_EQ(pstring_text(brush_library_state.category_name), "Pencils") << "nothing pending";

    // Quitting while the rubber stamp's category is shown puts the user's back.
    show_tool_category();
    EXPECT_EQ(pstring_text(brush_library_state.category_name), "Cloners");
    restore_pending_brush_category();
    EXPECT_EQ(pstring_text(brush_library_state.category_name), "Pencils");
    EXPECT_FALSE(is_rubber_stamp_category(brush_library_state.category_name));
}

TEST_F(ToolVariants, ChoosingAVariantRebuildsThePropertyBarWithTheSettingsItUses) {
    eraser_page bar(2, 4);
    current_tool_kind = tool_kind_brush;
    auto added = [&] {
        int n = 0;
        palette_obj* o = bar.page.objects;
        for (int16_t i = 0; o && i < bar.page.count; ++i, o = o->next)
            if (o->flags & kPropertyBarAdded) ++n;
        return n;
    };
    auto choose = [](const char* category, const char* variant) {
        uint8_t library[64] = {}, c[256] = {}, v[256] = {};
        for (auto [out, text] :
             {std::pair{library, "Gessary Brushes"}, std::pair{c, category}, std::pair{v, variant}}) {
            out[0] = uint8_t(std::strlen(text));
            std::memcpy(out + 1, text, out[0]);
        }
        return load_variant_by_names(library, c, v, false);
    };
    ASSERT_TRUE(choose("Pens", "Fine Point"));
    ASSERT_FALSE(variant_uses_grain(current_variant));
    const int without_grain = added();
    EXPECT_GT(without_grain, 0);
    ASSERT_TRUE(choose("Pencils", "Grainy Pencil"));
    ASSERT_TRUE(variant_uses_grain(current_variant));
    EXPECT_GT(added(), without_grain);
    ASSERT_TRUE(choose("Pens", "Fine Point"));
    EXPECT_EQ(added(), without_grain);
}

// The tool property bar in the palette list, a page for each tool, so that tools are selected as the
// toolbox selects them.
struct tool_bar_palette {
    tool_bar_palette() {
        auto* bar = new palette_record();
        bar->palette_id = kToolPropertyBarId;
        for (int16_t id = 1; id <= 14; ++id) {
            auto* page = new palette_state();
            page->state_id = id;
            page->palette = bar;
            bar->states.push_back(page);
        }
        add_palette_to_list(bar);
    }
    ~tool_bar_palette() { dispose_all_palettes(); }
};

// Chooses item index of the variant selector, or the named category of the category selector, as a click
// in the selector does.
void choose_variant_item(int16_t index) {
    CVariantSelector* selector = get_variant_selector();
    ASSERT_NE(selector, nullptr);
    ASSERT_TRUE(selector->SetCurrentItem(index));
    selector->CommitChoice();
}

void choose_category(const char* name) {
    uint8_t p[256] = {};
    p[0] = uint8_t(std::strlen(name));
    std::memcpy(p + 1, name, p[0]);
    CBrushSelector* selector = get_brush_selector();
    ASSERT_NE(selector, nullptr);
    ASSERT_TRUE(selector->SelectItemByName(p));
    selector->CommitChoice();
}

TEST_F(ToolVariants, ChoosingAVariantWhileAnotherToolIsInHandTakesTheBrushTool) {
    struct row {
        const char* what;
        int16_t tool;
        uint8_t tool_switch;
        int16_t tool_after;
    } rows[] = {
        {"the eraser", 11, 1, 1},
        {"the text tool", 16, 1, 1},
        {"the paint bucket", 23, 1, 1},
        {"the brush already", 1, 1, 1},
        {"while a tool's category is being shown", 23, 0, 23},
    };
    tool_bar_palette bar;
    ASSERT_TRUE(select_category_by_name(reinterpret_cast<const uint8_t*>("\x04Pens")));
    ASSERT_GE(variant_count(), 2);
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        select_tool(r.tool);
        ASSERT_EQ(current_tool_kind, r.tool);
        const int16_t other = int16_t(current_variant_number() == 1 ? 1 : 0);
        brush_tool_switch = r.tool_switch;
        choose_variant_item(other);
        brush_tool_switch = 1;
        EXPECT_EQ(current_tool_kind, r.tool_after);
        uint8_t name[256] = {};
        ASSERT_TRUE(variant_name_at(int16_t(other + 1), name));
        EXPECT_EQ(pstring_text(brush_library_state.variant_name), pstring_text(name))
            << "the variant chosen is current";
        EXPECT_EQ(pstring_text(brush_library_state.category_name), "Pens");
        select_tool(tool_kind_brush);
    }
    // Leaving the eraser for the brush kept the eraser's own variant.
    EXPECT_TRUE(fs::is_regular_file(user_library() + "Erasers/c_Eraser.xml"));
    // The category shown chosen again in the category selector takes the brush tool as well.
    select_tool(tool_kind_paint_bucket);
    choose_category("Pens");
    EXPECT_EQ(current_tool_kind, tool_kind_brush);
    EXPECT_EQ(pstring_text(brush_library_state.category_name), "Pens");
}

TEST_F(ToolVariants, ChoosingFromTheRubberStampsCategoryKeepsTheToolAndAnotherCategoryTakesTheBrush) {
    tool_bar_palette bar;
    ASSERT_TRUE(select_category_by_name(reinterpret_cast<const uint8_t*>("\x07Pencils")));
    select_tool(tool_kind_rubber_stamp);
    ASSERT_EQ(pstring_text(brush_library_state.category_name), "Cloners");
    ASSERT_EQ(brush_category_pending, 1);
    ASSERT_GE(variant_count(), 2);

    // A variant of the rubber stamp's own category: the rubber stamp stays in hand.
    const int16_t other = int16_t(current_variant_number() == 1 ? 1 : 0);
    choose_variant_item(other);
    EXPECT_EQ(current_tool_kind, tool_kind_rubber_stamp);
    EXPECT_EQ(pstring_text(brush_library_state.category_name), "Cloners");
    EXPECT_EQ(brush_category_pending, 1);

    // Another category: the brush tool, with the category and the variant chosen (not the category kept
    // from before the rubber stamp), and the rubber stamp's variant kept as it was left.
    choose_category("Pens");
    EXPECT_EQ(current_tool_kind, tool_kind_brush);
    EXPECT_EQ(pstring_text(brush_library_state.category_name), "Pens");
    EXPECT_EQ(brush_category_pending, 0);
    EXPECT_EQ(brush_tool_switch, 1);
    CVariantSelector* variants = get_variant_selector();
    ASSERT_NE(variants, nullptr);
    EXPECT_EQ(pstring_text(variants->Category()), "Pens");
    EXPECT_TRUE(fs::is_regular_file(program_library() + "Pens/" +
                                    pstring_text(brush_library_state.variant_name) + ".xml"))
        << pstring_text(brush_library_state.variant_name);
    EXPECT_TRUE(fs::is_regular_file(user_library() + "Cloners/c_Soft Cloner.xml"));
    EXPECT_EQ(rubber_stamp_active, 1);
    // Nothing is left to come back to.
    restore_brush_category_selector();
    EXPECT_EQ(pstring_text(brush_library_state.category_name), "Pens");
}

} // namespace
