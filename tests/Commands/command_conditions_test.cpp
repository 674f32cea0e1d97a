// Command conditions: the answers of the groups with no document, with a document and no current layer,
// and with selected layers of several kinds; the groups that never give a verdict; group 102 passing
// the colour info mode through.
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Brushes/clone_state.h"
#include "Color/current_color_set.h"
#include "Color/color_display_modes.h"
#include "Color/color_set_options.h"
#include "Libraries/weave_state.h"
#include "Network/session_flags.h"
#include "Palettes/info_palette_modes.h"
#include "CommandRegistry/command_groups.h"
#include "Commands/command_conditions.h"
#include "Pictures/picture.h"
#include "PlugIns/plugin_layer.h"
#include "PlugIns/suite_plugins.h"
#include "Scripts/undo_record.h"
#include "Selections/mask_channel.h"
#include "bare_document.h"
#include "support/saved_globals.h"

namespace {

using commandtest::bare_document;

// One row of a table: the group number handed to command_condition and the exact number it must
// give back. The answers used here are 0 for no, 1 for yes and 2 for no verdict, so comparing them
// as truth values would lose the difference between 1 and 2.
struct expected {
    int16_t group;
    int16_t answer;
};

// The groups read global state, so a test sets up current_canvas, and sometimes other globals, and
// then compares a table of answers. The fixture undoes what it knows of: current_canvas and the
// colour info mode. A test that changes more must restore it itself.
class CommandConditions : public ::testing::Test {
  protected:
    void TearDown() override {
        // The locals of the test body, its bare_document among them, are already destroyed here,
        // so the pointer a test left in current_canvas must be replaced before the next test reads
        // it.
        kept_.put_back();
        // This mode is changed through a function and is not among the globals in kept_, so it is
        // reset by hand. The pass-through test ends with mode 2.
        set_color_info_mode(0);
    }
    // Uses EXPECT and names the group in the message, so one run reports each wrong row of a table
    // instead of stopping at the first.
    static void expect_all(const std::vector<expected>& rows) {
        for (const expected& e : rows)
            EXPECT_EQ(command_condition(e.group), e.answer) << "group " << e.group;
    }
    // Built with the fixture, before the test body runs, so it holds the value from before any
    // test assignment.
    saved_globals kept_{current_canvas};
};

TEST_F(CommandConditions, WithNoDocumentOpen) {
    current_canvas = nullptr;
    std::vector<expected> rows;
    // These groups answer a plain no when there is no document, so 0 is expected and not 2.
    for (int16_t g : {command_group_document,
                      command_group_document_changed,
                      command_group_wrap_around,
                      command_group_saved_to_file,
                      command_group_impasto_shown,
                      command_group_marquee_visible,
                      command_group_rulers_made,
                      command_group_snap_to_rulers,
                      command_group_rulers_shown,
                      command_group_guides_made,
                      command_group_snap_to_guides,
                      command_group_guides_shown,
                      command_group_grid_shown,
                      command_group_perspective_grid_shown,
                      command_group_snap_to_grid,
                      command_group_screen_mode,
                      command_group_selection,
                      command_group_selection_or_layer,
                      command_group_current_layer,
                      command_group_layer_not_fixed_plugin,
                      command_group_pixel_layer_with_margins})
        rows.push_back({g, 0});
    // These give no verdict without a document. An answer of 0 here would be a change in
    // behaviour, since state 0 disables links that need the group while state 2 leaves them alone.
    for (int16_t g :
         {command_group_frame_stack, command_group_reselect_possible, command_group_mask_channels,
          command_group_mask_channel_current, command_group_transparency_channel_current,
          command_group_document_has_layers, command_group_undo, command_group_fade, command_group_redo,
          command_group_document_wrap_around, command_group_new_document_mode, command_group_load_selection,
          command_group_annotations, command_group_selected_layers_unlocked, command_group_document_unlocked,
          command_group_groups_selected, command_group_selected_of_one_kind, command_group_plugin_layer,
          command_group_layer_mask_channel_current})
        rows.push_back({g, 2});
    // Three of the layer mask groups answer 1 even with no document, so a 1 from them does not
    // prove that a layer is there.
    for (int16_t g : {command_group_always, command_group_layer_mask_new,
                      command_group_layer_mask_from_transparency, command_group_no_layer_mask})
        rows.push_back({g, 1});
    // Not the opposite of command_group_no_layer_mask: that one answers 1 here while this one
    // answers 2 instead of 0.
    rows.push_back({command_group_layer_mask, 2});
    expect_all(rows);
}

TEST_F(CommandConditions, GroupsWithoutAVerdictNeverGiveOne) {
    bare_document doc;
    doc.add(picture_kind_pixel, true);
    // The cast gives both list elements the same type; a bare nullptr beside a canvas pointer
    // would not let the loop deduce one. The two passes show that opening a document with a
    // selected layer changes none of these answers.
    for (canvas* c : {static_cast<canvas*>(nullptr), doc.get()}) {
        current_canvas = c;
        std::vector<expected> rows{{command_group_floater_lock, 2}};
        // Both ends are included, so this adds 7 groups and the next loop 39. The gap from 115 to
        // 123 is left out because groups in it, such as 119 to 123, do give verdicts.
        for (int16_t g = 108; g <= 114; ++g)
            rows.push_back({g, 2});
        for (int16_t g = 124; g <= 162; ++g)
            rows.push_back({g, 2});
        expect_all(rows);
    }
}

// Several groups change between no document and an empty one: undo, redo and the mask channels go
// from 2 to 0, and annotations from 2 to 1. Fade stays at 2, as the undo list is empty.
TEST_F(CommandConditions, ADocumentWithoutACurrentLayer) {
    bare_document doc;
    current_canvas = doc.get();
    expect_all({{command_group_document, 1},
                {command_group_current_layer, 0},
                {command_group_selected_layers_unlocked, 2},
                {command_group_document_unlocked, 2},
                {command_group_groups_selected, 2},
                {command_group_selected_of_one_kind, 2},
                {command_group_plugin_layer, 2},
                {command_group_pixel_layer_in_pixel_layer, 0},
                {command_group_pixel_layer_with_children, 0},
                {command_group_layer_not_fixed_plugin, 0},
                {command_group_pixel_layer_with_margins, 0},
                {command_group_selection_or_layer, 0},
                {command_group_selection, 0},
                {command_group_document_has_layers, 0},
                {command_group_annotations, 1},
                {command_group_undo, 0},
                {command_group_redo, 0},
                {command_group_reselect_possible, 0},
                {command_group_fade, 2},
                {command_group_text_layer, 0},
                {command_group_convertible_to_default_layer, 0},
                {command_group_mask_channels, 0},
                {command_group_load_selection, 0},
                {command_group_layer_mask_new, 1},
                {command_group_layer_mask_from_transparency, 1},
                {command_group_no_layer_mask, 1},
                {command_group_layer_mask, 2}});
    // A rectangular selection.
    doc.get()->selection_active = 1;
    // The rectangular group needs this flag as well as an active selection. The groups that
    // combine selection and layers then answer 1 although the document has no layer at all.
    doc.get()->selection_is_rect = 1;
    expect_all({{command_group_selection_or_layer, 1},
                {command_group_selection, 1},
                {command_group_rectangular_selection, 1},
                {command_group_irregular_selection, 0},
                {command_group_selection_on_one_pixel_layer, 1},
                {command_group_one_pixel_layer_unselected, 0}});
    // A selection mask is a selection that is not rectangular.
    doc.get()->selection_is_rect = 0;
    // selection_active is still 1 from the step above, so only the shape of the selection changes:
    // the rectangular group falls to 0 and the irregular one rises to 1.
    doc.get()->selection_mask_present = 1;
    expect_all({{command_group_selection, 1},
                {command_group_rectangular_selection, 0},
                {command_group_irregular_selection, 1}});
}

// Each row builds a document from a list of layer kinds and checks the groups that depend on which
// kinds are selected. The groups are given by number here.
TEST_F(CommandConditions, SelectedLayersOfSeveralKinds) {
    struct row {
        const char* what;
        // Order matters: in the row of a shape with a pixel layer, the pixel layer is current and
        // the shape is only selected.
        std::vector<int16_t> selected_kinds; // the first is the current layer
        std::vector<expected> answers;
    };
    // Comparing rows shows the rules. Group 34 is 1 while the selected layers share one kind and 0
    // for a pixel layer with a shape. Group 47 is 2 with no shape selected, 0 for the mixed pair
    // and 1 for two shapes. Groups 17 and 46 are 1 for the mixed pair although the current layer
    // is not the shape.
    const row rows[] = {
        {"one pixel layer",
         {picture_kind_pixel},
         {{32, 1},
          {17, 0},
          {34, 1},
          {33, 0},
          {46, 0},
          {28, 1},
          {4, 1},
          {47, 2},
          {38, 0},
          {39, 0},
          {37, 0},
          {40, 0},
          {167, 0},
          {168, 0},
          {163, 1},
          {36, 1}}},
        {"a shape with a pixel layer",
         {picture_kind_pixel, picture_kind_shape},
         {{34, 0}, {17, 1}, {46, 1}, {28, 0}, {47, 0}}},
        {"two shapes",
         {picture_kind_shape, picture_kind_shape},
         {{34, 1}, {17, 1}, {46, 1}, {47, 1}, {40, 1}, {167, 0}, {168, 1}, {163, 0}}},
        {"a plug-in layer", {picture_kind_plugin}, {{34, 1}, {38, 1}, {47, 2}, {28, 0}, {167, 1}, {41, 0}}},
        {"a text layer", {picture_kind_text}, {{39, 1}, {40, 1}, {167, 0}, {168, 1}, {17, 0}}},
        {"a watercolour layer", {picture_kind_water_color}, {{78, 1}, {163, 1}, {28, 1}, {167, 0}}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // A new document for each row keeps the layers of one row out of the next.
        bare_document doc;
        picture* first = nullptr;
        for (int16_t kind : r.selected_kinds) {
            picture* layer = doc.add(kind, true);
            if (!first) first = layer;
        }
        // An unselected pixel layer in every row catches a group that looks at all layers instead
        // of the selected ones: for two shapes, group 34 would then see two kinds and answer 0.
        doc.add(picture_kind_pixel, false);
        // The current layer is set by hand, and to the first selected one, so the pixel layer
        // added last never becomes current.
        doc.get()->current_layer = first;
        current_canvas = doc.get();
        expect_all(r.answers);
    }
}

TEST_F(CommandConditions, LockedLayers) {
    bare_document doc;
    picture* a = doc.add(picture_kind_pixel, true);
    // Added as not selected, so that its lock can tell the two groups apart.
    picture* b = doc.add(picture_kind_pixel, false);
    doc.get()->current_layer = a;
    current_canvas = doc.get();
    expect_all({{command_group_selected_layers_unlocked, 1}, {command_group_document_unlocked, 1}});
    b->flags = layer_flag_locked; // not selected: only the walk over the whole tree sees it
    expect_all({{command_group_selected_layers_unlocked, 1}, {command_group_document_unlocked, 0}});
    // With the selected layer locked as well, the group of selected layers turns to 0 too, while
    // the document group was already 0 because of the other layer.
    a->flags = layer_flag_locked;
    expect_all({{command_group_selected_layers_unlocked, 0}, {command_group_document_unlocked, 0}});
}

TEST_F(CommandConditions, LayerMaskGroups) {
    bare_document doc;
    picture* layer = doc.add(picture_kind_pixel, true);
    doc.get()->current_layer = layer;
    current_canvas = doc.get();
    // With a current layer that has no mask, the first two groups drop to 0, although both answer
    // 1 when there is no current layer. The last one still gives no verdict instead of 0.
    expect_all({{command_group_layer_mask_new, 0},
                {command_group_layer_mask_from_transparency, 0},
                {command_group_no_layer_mask, 1},
                {command_group_layer_mask, 2}});
    // The layer only points at this local, which is zeroed. A mask with no content is enough to
    // change the answers.
    mask_channel mask{};
    layer->layer_mask = &mask;
    // The first two groups are back at 1, so they are 0 only for a current layer without a mask.
    // Loading a selection also becomes possible, where it was 0 in a document with no layer.
    expect_all({{command_group_layer_mask_new, 1},
                {command_group_layer_mask_from_transparency, 1},
                {command_group_no_layer_mask, 0},
                {command_group_layer_mask, 1},
                {command_group_load_selection, 1}});
}

TEST_F(CommandConditions, PlugInLayers) {
    bare_document doc;
    // The cast relies on add building a plugin_layer for this kind; the result of adding another
    // kind must not be cast this way.
    auto* layer = static_cast<plugin_layer*>(doc.add(picture_kind_plugin, true));
    doc.get()->current_layer = layer;
    current_canvas = doc.get();
    // A plug-in outside the host's list of plug-in layer plug-ins.
    suite_plugin* plugin = new_suite_plugin("test-module", "Test Layer", "Test Layer");
    // Stops the test at once, since the plug-in is stored in the layer and written to below.
    ASSERT_NE(plugin, nullptr);
    layer->plugin = plugin;
    expect_all({{command_group_current_plugin_loaded, 0},
                {command_group_plugin_floater_option, 0},
                {command_group_current_plugin_invocable, 2},
                {command_group_plugin_layer_revertible, 0},
                {command_group_layer_not_fixed_plugin, 1},
                {command_group_plugin_layer, 1}});
    // These flags belong to the layer, not to the plug-in. Together they make 9, which turns the
    // revertible group from 0 to 1 and the not-fixed group from 1 to 0.
    layer->plugin_flags = 8 | 1;
    expect_all({{command_group_plugin_layer_revertible, 1}, {command_group_layer_not_fixed_plugin, 0}});

    // Nothing but the host's list changes here, so the first two groups turning from 0 to 1 shows
    // that they ask whether the plug-in is in that list, not merely whether the layer has one.
    add_layer_plugin(plugin);
    expect_all({{command_group_current_plugin_loaded, 1},
                {command_group_plugin_floater_option, 1},
                {command_group_current_plugin_invocable, 2}});
    plugin->flags = 1;
    expect_all({{command_group_current_plugin_invocable, 2}}); // its module is not loaded
    // The plug-in was listed a moment ago, yet both groups answer 0 once the layer no longer names
    // it. This also lets go of the pointer before the plug-in is disposed of.
    layer->plugin = nullptr;
    expect_all({{command_group_current_plugin_loaded, 0}, {command_group_plugin_floater_option, 0}});
    dispose_suite_plugin(plugin);
}

TEST_F(CommandConditions, FadeFollowsTheNewestUndoStep) {
    bare_document doc;
    current_canvas = doc.get();
    expect_all({{command_group_undo, 0}, {command_group_fade, 2}, {command_group_redo, 0}});
    auto step = std::make_unique<undo_record>();
    auto older = std::make_unique<undo_record>();
    older->kind = undo_kind_selection;
    // Each insertion goes directly behind the list head, so the record inserted last is the
    // newest. Swapping these two lines would put the selection step first and every expected 1 for
    // fade would fail. The casts need the list links to lie at the start of undo_record.
    list_insert_after(&doc.get()->undo_list, reinterpret_cast<list_node*>(older.get()));
    list_insert_after(&doc.get()->undo_list, reinterpret_cast<list_node*>(step.get()));
    struct row {
        const char* what;
        int16_t kind;
        uint8_t busy;
        int16_t rows, columns;
        int16_t answer;
    };
    // Fade is possible for a finished pixel step that covers the whole picture. A size of 0 by 0
    // counts as whole and so does 20 by 30, while 10 by 30 is only a part and gives 0.
    const row rows[] = {
        {"pixels, no saved size", undo_kind_pixels, 0, 0, 0, 1},
        {"pixels of the whole picture", undo_kind_pixels, 0, 20, 30, 1},
        {"pixels of a part", undo_kind_pixels, 0, 10, 30, 0},
        {"a step being made", undo_kind_pixels, 1, 20, 30, 0},
        {"a selection step", undo_kind_selection, 0, 20, 30, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // One record is reused for all rows, so all four fields are written each time and nothing
        // carries over from the row before.
        step->kind = r.kind;
        step->busy = r.busy;
        step->rows = r.rows;
        step->columns = r.columns;
        // Undo stays at 1 in every row, even for a step that is still being made; only fade looks
        // at the details of the step.
        expect_all({{command_group_undo, 1}, {command_group_fade, r.answer}});
    }
    // The last row left a selection step. Making it a pixel step again, with its size still 20 by
    // 30, leaves the current plug-in layer as the only reason for fade to be 0.
    step->kind = undo_kind_pixels;
    step->busy = 0;
    doc.get()->current_layer = doc.add(picture_kind_plugin, true);
    expect_all({{command_group_fade, 0}});
    auto redo = std::make_unique<undo_record>();
    list_insert_after(&doc.get()->redo_list, reinterpret_cast<list_node*>(redo.get()));
    expect_all({{command_group_redo, 1}});
}

// Settings that the commands of their owners change, each read by its group as it stands.
TEST_F(CommandConditions, SettingsOfOtherSubsystems) {
    // Restored when this goes out of scope. The other settings changed below are not in it and are
    // put back by hand at the end.
    const saved_globals kept{g_app.fpu_flag, clone_source};
    picture source{};
    layer_window palette{};
    struct row {
        const char* what;
        // A std::function because the steps are different lambdas and some of them capture the
        // locals above.
        std::function<void()> set;
        std::vector<expected> answers;
    };
    // The rows build on each other and must stay in this order. Group 0, for example, stays 0 when
    // session_shared is set and turns to 1 only with the floating-point unit, while session_shared
    // is still 1. Group 65 goes from 2 with no palette window to 0 for a hidden one and 1 for a
    // visible one.
    const row rows[] = {
        {"start",
         [] {},
         {{12, 0}, {66, 0}, {97, 0}, {165, 0}, {166, 0}, {65, 2}, {119, 1}, {120, 0}, {122, 1}}},
        {"no clone source", [] { clone_source = nullptr; }, {{command_group_clone_source, 0}}},
        {"a clone source", [&] { clone_source = &source; }, {{command_group_clone_source, 1}}},
        {"no floating-point unit, no session", [] { g_app.fpu_flag = 0; }, {{0, 0}}},
        {"a shared flag outside a session", [] { session_shared = 1; }, {{0, 0}}},
        {"a floating-point unit", [] { g_app.fpu_flag = 1; }, {{0, 1}}},
        {"joined", [] { session_joined = 1; }, {{12, 1}}},
        {"colour set locked", [] { g_color_set.locked = 1; }, {{66, 1}}},
        {"colour set grid and names",
         [] {
             color_set_show_grid = 1;
             color_set_display_names = 1;
         },
         {{165, 1}, {166, 1}}},
        {"colour set palette hidden", [&] { color_set_palette_window = &palette; }, {{65, 0}}},
        {"colour set palette shown", [&] { palette.visible = 1; }, {{65, 1}}},
        {"a weave made", [] { weave_made = 1; }, {{97, 1}}},
        {"info in unit 2, preview 1",
         [] {
             // Groups 119 to 121 follow the unit mode and 122 and 123 the preview mode. At the
             // start 119 and 122 are 1; with unit 2 and preview 1 the answers move to 121 and 123.
             info_unit_mode = 2;
             info_preview_mode = 1;
         },
         {{119, 0}, {120, 0}, {121, 1}, {122, 0}, {123, 1}}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        r.set();
        expect_all(r.answers);
    }
    session_shared = session_joined = 0;
    g_color_set.locked = color_set_show_grid = color_set_display_names = 0;
    // The palette is a local of this test, so the global must not keep pointing at it after the
    // return.
    color_set_palette_window = nullptr;
    weave_made = 0;
    info_unit_mode = info_preview_mode = 0;
}

TEST_F(CommandConditions, ColourInfoModePassesThrough) {
    // Mode 2 comes back as 2, the same number that means no verdict in other groups. For this
    // group the answer is a value, not a yes or no.
    for (int16_t mode : {0, 1, 2}) {
        set_color_info_mode(mode);
        EXPECT_EQ(command_condition(command_group_color_info_mode), mode);
    }
}

} // namespace
