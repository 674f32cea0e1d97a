// State procedures of GUID commands: condition rules with answers of yes, no and no verdict, the modal
// state, inactive records, the palette toggle items, and Last Effect items taking the state and text of
// the remembered effect.
#include <string>
#include <vector>

#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Color/current_color_set.h"
#include "Color/color_set_options.h"
#include "CommandRegistry/guid_commands.h"
#include "CommandRegistry/last_effect.h"
#include "Commands/menu_item_states.h"
#include "Effects/annotation_display.h"
#include "Palettes/info_palette_modes.h"
#include "Scripts/script_list_view.h"
#include "Scripts/script_recording.h"
#include "command_test_support.h"
#include "string_list_file.h"
#include "support/pstring.h"
#include "support/saved_globals.h"

using namespace commandtest;

namespace {

// kGuidColorAddCurrentColorToColorSet: enabled when not c66
// kGuidScriptsOpenScript: enabled when not c55
// kGuidScriptsCloseScript: enabled when c55
// kGuidViewZoomIn: enabled when c2
// kGuidCanvasResize: enabled when c2 and c7 not 1
// kGuidInfoActual: mark = c119, also while modal
// kGuidMovieClearNewFrames: mark unless c115 = 2
// kGuidColorPalettesColorWheel: palette 124
// kGuidSurfaceControlApplySurfaceTexture: text: list 145, 4
// kGuidFill: text: list 140, 4
// kGuidFillMenu: text entry, no manager item
constexpr char kNoText[] = "0D0D0D0D-0000-4000-8000-000000000001";         // no text entry
// kGuidCanvasShowAnnotations: c2; list 1, 499 or 498
// kGuidWindowHidePalettes: list 1, 194 or 193, modal too
// kGuidBrushesBrushLab: list 166, 56, modal too
// kGuidScriptsRecordScript: list 1, 338 or 337

struct effect_state_call {
    // Keeps the menu id and item of the record that the procedure was given, which tells whether
    // it ran on the Last Effect item or on an item of the effect's own.
    int16_t menu_id, item;
};
// The list lives as long as the program, so SetUp has to clear it; within one test the calls add
// up.
std::vector<effect_state_call>& effect_calls() {
    static std::vector<effect_state_call> list;
    return list;
}
// A remembered effect's procedure: notes which item it was run on and disables it.
void effect_state(menu_item_record* r) {
    // Two traces are left: the noted call, and a disabled item, which shows that the state set by
    // the procedure reached the menu.
    effect_calls().push_back({r->menu_id, r->item});
    disable_menu_item(get_menu_by_id(r->menu_id), r->item);
}

// The handlers are null because these tests run the state procedures and never the commands. Many
// GUIDs share condition_rule_state, so the rule applied depends on the GUID and not on the
// procedure. kGuidFillMenu and kNoText are absent on purpose of the test that remembers an effect
// without a usable command.
const guid_command_row kRows[] = {
    {kGuidColorAddCurrentColorToColorSet, kNoNamedCommand, nullptr, condition_rule_state},
    {kGuidScriptsOpenScript, kNoNamedCommand, nullptr, condition_rule_state},
    {kGuidScriptsCloseScript, kNoNamedCommand, nullptr, condition_rule_state},
    {kGuidViewZoomIn, kNoNamedCommand, nullptr, condition_rule_state},
    {kGuidCanvasResize, kNoNamedCommand, nullptr, condition_rule_state},
    {kGuidInfoActual, kNoNamedCommand, nullptr, condition_rule_state},
    {kGuidMovieClearNewFrames, kNoNamedCommand, nullptr, condition_rule_state},
    {kGuidColorPalettesColorWheel, kNoNamedCommand, nullptr, condition_rule_state},
    {kGuidEffectsLastEffect, kNoNamedCommand, nullptr, last_effect_state},
    {kGuidEffects2ndLastEffect, kNoNamedCommand, nullptr, second_last_effect_state},
    {kGuidSurfaceControlApplySurfaceTexture, kNoNamedCommand, nullptr, effect_state},
    {kGuidFill, kNoNamedCommand, nullptr, effect_state},
    {kGuidCanvasShowAnnotations, kNoNamedCommand, nullptr, condition_rule_state},
    {kGuidWindowHidePalettes, kNoNamedCommand, nullptr, condition_rule_state},
    {kGuidBrushesBrushLab, kNoNamedCommand, nullptr, condition_rule_state},
    {kGuidPreferencesFunctionKeys, kNoNamedCommand, nullptr, function_keys_state},
    {kGuidCanvasTracingPaperCanvas, kNoNamedCommand, nullptr, condition_rule_state},
    {kGuidSelectFloat, kNoNamedCommand, nullptr, float_selection_state},
    {kGuidFileIterativeSave, kNoNamedCommand, nullptr, iterative_save_state},
    {kGuidCloneSourceMenu, kNoNamedCommand, nullptr, document_submenu_state},
    {kGuidScriptsRecordScript, kNoNamedCommand, nullptr, condition_rule_state},
    {kGuidBrushTrackerList, kNoNamedCommand, nullptr, tracker_mode_state},
    {kGuidBrushTrackerThumbnails, kNoNamedCommand, nullptr, tracker_mode_state},
    {kGuidImagesList, kNoNamedCommand, nullptr, condition_rule_state},
};

const GuidCommandTable& state_table() {
    // Built on first use and kept for the rest of the run, because the fixture hands out its
    // address.
    static const GuidCommandTable table(kRows);
    return table;
}

constexpr int16_t kMenuId = 431;

class MenuItemStates : public CommandTest {
  protected:
    // The base fixture is set up first. The globals are kept after that, so put_back returns them
    // to what the base left, and the base then does its own TearDown last.
    void SetUp() override {
        CommandTest::SetUp();
        effect_calls().clear();
        kept_.keep(current_canvas, g_color_set.locked, listed_script, info_unit_mode, annotations_shown,
                   current_tool_kind);
        saved_last_ = last_effect_guid();
        saved_second_ = second_last_effect_guid();
        // Without a document, condition c2 answers no. That is why rows such as zoom in or show
        // annotations expect a disabled item even when they are not modal.
        current_canvas = nullptr;
        menu_ = make_menu(kMenuId, {"Old"});
    }
    void TearDown() override {
        // The order matters: remembering a new effect moves the last one to second place. With A
        // saved as last and B as second, remembering B and then A ends with A last and B second;
        // the other way round would swap them.
        remember_last_effect(saved_second_.c_str());
        remember_last_effect(saved_last_.c_str());
        // The recording flag is not among the kept globals, so it is cleared by hand.
        script_recording = 0;
        kept_.put_back();
        CommandTest::TearDown();
    }
    // Runs the GUID's procedure on item 1, which starts enabled, with the given mark and the text "Old".
    void run(const char* guid, bool active, int16_t mark_before) {
        // Each run starts by undoing what the one before left on the shared item: enabled state,
        // mark and text. Whatever differs afterwards was done by the procedure.
        enable_menu_item(menu_, 1);
        check_menu_item(menu_, 1, mark_before);
        set_menu_item_text(menu_, 1, P("Old"));
        // The first field is the active flag; with 0 the update must leave the item alone.
        // known_command is evaluated while the record is built, so the command exists before the
        // update looks it up through the reference.
        menu_item_record record{static_cast<uint8_t>(active), kMenuId, 1,
                                command_item_reference(known_command(guid))};
        update_command_by_guid(&record);
    }

