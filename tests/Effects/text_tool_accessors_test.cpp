// The text tool's settings as one record: each setter keeps its value there and tells every control of
// its element; with a text layer current the applied value goes to the text or to its shadow as the
// settings target says, without one only the tool's own default changes; switching the target loads that
// part's values; the seven sliders are bound to their settings, and binding one lets the next drag open
// an undo step of its own; element 331's pop-ups are set up with the font menu; the two conversions record
// their header-alone tokens, which print, compile back and play.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Base/current_document.h"
#include "Controls/custom_slider.h"
#include "Controls/dialog_items.h"
#include "Controls/element_binders.h"
#include "Controls/element_ids.h"
#include "DrawKit/scan_converter.h"
#include "Effects/text_tool_accessors.h"
#include "Palettes/element_proc_owners.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "SelectionOps/text_script_commands.h"
#include "Text/font_menu.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"
#include "Text/text_script_tokens.h"
#include "Text/text_tool_commands.h"
#include "Text/text_tool_settings.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/named_test_fonts.h"
#include "support/recording_widget.h"
#include "support/saved_globals.h"
#include "support/undo_lists.h"

namespace text_tool_accessors_test {

using Bytes = std::vector<uint8_t>;

class TextToolAccessors : public ::testing::Test {
  protected:
    void SetUp() override {
        kept_.keep(current_canvas, g_text_tool);
        g_text_tool = initial_text_tool_settings;
        register_element_procedures();
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("text_tool_accessors"));
        reset_undo_pool_for_testing();
        reset_font_menu();
        if (scan_converter == nullptr) scan_converter = made_converter_ = new_scan_converter();
        fonts_ = std::make_unique<testfonts::font_set>();
        doc_ = new_canvas(80, 200, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(doc_, nullptr);
        current_canvas = doc_;
        scripts_.start("text_tool_accessors");
    }
    void TearDown() override {
        scripts_.stop();
        reset_font_menu();
        current_canvas = nullptr;
        dispose_picture(doc_);
        fonts_.reset();
        if (made_converter_ != nullptr) {
            scan_converter = nullptr;
            delete made_converter_;
        }
        kept_.put_back();
    }
    // A text layer typed into the document, the current layer; null (the test skipped) without fonts.
    text_layer* typed() {
        if (fonts_->add("Alpha Sans") == nullptr) return nullptr;
        text_layer* l = make_text_layer_at(current_canvas, 20 << 16, 40 << 16);
        if (l != nullptr) text_insert_char(l->block, 'H', 1);
        return l;
    }

