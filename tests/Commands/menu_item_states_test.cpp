// State procedures of GUID commands: condition rules with answers of yes, no and no verdict, the modal
// state, inactive records, the palette toggle items, and Last Effect items taking the state and text of
// the remembered effect.
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Color/color_set_options.h"
#include "Commands/guid_commands.h"
#include "Commands/last_effect.h"
#include "Commands/menu_item_states.h"
#include "Effects/annotation_display.h"
#include "Brushes/clone_source_use.h"
#include "Palettes/info_palette_modes.h"
#include "Scripts/script_list_view.h"
#include "Scripts/script_recording.h"
#include "command_test_support.h"
#include "string_list_file.h"
#include "support/pstring.h"
#include "support/saved_globals.h"

using namespace commandtest;

namespace {

constexpr char kAddColor[] = "7E5D27F4-2AE8-4785-884C-E752F4EDF260";       // enabled when not c66
constexpr char kOpenScript[] = "7A3C5AF2-0D1D-499C-BB0C-1CF3E4DB70A4";     // enabled when not c55
constexpr char kCloseScript[] = "C6D51ECE-C012-40A5-B08E-963F36959AD9";    // enabled when c55
constexpr char kZoomIn[] = "2AD03FB5-C5FE-4075-8C7E-9FD9E6E6484D";         // enabled when c2
constexpr char kResize[] = "B6A8164A-1C1B-4712-B064-9AD39E1C72C8";         // enabled when c2 and c7 not 1
constexpr char kInfoActual[] = "E864D2DE-DA32-4EA7-A07E-C608CED472D6";     // mark = c119, also while modal
constexpr char kClearNewFrames[] = "5EBF11CC-B6A4-4CF4-9644-0B873E809629"; // mark unless c115 = 2
constexpr char kColorWheel[] = "DC3323DA-AD0C-446F-AE34-979159E9CB15";     // palette 124
constexpr char kLastEffect[] = "D18C74F2-0020-466A-843B-302A6DB44B54";
constexpr char kSecondLastEffect[] = "D6B9E31F-093A-4182-8D25-34717B4FC7D9";
constexpr char kSurfaceTexture[] = "B86FF1C4-9DCB-4353-BAE5-D74908566F64"; // text: list 145, 4
constexpr char kFill[] = "DD0B0CCB-A75B-4D9A-9742-A4639E10CA68";           // text: list 140, 4
constexpr char kTextOnly[] = "340A63F9-2BD2-4ADD-BAAD-3789105168BA";       // text entry, no manager item
constexpr char kNoText[] = "0D0D0D0D-0000-4000-8000-000000000001";         // no text entry
constexpr char kAnnotations[] = "6128D73F-35A5-4794-B70D-ADE415909AC4";    // c2; list 1, 499 or 498
constexpr char kPalettes[] = "6FC03B15-1D7E-490A-BC0C-7634AD987E5A";       // list 1, 194 or 193, modal too
constexpr char kBrushLab[] = "7AE420A9-F452-430C-BA54-65B6FBAD2DB1";       // list 166, 56, modal too
constexpr char kFunctionKeys[] = "B0EF4D3D-E932-4ACB-AB09-7F3C96D79F52";
constexpr char kTracingPaper[] = "C29731A2-0484-4673-A519-D84666E82FA1";
constexpr char kFloat[] = "DA7C44A1-123B-4EF2-A5A4-558BB271CE15";
constexpr char kIterativeSave[] = "D8AD3B17-497A-4076-9BDF-15D34F58F78F";
constexpr char kScriptRecording[] = "3F1FB8E6-A69B-404B-933C-775512427260"; // list 1, 338 or 337
constexpr char kTrackerList[] = "571662E0-6656-42A2-B7BB-B5B8771790BF";
constexpr char kTrackerThumb[] = "7604E724-B2F9-484D-83F6-93AB9153F50C";
constexpr char kImageListMode[] = "92BE8D6E-3AA5-49BB-8123-89B1880827E7";
constexpr char kDocumentsSubmenu[] = "386BF5A1-0A5C-4AFF-8C53-B0193FD7CEC8";

struct effect_state_call {
    int16_t menu_id, item;
};
std::vector<effect_state_call>& effect_calls() {
    static std::vector<effect_state_call> list;
    return list;
}
// A remembered effect's procedure: notes which item it was run on and disables it.
void effect_state(menu_item_record* r) {
    effect_calls().push_back({r->menu_id, r->item});
    disable_menu_item(get_menu_by_id(r->menu_id), r->item);
}

const guid_command_row kRows[] = {
    {kAddColor, kNoNamedCommand, nullptr, condition_rule_state},
    {kOpenScript, kNoNamedCommand, nullptr, condition_rule_state},
    {kCloseScript, kNoNamedCommand, nullptr, condition_rule_state},
    {kZoomIn, kNoNamedCommand, nullptr, condition_rule_state},
    {kResize, kNoNamedCommand, nullptr, condition_rule_state},
    {kInfoActual, kNoNamedCommand, nullptr, condition_rule_state},
    {kClearNewFrames, kNoNamedCommand, nullptr, condition_rule_state},
    {kColorWheel, kNoNamedCommand, nullptr, palette_toggle_state},
    {kLastEffect, kNoNamedCommand, nullptr, last_effect_state},
    {kSecondLastEffect, kNoNamedCommand, nullptr, second_last_effect_state},
    {kSurfaceTexture, kNoNamedCommand, nullptr, effect_state},
    {kFill, kNoNamedCommand, nullptr, effect_state},
    {kAnnotations, kNoNamedCommand, nullptr, condition_rule_state},
    {kPalettes, kNoNamedCommand, nullptr, condition_rule_state},
    {kBrushLab, kNoNamedCommand, nullptr, condition_rule_state},
    {kFunctionKeys, kNoNamedCommand, nullptr, function_keys_state},
    {kTracingPaper, kNoNamedCommand, nullptr, tracing_paper_state},
    {kFloat, kNoNamedCommand, nullptr, float_selection_state},
    {kIterativeSave, kNoNamedCommand, nullptr, iterative_save_state},
    {kDocumentsSubmenu, kNoNamedCommand, nullptr, document_submenu_state},
    {kScriptRecording, kNoNamedCommand, nullptr, condition_rule_state},
    {kTrackerList, kNoNamedCommand, nullptr, tracker_mode_state},
    {kTrackerThumb, kNoNamedCommand, nullptr, tracker_mode_state},
    {kImageListMode, kNoNamedCommand, nullptr, condition_rule_state},
};

const GuidCommandTable& state_table() {
    static const GuidCommandTable table(kRows);
    return table;
}

constexpr int16_t kMenuId = 431;

class MenuItemStates : public CommandTest {
  protected:
    void SetUp() override {
        CommandTest::SetUp();
        effect_calls().clear();
        kept_.keep(current_canvas, color_set_locked, listed_script, info_unit_mode, annotations_shown,
                   current_tool_kind);
        saved_last_ = last_effect_guid();
        saved_second_ = second_last_effect_guid();
        current_canvas = nullptr;
        menu_ = make_menu(kMenuId, {"Old"});
    }
    void TearDown() override {
        remember_last_effect(saved_second_.c_str());
        remember_last_effect(saved_last_.c_str());
        script_recording = 0;
        kept_.put_back();
        CommandTest::TearDown();
    }
    // Runs the GUID's procedure on item 1, which starts enabled, with the given mark and the text "Old".
    void run(const char* guid, bool active, int16_t mark_before) {
        enable_menu_item(menu_, 1);
        check_menu_item(menu_, 1, mark_before);
        set_menu_item_text(menu_, 1, P("Old"));
        menu_item_record record{static_cast<uint8_t>(active), kMenuId, 1,
                                command_item_reference(known_command(guid))};
        update_command_by_guid(&record);
    }