    // The test's table is installed for the lifetime of the fixture, so the GUID lookup in
    // update_command_by_guid finds the rows above.
    ScopedGuidCommandTable states_{&state_table()};
    MenuHandle menu_ = nullptr;
    // Starts empty and is filled in SetUp, once the base fixture has done its part.
    saved_globals kept_;
    std::string saved_last_, saved_second_;
};

} // namespace

TEST_F(MenuItemStates, ConditionRulesSetEnabledStateAndMark) {
    // locked, script and unit are the inputs of conditions c66, c55 and c119. A script of -1 means
    // none is listed, while 0 is already a listed one. mark_before is needed because a rule
    // without a verdict must keep the mark: only a mark that was set beforehand tells "kept" from
    // "cleared".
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
    // The modal rows separate the default frame from the rule. For close script c55 says yes, yet
    // the item ends disabled, since the frame disabled it and the rule stopped there. For actual
    // units the frame disables the item too, but the rule goes on and sets the mark. The inactive
    // row with a locked set would be disabled if its record were active, as the second row shows.
    const row rows[] = {
        {"not c66 with an unlocked set", kGuidColorAddCurrentColorToColorSet, 0, -1, 0, false, true, 0, true,
         0},
        {"not c66 with a locked set", kGuidColorAddCurrentColorToColorSet, 1, -1, 0, false, true, 0, false,
         0},
        {"not c55 without a listed script", kGuidScriptsOpenScript, 0, -1, 0, false, true, 0, true, 0},
        {"not c55 with a listed script", kGuidScriptsOpenScript, 0, 0, 0, false, true, 0, false, 0},
        {"c55 with a listed script", kGuidScriptsCloseScript, 0, 0, 0, false, true, 0, true, 0},
        {"c55 without a listed script", kGuidScriptsCloseScript, 0, -1, 0, false, true, 0, false, 0},
        {"c2 without a document", kGuidViewZoomIn, 0, -1, 0, false, true, 0, false, 0},
        {"c7 without a document is no verdict, c2 still disables", kGuidCanvasResize, 0, -1, 0, false, true,
         0, false, 0},
        // The rule stops at the modal state unless it applies then too; the default frame disabled it.
        {"modal: stops after the default frame", kGuidScriptsCloseScript, 0, 0, 0, true, true, 0, false, 0},
        {"mark from c119, actual units", kGuidInfoActual, 0, -1, 0, false, true, 0, true, 1},
        {"mark from c119, other units", kGuidInfoActual, 0, -1, 1, false, true, 1, true, 0},
        {"mark from c119 also while modal", kGuidInfoActual, 0, -1, 0, true, true, 0, false, 1},
        {"c115 without a frame stack keeps the mark", kGuidMovieClearNewFrames, 0, -1, 0, false, true, 1,
         false, 1},
        // An inactive record changes nothing on the item.
        {"inactive", kGuidColorAddCurrentColorToColorSet, 1, -1, 0, false, false, 1, true, 1},
        {"inactive mark rule", kGuidInfoActual, 0, -1, 0, false, false, 0, true, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // Every row sets all four inputs, so the rows do not depend on each other and can be moved
        // or added freely.
        g_color_set.locked = r.locked;
        listed_script = r.script;
        info_unit_mode = r.unit;
        g_app.menus_modal = r.modal ? 1 : 0;
        run(r.guid, r.active, r.mark_before);
        EXPECT_EQ(is_menu_item_enabled(menu_, 1), r.enabled);
        // The mark is compared as set or not set, since the value that stands for a mark in the
        // menu need not be 1.
        EXPECT_EQ(get_menu_item_mark(menu_, 1) != 0, r.mark != 0);
        // None of the rules in these rows has a text, so the item has to keep the one that run
        // gave it.
        EXPECT_EQ(item_text(menu_, 1), "Old");
    }
}

TEST_F(MenuItemStates, PaletteToggleWithoutTextKeepsTheItemText) {
    // Both passes keep the text; the modal state changes the enabled state alone, through the
    // default frame.
    for (const bool modal : {false, true}) {
        SCOPED_TRACE(modal);
        g_app.menus_modal = modal ? 1 : 0;
        run(kGuidColorPalettesColorWheel, true, 0);
        EXPECT_EQ(item_text(menu_, 1), "Old");
        EXPECT_EQ(is_menu_item_enabled(menu_, 1), !modal);
    }
}

TEST_F(MenuItemStates, LastEffectItemsTakeTheRememberedEffectsStateAndText) {
    // Entry 4 of lists 145 and 140 holds the names of the two remembered effects; their texts are
    // found through the GUID and not through a menu.
    StringListFile strings({{145, {{4, "Apply Surface Texture"}}}, {140, {{4, "Fill"}}}, {128, {{1, "x"}}}});
    ASSERT_TRUE(strings.ok());
    // Fill is remembered first and so ends up second; the effect remembered after it is the last
    // one.
    remember_last_effect(kGuidFill);
    remember_last_effect(kGuidSurfaceControlApplySurfaceTexture);
    // Both effects must be known commands. With a remembered GUID that leads to no command, the
    // item would keep its text and no procedure would run.
    known_command(kGuidSurfaceControlApplySurfaceTexture);
    known_command(kGuidFill);

    run(kGuidEffectsLastEffect, true, 0);
    EXPECT_EQ(item_text(menu_, 1), "Apply Surface Texture");
    EXPECT_FALSE(is_menu_item_enabled(menu_, 1)); // the effect's procedure ran on this item
    // An ASSERT, because the next two lines read the first element.
    ASSERT_EQ(effect_calls().size(), 1u);
    // The call was made with the menu and item of the Last Effect record, so the effect's
    // procedure works on that item in place of one of its own.
    EXPECT_EQ(effect_calls()[0].menu_id, kMenuId);
    EXPECT_EQ(effect_calls()[0].item, 1);

    run(kGuidEffects2ndLastEffect, true, 0);
    EXPECT_EQ(item_text(menu_, 1), "Fill");
    // The calls are not cleared between runs: one from the last effect and one from the second
    // last make 2.
    EXPECT_EQ(effect_calls().size(), 2u);

    // Inactive: nothing runs, nothing changes.
    run(kGuidEffectsLastEffect, false, 0);
    // run put "Old" back before the update, so finding it here means that the inactive record did
    // not write the effect's text again.
    EXPECT_EQ(item_text(menu_, 1), "Old");
    EXPECT_TRUE(is_menu_item_enabled(menu_, 1));
    EXPECT_EQ(effect_calls().size(), 2u);
}

TEST_F(MenuItemStates, LastEffectWithAnUnknownGuidKeepsItsTextAndDefaultState) {
    struct row {
        const char* what;
        const char* remembered;
    };
    // The two rows fail at different points: the first GUID has no text entry, and the second has
    // one but no command. A text entry alone is therefore not enough for the item to take its
    // name.
    const row rows[] = {
        {"no command text entry", kNoText},
        {"a text entry but no item of the shortcut manager", kGuidFillMenu},
    };
    StringListFile strings({{140, {{4, "Fill"}}}});
    ASSERT_TRUE(strings.ok());
    // A precondition of the second row. If this GUID were already a known command, the row would
    // no longer test the missing one.
    ASSERT_EQ(find_command_by_guid(kGuidFillMenu), nullptr);
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        remember_last_effect(r.remembered);
        for (const bool modal : {false, true}) {
            g_app.menus_modal = modal ? 1 : 0;
            run(kGuidEffectsLastEffect, true, 0);
            EXPECT_EQ(item_text(menu_, 1), "Old");
            // What remains is the default frame: enabled normally, disabled while modal.
            EXPECT_EQ(is_menu_item_enabled(menu_, 1), !modal);
        }
        EXPECT_TRUE(effect_calls().empty());
        // Looking for the remembered effect must not create the command as a side effect;
        // otherwise later lookups would find it.
        EXPECT_EQ(find_command_by_guid(kGuidFillMenu), nullptr);
    }
}