    canvas* doc_ = nullptr;
    CScanConverter* made_converter_ = nullptr;
    std::unique_ptr<testfonts::font_set> fonts_;
    pictest::layer_scripts scripts_;
    saved_globals kept_;
};

struct value_row {
    const char* what;
    void (*set)(int32_t);
    int32_t text_tool_settings::*setting;
    int16_t element;
};
constexpr value_row kValues[] = {
    {"point size", set_text_point_size, &text_tool_settings::point_size, kElementTextPointSize},
    {"leading", set_text_leading, &text_tool_settings::leading, kElementTextLeading},
    {"tracking", set_text_tracking, &text_tool_settings::tracking, kElementTextTracking},
    {"opacity", set_text_opacity, &text_tool_settings::opacity, kElementTextOpacity},
    {"blur", set_text_blur, &text_tool_settings::blur, kElementTextBlur},
    {"blur direction", set_text_blur_direction, &text_tool_settings::blur_direction,
     kElementTextBlurDirection},
    {"curve centering", set_text_curve_centering, &text_tool_settings::curve_centering,
     kElementTextCurveCentering},
};

TEST_F(TextToolAccessors, EachSetterKeepsTheOneRecordAndTellsEveryControlOfItsElement) {
    for (const value_row& r : kValues) {
        SCOPED_TRACE(r.what);
        element_listener first(r.element), second(r.element);
        r.set(0x2A000);
        EXPECT_EQ(g_text_tool.*r.setting, 0x2A000);
        for (const element_listener* l : {&first, &second}) {
            EXPECT_EQ(l->heard().value32, 0x2A000);
            ASSERT_FALSE(l->heard().redraw_flags.empty());
            EXPECT_FALSE(l->heard().redraw_flags.back()) << "sent without redraw";
        }
    }
    element_listener font(kElementTextFont);
    set_text_font_index(1);
    EXPECT_EQ(g_text_tool.font_entry, 1);
    EXPECT_EQ(font.heard().value16, 0) << "a stored index of 1 shows the pop-up's first item";
    set_text_point_size(30 << 16);
    EXPECT_FLOAT_EQ(get_text_point_size(), 30.0f);
}

// The target-dependent settings go to the text (target 0) or to its shadow (1) of the current layer; the
// other part keeps its value. Without a text layer only the tool's setting changes.
TEST_F(TextToolAccessors, AppliedValuesGoToTheTextOrItsShadowByTheTarget) {
    struct row {
        const char* what;
        void (*set)(int32_t);
        void (*commit)();
        float text_block::*text;
        float text_block::*shadow;
        float value;
    };
    const row rows[] = {
        {"opacity", set_text_opacity, commit_text_opacity, &text_block::opacity, &text_block::shadow_opacity,
         0.25f},
        {"blur", set_text_blur, commit_text_blur, &text_block::blur, &text_block::shadow_blur, 3.0f},
        {"blur direction", set_text_blur_direction, commit_text_blur_direction, &text_block::motion_dir,
         &text_block::shadow_motion_dir, 1.5f},
    };
    text_layer* l = typed();
    if (l == nullptr) GTEST_SKIP() << "no fonts installed";
    for (int16_t target : {int16_t{0}, int16_t{1}}) {
        for (const row& r : rows) {
            SCOPED_TRACE(std::string(r.what) + (target == 0 ? " to the text" : " to the shadow"));
            set_text_settings_target(target);
            ASSERT_EQ(text_settings_target(), target);
            const float text_before = l->block->*r.text, shadow_before = l->block->*r.shadow;
            const size_t steps = undo_step_count(doc_);
            r.set(static_cast<int32_t>(r.value * 65536.0f));
            r.commit();
            EXPECT_FLOAT_EQ(l->block->*(target == 0 ? r.text : r.shadow), r.value);
            EXPECT_FLOAT_EQ(l->block->*(target == 0 ? r.shadow : r.text),
                            target == 0 ? shadow_before : text_before)
                << "the other part keeps its own";
            EXPECT_EQ(undo_step_count(doc_), steps + 1);
            ASSERT_TRUE(perform_undo(false));
            EXPECT_FLOAT_EQ(l->block->*r.text, text_before);
            EXPECT_FLOAT_EQ(l->block->*r.shadow, shadow_before);
        }
    }
    // The tool's defaults alone: no layer takes the value and no step is made.
    set_text_settings_target(0);
    set_current_layer(doc_, nullptr);
    const float opacity = l->block->opacity;
    const size_t steps = undo_step_count(doc_);
    set_text_opacity(1 << 14);
    commit_text_opacity();
    EXPECT_EQ(g_text_tool.opacity, 1 << 14);
    EXPECT_FLOAT_EQ(l->block->opacity, opacity);
    EXPECT_EQ(undo_step_count(doc_), steps);
}

TEST_F(TextToolAccessors, SwitchingTheTargetLoadsThatPartsValuesIntoTheControls) {
    text_layer* l = typed();
    if (l == nullptr) GTEST_SKIP() << "no fonts installed";
    set_opacity(l->block, 0.75f);
    set_shadow_opacity(l->block, 0.25f);
    set_shadow_blur(l->block, 2.0f);
    element_listener settings_for(kElementTextSettingsFor), opacity(kElementTextOpacity),
        blur(kElementTextBlur);
    set_text_settings_target(1);
    EXPECT_EQ(text_settings_target(), 1);
    EXPECT_EQ(settings_for.heard().value16, 0) << "element 335 shows 1 - target";
    EXPECT_EQ(g_text_tool.opacity, static_cast<int32_t>(0.25f * 65536.0f + 0.5f));
    EXPECT_EQ(g_text_tool.blur, 2 << 16);
    EXPECT_EQ(opacity.heard().value32, g_text_tool.opacity);
    EXPECT_EQ(blur.heard().value32, 2 << 16);
    const size_t sent = opacity.heard().calls.size();
    set_text_settings_target(1);
    EXPECT_EQ(opacity.heard().calls.size(), sent) << "the same target again only sends element 335";
    set_text_settings_target(0);
    EXPECT_EQ(settings_for.heard().value16, 1);
    EXPECT_EQ(g_text_tool.opacity, static_cast<int32_t>(0.75f * 65536.0f + 0.5f));
    // Without a text layer the target switches but no value is loaded.
    set_current_layer(doc_, nullptr);
    g_text_tool.opacity = 7;
    set_text_settings_target(1);
    EXPECT_EQ(text_settings_target(), 1);
    EXPECT_EQ(g_text_tool.opacity, 7);
}

// Each of the seven text sliders is bound to its setting through the binders, by its command's name or
// number; a binding ends the drag in progress, so the next value opens an undo step of its own.
TEST_F(TextToolAccessors, TheSevenSlidersAreBoundToTheirSettings) {
    struct row {
        const char* command;
        int32_t text_tool_settings::*setting;
    };
    const row rows[] = {
        {"Set Text Point Size", &text_tool_settings::point_size},
        {"Set Text Leading", &text_tool_settings::leading},
        {"Set Text Tracking", &text_tool_settings::tracking},
        {"#478", &text_tool_settings::opacity},
        {"#471", &text_tool_settings::blur},
        {"#472", &text_tool_settings::blur_direction},
        {"#474", &text_tool_settings::curve_centering},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.command);
        unsigned char name[64];
        set_pstring(name, r.command, sizeof name);
        const slider_attach_fn attach = slider_attach_proc(name);
        ASSERT_NE(attach, nullptr);
        custom_slider slider{};
        EXPECT_EQ(attach(&slider), &slider);
        EXPECT_EQ(slider.value, &(g_text_tool.*r.setting));
    }
    EXPECT_EQ(bind_text_point_size(nullptr), nullptr);