    ScopedGuidCommandTable states_{&state_table()};
    MenuHandle menu_ = nullptr;
    saved_globals kept_;
    std::string saved_last_, saved_second_;
};

} // namespace

TEST_F(MenuItemStates, ConditionRulesSetEnabledStateAndMark) {
    struct row {
        const char* what;
        const char* guid;
        uint8_t locked;
        int16_t script;
        int16_t unit;
        bool modal;
        bool active;
        int16_t mark_before;
        bool enabled;
        int16_t mark;
    };
    const row rows[] = {
        {"not c66 with an unlocked set", kAddColor, 0, -1, 0, false, true, 0, true, 0},
        {"not c66 with a locked set", kAddColor, 1, -1, 0, false, true, 0, false, 0},
        {"not c55 without a listed script", kOpenScript, 0, -1, 0, false, true, 0, true, 0},
        {"not c55 with a listed script", kOpenScript, 0, 0, 0, false, true, 0, false, 0},
        {"c55 with a listed script", kCloseScript, 0, 0, 0, false, true, 0, true, 0},
        {"c55 without a listed script", kCloseScript, 0, -1, 0, false, true, 0, false, 0},
        {"c2 without a document", kZoomIn, 0, -1, 0, false, true, 0, false, 0},
        {"c7 without a document is no verdict, c2 still disables", kResize, 0, -1, 0, false, true, 0, false,
         0},
        // The rule stops at the modal state unless it applies then too; the default frame disabled it.
        {"modal: stops after the default frame", kCloseScript, 0, 0, 0, true, true, 0, false, 0},
        {"mark from c119, actual units", kInfoActual, 0, -1, 0, false, true, 0, true, 1},
        {"mark from c119, other units", kInfoActual, 0, -1, 1, false, true, 1, true, 0},
        {"mark from c119 also while modal", kInfoActual, 0, -1, 0, true, true, 0, false, 1},
        {"c115 without a frame stack keeps the mark", kClearNewFrames, 0, -1, 0, false, true, 1, false, 1},
        // An inactive record changes nothing on the item.
        {"inactive", kAddColor, 1, -1, 0, false, false, 1, true, 1},
        {"inactive mark rule", kInfoActual, 0, -1, 0, false, false, 0, true, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        color_set_locked = r.locked;
        listed_script = r.script;
        info_unit_mode = r.unit;
        g_app.menus_modal = r.modal ? 1 : 0;
        run(r.guid, r.active, r.mark_before);
        EXPECT_EQ(is_menu_item_enabled(menu_, 1), r.enabled);
        EXPECT_EQ(get_menu_item_mark(menu_, 1) != 0, r.mark != 0);
        EXPECT_EQ(item_text(menu_, 1), "Old");
    }
}

TEST_F(MenuItemStates, PaletteToggleWithoutTextKeepsTheItemText) {
    for (const bool modal : {false, true}) {
        SCOPED_TRACE(modal);
        g_app.menus_modal = modal ? 1 : 0;
        run(kColorWheel, true, 0);
        EXPECT_EQ(item_text(menu_, 1), "Old");
        EXPECT_EQ(is_menu_item_enabled(menu_, 1), !modal);
    }
}

TEST_F(MenuItemStates, LastEffectItemsTakeTheRememberedEffectsStateAndText) {
    StringListFile strings({{145, {{4, "Apply Surface Texture"}}}, {140, {{4, "Fill"}}}, {128, {{1, "x"}}}});
    ASSERT_TRUE(strings.ok());
    remember_last_effect(kFill);
    remember_last_effect(kSurfaceTexture);
    known_command(kSurfaceTexture);
    known_command(kFill);

    run(kLastEffect, true, 0);
    EXPECT_EQ(item_text(menu_, 1), "Apply Surface Texture");
    EXPECT_FALSE(is_menu_item_enabled(menu_, 1)); // the effect's procedure ran on this item
    ASSERT_EQ(effect_calls().size(), 1u);
    EXPECT_EQ(effect_calls()[0].menu_id, kMenuId);
    EXPECT_EQ(effect_calls()[0].item, 1);

    run(kSecondLastEffect, true, 0);
    EXPECT_EQ(item_text(menu_, 1), "Fill");
    EXPECT_EQ(effect_calls().size(), 2u);

    // Inactive: nothing runs, nothing changes.
    run(kLastEffect, false, 0);
    EXPECT_EQ(item_text(menu_, 1), "Old");
    EXPECT_TRUE(is_menu_item_enabled(menu_, 1));
    EXPECT_EQ(effect_calls().size(), 2u);
}

TEST_F(MenuItemStates, LastEffectWithAnUnknownGuidKeepsItsTextAndDefaultState) {
    struct row {
        const char* what;
        const char* remembered;
    };
    const row rows[] = {
        {"no command text entry", kNoText},
        {"a text entry but no item of the shortcut manager", kTextOnly},
    };
    StringListFile strings({{140, {{4, "Fill"}}}});
    ASSERT_TRUE(strings.ok());
    ASSERT_EQ(find_command_by_guid(kTextOnly), nullptr);
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        remember_last_effect(r.remembered);
        for (const bool modal : {false, true}) {
            g_app.menus_modal = modal ? 1 : 0;
            run(kLastEffect, true, 0);
            EXPECT_EQ(item_text(menu_, 1), "Old");
            EXPECT_EQ(is_menu_item_enabled(menu_, 1), !modal);
        }
        EXPECT_TRUE(effect_calls().empty());
        EXPECT_EQ(find_command_by_guid(kTextOnly), nullptr);
    }
}