TEST_F(MenuItemStates, TextRulesAndProceduresOfTheirOwn) {
    // Longer than the 63 characters that a Str63 can hold, to test the cut.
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
    // These five inputs, modal to recording, are written to their globals before each run;
    // enabled, mark and text are what the item must show afterwards.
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
    // Text and enabled state are decided separately. With annotations shown and no document, the
    // item is disabled but still takes entry 499, cut from 70 characters to 63. While modal that
    // rule stops before its text and "Old" stays, whereas the palettes rule goes on: the item is
    // disabled and still reads "Show Palettes".
    const row rows[] = {
        {"annotations hidden, no document", kGuidCanvasShowAnnotations, false, 0, 0, 0, 0, false, 0,
         "Show Annotations"},
        {"annotations shown: a text cut to 63", kGuidCanvasShowAnnotations, false, 1, 0, 0, 0, false, 0,
         long_text.substr(0, 63)},
        {"annotations while modal: no text", kGuidCanvasShowAnnotations, true, 1, 0, 0, 0, false, 0, "Old"},
        {"palettes shown", kGuidWindowHidePalettes, false, 0, 0, 0, 0, true, 0, "Hide Palettes"},
        {"palettes hidden, also while modal", kGuidWindowHidePalettes, true, 0, 1, 0, 0, false, 0,
         "Show Palettes"},
        {"brush lab also while modal", kGuidBrushesBrushLab, true, 0, 0, 0, 0, false, 0, "Brush Lab"},
        {"function keys without the brush lab", kGuidPreferencesFunctionKeys, false, 0, 0, 0, 0, true, 0,
         "Old"},
        // Tracing paper needs a document; without one its group has no verdict and leaves the mark.
        {"tracing paper without a document", kGuidCanvasTracingPaperCanvas, false, 0, 0, 0, 0, false, 0,
         "Old"},
        {"float without a selection", kGuidSelectFloat, false, 0, 0, 0, 0, false, 0, "Old"},
        {"iterative save as save file without a document", kGuidFileIterativeSave, false, 0, 0, 0, 0, false,
         0, "Old"},
        {"documents submenu", kGuidCloneSourceMenu, false, 0, 0, 0, 0, true, 0, "Old"},
        {"documents submenu with tool kind 10", kGuidCloneSourceMenu, false, 0, 0, tool_kind_rubber_stamp, 0,
         false, 0, "Old"},
        // Modal: the submenu item keeps the state it had (enabled before the run).
        {"documents submenu while modal", kGuidCloneSourceMenu, true, 0, 0, tool_kind_rubber_stamp, 0, true,
         0, "Old"},
        {"script not recording", kGuidScriptsRecordScript, false, 0, 0, 0, 0, true, 0, "Record Script"},
        {"script recording, also while modal", kGuidScriptsRecordScript, true, 0, 0, 0, 1, false, 0,
         "Stop Recording"},
        {"tracker shown as a list", kGuidBrushTrackerList, false, 0, 0, 0, 0, true, 1, "Old"},
        {"tracker not as thumbnails, also while modal", kGuidBrushTrackerThumbnails, true, 0, 0, 0, 0, false,
         0, "Old"},
        {"no image list view: the frame only", kGuidImagesList, false, 0, 0, 0, 0, true, 0, "Old"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // All five inputs are set for every row, so a tool kind or recording flag from one row
        // cannot reach the next.
        g_app.menus_modal = r.modal ? 1 : 0;
        annotations_shown = r.annotations;
        g_app.floating_windows_hidden = r.palettes_hidden;
        current_tool_kind = r.tool;
        script_recording = r.recording;
        // The item starts without a mark in every row, so the mark on the tracker's list item must
        // come from its procedure.
        run(r.guid, true, 0);
        EXPECT_EQ(is_menu_item_enabled(menu_, 1), r.enabled);
        EXPECT_EQ(get_menu_item_mark(menu_, 1) != 0, r.mark != 0);
        EXPECT_EQ(item_text(menu_, 1), r.text);
    }
}