    text_layer* l = typed();
    if (l == nullptr) GTEST_SKIP() << "no fonts installed";
    const size_t steps = undo_step_count(doc_);
    set_text_point_size(30 << 16);
    track_text_point_size();
    set_text_point_size(32 << 16);
    track_text_point_size();
    EXPECT_EQ(undo_step_count(doc_), steps + 1) << "one step for a drag";
    custom_slider slider{};
    bind_text_point_size(&slider);
    set_text_point_size(36 << 16);
    track_text_point_size();
    EXPECT_EQ(undo_step_count(doc_), steps + 2) << "after a binding the next drag makes its own step";
    commit_text_point_size();
    EXPECT_FLOAT_EQ(l->block->point_size, 36.0f);
}

// Element 331's pop-ups are set up with the font menu: the set-up found for the element binds the pop-up
// to the menu and the current entry, which lists the fonts; the tool's font is that entry's.
TEST_F(TextToolAccessors, TheFontPopupSetUpListsTheFonts) {
    EXPECT_EQ(get_text_tool_font(), nullptr) << "no font before the font menu exists";
    for (const char* name : {"Alpha Sans", "Courier"})
        if (fonts_->add(name) == nullptr) GTEST_SKIP() << "no fonts installed";
    recording_widget widget(palette_kind_rect_program);
    set_pstring(widget.element_name, "Text Font", sizeof widget.element_name);
    const popup_setup_fn setup = popup_item_setup_proc(&widget);
    ASSERT_EQ(setup, register_text_font_popup);
    popup_item popup{};
    setup(&popup);
    EXPECT_EQ(popup.menu, font_menu());
    EXPECT_EQ(popup.menu_id, kFontMenuId);
    EXPECT_EQ(popup.value, &g_text_tool.font_entry);
    ASSERT_NE(font_menu(), nullptr);
    EXPECT_EQ(count_menu_items(font_menu()), 2);
    EXPECT_EQ(get_text_tool_font(), font_menu_font(1));
    g_text_tool.font_entry = 0;
    EXPECT_EQ(get_text_tool_font(), font_menu_font(1)) << "entry 0 counts as entry 1";
    g_text_tool.font_entry = 2;
    EXPECT_EQ(get_text_tool_font(), font_menu_font(2));
    remove_font_popup(&popup);
}

// The conversions' tokens: a header alone, opcode 313 or 312 and length 8, which prints as the command's
// name, compiles back to the same bytes and plays.
TEST_F(TextToolAccessors, TheConversionTokensRecordPrintCompileAndPlay) {
    struct row {
        const char* name;
        void (*record)();
        int16_t opcode;
    };
    const row rows[] = {{"text_to_shapes", record_text_to_shapes_token, kTextToShapesCommand},
                        {"text_to_layers", record_text_to_layers_token, kTextToLayersCommand}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const int16_t id = scripts_.recorded(r.record);
        const Bytes token = scripts_.bytes_of(id);
        const Bytes expected{uint8_t(r.opcode >> 8), uint8_t(r.opcode & 0xFF), 0, 0, 0, 0, 0, 8};
        EXPECT_EQ(token, expected);
        const std::string printed = scripts_.printed(id);
        EXPECT_NE(printed.find(r.name), std::string::npos) << printed;
        EXPECT_EQ(scripts_.bytes_of(scripts_.compile(printed)), token);
        EXPECT_TRUE(scripts_.play(id)) << "without a text layer the command plays and changes nothing";
    }
}

} // namespace text_tool_accessors_test