TEST_F(MenuItemStates, TextRulesAndProceduresOfTheirOwn) {
    const std::string long_text(70, 'h');
    StringListFile strings({{1,
                             {{193, "Hide Palettes"},
                              {194, "Show Palettes"},
                              {337, "Record Script"},
                              {338, "Stop Recording"},
                              {498, "Show Annotations"},
                              {499, long_text}}},
                            {166, {{56, "Brush Lab"}}}});
    ASSERT_TRUE(strings.ok());
    const bool usable = clone_source_usable(nullptr);
    struct row {
        const char* what;
        const char* guid;
        bool modal;
        uint8_t annotations;
        uint8_t palettes_hidden;
        int16_t tool;
        uint8_t recording;
        bool enabled;
        int16_t mark;
        std::string text;
    };
    const row rows[] = {
        {"annotations hidden, no document", kAnnotations, false, 0, 0, 0, 0, false, 0, "Show Annotations"},
        {"annotations shown: a text cut to 63", kAnnotations, false, 1, 0, 0, 0, false, 0,
         long_text.substr(0, 63)},
        {"annotations while modal: no text", kAnnotations, true, 1, 0, 0, 0, false, 0, "Old"},
        {"palettes shown", kPalettes, false, 0, 0, 0, 0, true, 0, "Hide Palettes"},
        {"palettes hidden, also while modal", kPalettes, true, 0, 1, 0, 0, false, 0, "Show Palettes"},
        {"brush lab also while modal", kBrushLab, true, 0, 0, 0, 0, false, 0, "Brush Lab"},
        {"function keys without the brush lab", kFunctionKeys, false, 0, 0, 0, 0, true, 0, "Old"},
        {"tracing paper without a document", kTracingPaper, false, 0, 0, 0, 0, usable,
         static_cast<int16_t>(usable), "Old"},
        {"float without a selection", kFloat, false, 0, 0, 0, 0, false, 0, "Old"},
        {"iterative save as save file without a document", kIterativeSave, false, 0, 0, 0, 0, false, 0,
         "Old"},
        {"documents submenu", kDocumentsSubmenu, false, 0, 0, 0, 0, true, 0, "Old"},
        {"documents submenu with tool kind 10", kDocumentsSubmenu, false, 0, 0, tool_kind_rubber_stamp, 0,
         false, 0, "Old"},
        // Modal: the submenu item keeps the state it had (enabled before the run).
        {"documents submenu while modal", kDocumentsSubmenu, true, 0, 0, tool_kind_rubber_stamp, 0, true, 0,
         "Old"},
        {"script not recording", kScriptRecording, false, 0, 0, 0, 0, true, 0, "Record Script"},
        {"script recording, also while modal", kScriptRecording, true, 0, 0, 0, 1, false, 0,
         "Stop Recording"},
        {"tracker shown as a list", kTrackerList, false, 0, 0, 0, 0, true, 1, "Old"},
        {"tracker not as thumbnails, also while modal", kTrackerThumb, true, 0, 0, 0, 0, false, 0, "Old"},
        {"no image list view: the frame only", kImageListMode, false, 0, 0, 0, 0, true, 0, "Old"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        g_app.menus_modal = r.modal ? 1 : 0;
        annotations_shown = r.annotations;
        g_app.floating_windows_hidden = r.palettes_hidden;
        current_tool_kind = r.tool;
        script_recording = r.recording;
        run(r.guid, true, 0);
        EXPECT_EQ(is_menu_item_enabled(menu_, 1), r.enabled);
        EXPECT_EQ(get_menu_item_mark(menu_, 1) != 0, r.mark != 0);
        EXPECT_EQ(item_text(menu_, 1), r.text);
    }
}
