// The GUID commands of documents, windows and palettes, of editing, layers and effects, and of colours,
// libraries and the mixer, with open documents: what each handler changes when run as a keyboard shortcut
// runs it, the guards that stop them, the effects that remember their GUID for Last Effect, the commands
// chosen from menus while a modal dialog is up, and the state procedures of these commands that mark
// their items.
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "AppShell/document_menus.h"
#include "AppShell/shell_command_services.h"
#include "Base/command_guids.h"
#include "Base/brush_control_values.h"
#include "Base/current_document.h"
#include "Brushes/engine_handoff.h"
#include "Brushes/clone_state.h"
#include "Color/current_color_set.h"
#include "Color/color_set_commands.h"
#include "Controls/element_binders.h"
#include "Controls/custom_slider.h"
#include "Color/color_set_options.h"
#include "Color/colour_command_services.h"
#include "Color/current_colors.h"
#include "Base/general_prefs.h"
#include "CommandRegistry/command_state.h"
#include "Commands/command_conditions.h"
#include "CommandRegistry/guid_commands.h"
#include "CommandRegistry/last_effect.h"
#include "Controls/alerts.h"
#include "Controls/dialog_utilities.h"
#include "Controls/element_ids.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/grid_overlay.h"
#include "DocumentWindows/rulers_guides.h"
#include "DocumentWindows/screen_mode.h"
#include "DocumentWindows/view_command_services.h"
#include "DocumentWindows/tracing_paper.h"
#include "Effects/effect_dialogs.h"
#include "Palettes/element_proc_owners.h"
#include "Palettes/info_palette_modes.h"
#include "Pictures/floater_display_options.h"
#include "Pictures/layer_tree.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Platform/Daubery/zizuduv_ore.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "SelectionOps/make_shape_command.h"
#include "Selections/clipboard_sync.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_marquee.h"
#include "command_test_support.h"
#include "support/dialog_input.h"
#include "support/engine_test_setup.h"
#include "support/saved_globals.h"
#include "WetMedia/mixer_pad.h"
#include "support/evt_fixture.h"
#include "support/recording_widget.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Win32/win32_shell_services.h"

namespace {

using namespace commandtest;

constexpr uint16_t kOptionKey = 0x800;

class DocumentEditColourCommands : public CommandTest {
  protected:
    void SetUp() override {
        CommandTest::SetUp();
        static bool library_started = false;
        if (!library_started) {
            ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("guidcommands"));
            library_started = true;
        }
        program_table_.emplace(&guid_command_table());
        reset_undo_pool_for_testing();
        set_alerts_silenced(true);
        ASSERT_NO_FATAL_FAILURE(start_frame());
        saved_tool_ = current_tool_kind;
        saved_prefs_ = general_prefs;
        saved_marquee_ = floater_show_marquee;
        saved_units_ = info_unit_mode;
        saved_preview_ = info_preview_mode;
        saved_grid_ = color_set_show_grid;
        saved_names_ = color_set_display_names;
        saved_primary_ = primary_color();
        saved_secondary_ = secondary_color();
        saved_thumbs_ = get_thumb_list_settings();
        saved_first_document_item_ = window_menu_first_document_item;
        saved_last_ = last_effect_guid();
        saved_second_ = second_last_effect_guid();
        current_tool_kind = tool_kind_none;
    }
    void TearDown() override {
        close_all_documents();
        for (canvas*& c : window_menu_documents)
            c = nullptr;
        current_canvas = nullptr;
        untitled_counter = 1;
        stop_window_layer();
        win32_reset();
        display::reset();
        tracing_paper_on = 0;
        clone_source_document = nullptr;
        current_tool_kind = saved_tool_;
        general_prefs = saved_prefs_;
        floater_show_marquee = saved_marquee_;
        info_unit_mode = saved_units_;
        info_preview_mode = saved_preview_;
        color_set_show_grid = saved_grid_;
        color_set_display_names = saved_names_;
        set_primary_and_secondary_colors(saved_primary_, saved_secondary_);
        get_thumb_list_settings().layer_size = saved_thumbs_.layer_size;
        get_thumb_list_settings().mask_size = saved_thumbs_.mask_size;
        window_menu_first_document_item = saved_first_document_item_;
        // The effects remembered here go; later tests find the two the program starts with.
        remember_last_effect(saved_second_.c_str());
        remember_last_effect(saved_last_.c_str());
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
        program_table_.reset();
        CommandTest::TearDown();
    }

    // The command's handler run as a keyboard shortcut runs it, without the enable check, with an event
    // that carries the modifier keys; returns the event as the handler left it.
    event_record run(const char* guid, uint8_t active = 1, uint16_t modifiers = 0, int16_t menu_id = 1,
                     int16_t item = 1) {
        event_record event{};
        event.kind = 3;
        event.modifiers = modifiers;
        menu_item_record record{active, menu_id, item, reinterpret_cast<uintptr_t>(&event)};
        if (command_handler handler = command_handler_of_guid(guid)) handler(&record);
        return event;
    }

    // The command chosen from a menu: the shortcut manager knows it, as in the program, so its state
    // procedure decides first whether it may run.
    void choose(const char* guid) {
        known_command(guid);
        event_record event{};
        event.kind = 3;
        menu_item_record record{1, 1, 1, reinterpret_cast<uintptr_t>(&event)};
        run_command_by_guid(guid, &record);
    }

    canvas* open_document() {
        EXPECT_TRUE(create_new_document(120, 80, 72.0, 1, 1, 1, 0x00FFFFFF, 0));
        return current_canvas;
    }

    // Screen mode is left before its window goes, as a user would leave it.
    static void close_all_documents() {
        if (screen_mode_on) toggle_screen_mode();
        while (!open_document_list().empty()) {
            canvas* d = open_document_list().back();
            close_document_window(d);
            dispose_layer(d);
        }
        current_canvas = nullptr;
    }

    static int layer_count(canvas* c) {
        int n = 0;
        for (list_node* node = c->children.next; node != &c->children; node = node->next)
            ++n;
        return n;
    }

    struct layered_document {
        canvas* document;
        picture* layer; // null when the set-up failed
    };
    // A document open that holds a pixel layer, current and selected, and a rectangular selection.
    layered_document open_document_with_selected_layer() {
        canvas* c = open_document();
        EXPECT_NE(c, nullptr);
        if (!c) return {nullptr, nullptr};
        run(kGuidLayersNewLayer);
        EXPECT_EQ(layer_count(c), 1);
        picture* layer = c->current_layer;
        if (layer_count(c) != 1 || !layer) return {c, nullptr};
        layer->selected = 1;
        c->selection_active = 1;
        c->selection_is_rect = 1;
        c->op_rect = Rect{10, 10, 40, 60};
        return {c, layer};
    }

    std::optional<ScopedGuidCommandTable> program_table_;
    // A frame and client whose procedures hand native input to the window layer, as the program's do,
    // so that keys typed into the presenter reach the dialogs.
    void start_frame() {
        win32_reset();
        display::reset(display::make_headless(1280, 800));
        dar_input::clear_queue();
        WNDCLASSA frame_class{};
        frame_class.lpfnWndProc = evt_test::frame_proc;
        frame_class.lpszClassName = "CommandsFrame";
        ASSERT_TRUE(RegisterClassA(&frame_class));
        WNDCLASSA child_class{};
        child_class.lpfnWndProc = evt_test::child_proc;
        child_class.lpszClassName = "CommandsChild";
        child_class.cbWndExtra = 36;
        ASSERT_TRUE(RegisterClassA(&child_class));
        HWND frame = CreateWindowExA(0, "CommandsFrame", "Commands", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0,
                                     0, 1280, 800, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(frame, nullptr);
        RECT area;
        GetClientRect(frame, &area);
        HWND client =
            CreateWindowExA(0, "CommandsFrame", "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VISIBLE,
                            0, 0, area.right, area.bottom, frame, nullptr, nullptr, nullptr);
        ASSERT_NE(client, nullptr);
        ShowWindow(frame, SW_SHOW);
        layer_start_record record;
        record.frame = frame;
        record.client = client;
        record.options = 0x908;
        record.child_class = "CommandsChild";
        record.mdi_child_class = "CommandsChild";
        ASSERT_EQ(start_window_layer(&record), layer_start_ok);
        evt_test::LayerFixture::drain();
    }
    int16_t saved_tool_ = 0;
    general_prefs_record saved_prefs_{};
    uint8_t saved_marquee_ = 0, saved_grid_ = 0, saved_names_ = 0;
    int16_t saved_units_ = 0, saved_preview_ = 0;
    uint32_t saved_primary_ = 0, saved_secondary_ = 0;
    CThumbListSettings saved_thumbs_;
    std::string saved_last_, saved_second_;
    int16_t saved_first_document_item_ = 0;
};

// ---- documents and windows ----

TEST_F(DocumentEditColourCommands, NextAndPreviousDocumentGoRoundTheOpenDocuments) {
    canvas* a = open_document();
    canvas* b = open_document();
    canvas* c = open_document();
    ASSERT_EQ(current_canvas, c);
    struct step {
        const char* name;
        const char* guid;
        uint8_t active;
        canvas* expected;
    } steps[] = {
        {"next after the last is the first", kGuidDocumentsNextDocument, 1, a},
        {"next", kGuidDocumentsNextDocument, 1, b},
        {"previous", kGuidDocumentsPreviousDocument, 1, a},
        {"previous before the first is the last", kGuidDocumentsPreviousDocument, 1, c},
        {"previous from an inactive record does nothing", kGuidDocumentsPreviousDocument, 0, c},
        {"next needs no active flag", kGuidDocumentsNextDocument, 0, a},
    };
    for (const step& s : steps) {
        SCOPED_TRACE(s.name);
        run(s.guid, s.active);
        EXPECT_EQ(current_canvas, s.expected);
    }
}

TEST_F(DocumentEditColourCommands, NextDocumentWithOneOrNoDocumentChangesNothing) {
    run(kGuidDocumentsNextDocument);
    EXPECT_EQ(current_canvas, nullptr);
    canvas* only = open_document();
    run(kGuidDocumentsNextDocument);
    run(kGuidDocumentsPreviousDocument);
    EXPECT_EQ(current_canvas, only);
}

TEST_F(DocumentEditColourCommands, WindowMenuDocumentItemsMakeTheirDocumentCurrent) {
    canvas* a = open_document();
    canvas* b = open_document();
    window_menu_first_document_item = 5;
    struct row {
        const char* name;
        int16_t menu_id, item;
        canvas* expected;
    } rows[] = {
        {"first listed document", 1, 5, a},          {"second listed document", 1, 6, b},
        {"an item before the documents", 1, 4, b},   {"an item after the documents", 1, 9, b},
        {"an item far beyond the table", 1, 400, b}, {"menu id 0 is refused", 0, 5, b},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        run(kGuidSetCurrentImage, 1, 0, r.menu_id, r.item);
        EXPECT_EQ(current_canvas, r.expected);
    }
}

TEST_F(DocumentEditColourCommands, ZoomCommandsNeedAFrontWindowAndActualSizeIsExactlyOne) {
    // No window: nothing to zoom and nothing breaks.
    run(kGuidViewZoomIn);
    run(kGuidViewActualSize);
    canvas* c = open_document();
    ASSERT_NE(c, nullptr);
    const int32_t start = c->zoom;
    run(kGuidViewZoomIn);
    EXPECT_GT(c->zoom, start);
    run(kGuidViewZoomOut);
    run(kGuidViewZoomOut);
    EXPECT_LT(c->zoom, start);
    run(kGuidViewActualSize);
    EXPECT_EQ(c->zoom, 0x10000);
    // At either end of the zoom levels another step keeps the zoom, never below 1/100.
    for (const char* guid : {kGuidViewZoomIn, kGuidViewZoomOut}) {
        SCOPED_TRACE(guid);
        for (int i = 0; i < 40; ++i)
            run(guid);
        const int32_t end = c->zoom;
        run(guid);
        EXPECT_EQ(c->zoom, end);
        EXPECT_GE(c->zoom, 0x10000 / 100);
    }
}

// The View menu's ruler and guide items flip the setting their check mark shows on the current document;
// Toggle Shape Marquee flips whether the shape marquee is shown, which its text says.
TEST_F(DocumentEditColourCommands, RulerAndGuideTogglesFlipTheirSetting) {
    struct Case {
        const char* guid;
        const char* what;
        uint8_t* (*flag)(canvas*);
    };
    const Case cases[] = {
        {kGuidViewShowRulers, "rulers", [](canvas* c) { return &ensure_ruler_record(c)->shown; }},
        {kGuidViewSnapToRulers, "snap to rulers",
         [](canvas* c) { return &ensure_ruler_record(c)->snap_to_ticks; }},
        {kGuidViewShowGuides, "guides", [](canvas* c) { return &ensure_guide_set(c)->shown; }},
        {kGuidViewSnapToGuides, "snap to guides", [](canvas* c) { return &ensure_guide_set(c)->snap; }},
        {kGuidSelectShapeMarquee, "shape marquee", [](canvas*) { return &shape_marquee_shown; }},
    };
    // Without a document nothing is there to change, and nothing breaks.
    for (const Case& k : cases)
        run(k.guid);
    canvas* c = open_document();
    ASSERT_NE(c, nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const uint8_t before = *k.flag(c);
        run(k.guid);
        EXPECT_EQ(*k.flag(c), before ? 0 : 1);
        run(k.guid);
        EXPECT_EQ(*k.flag(c), before);
    }
}

TEST_F(DocumentEditColourCommands, CloseAllClosesEveryDocumentAndNeedsTheActiveFlag) {
    open_document();
    open_document();
    run(kGuidFileCloseAll, 0);
    EXPECT_EQ(open_document_list().size(), 2u);
    run(kGuidFileCloseAll);
    EXPECT_TRUE(open_document_list().empty());
    EXPECT_EQ(current_canvas, nullptr);
}

TEST_F(DocumentEditColourCommands, BothCloseEntriesCloseTheCurrentDocument) {
    for (const char* guid : {kGuidFileClose, kGuidFileCloseWindow}) {
        SCOPED_TRACE(guid);
        canvas* keep = open_document();
        open_document();
        run(guid);
        ASSERT_EQ(open_document_list().size(), 1u);
        EXPECT_EQ(open_document_list()[0], keep);
        run(guid);
        EXPECT_TRUE(open_document_list().empty());
    }
}

TEST_F(DocumentEditColourCommands, InfoUnitsAndPreviewShowInTheirGroups) {
    struct row {
        const char* name;
        const char* guid;
        int16_t units, preview;
        int16_t actual, percentage, hex; // states of groups 119 to 121
    } rows[] = {
        {"Info Hex", kGuidInfoHex, 2, 0, 0, 0, 1},
        {"Info Percentage", kGuidInfoPercentage, 1, 0, 0, 1, 0},
        {"Info Actual", kGuidInfoActual, 0, 0, 1, 0, 0},
        {"Info Layout Preview", kGuidInfoLayoutPreview, 0, 1, 1, 0, 0},
        {"Info Canvas Preview", kGuidInfoCanvasPreview, 0, 0, 1, 0, 0},
    };
    info_unit_mode = 0;
    info_preview_mode = 0;
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        run(r.guid);
        EXPECT_EQ(info_unit_mode, r.units);
        EXPECT_EQ(info_preview_mode, r.preview);
        EXPECT_EQ(command_enabled_status(command_group_info_actual), r.actual);
        EXPECT_EQ(command_enabled_status(command_group_info_percentage), r.percentage);
        EXPECT_EQ(command_enabled_status(command_group_info_hex), r.hex);
    }
}

TEST_F(DocumentEditColourCommands, ThumbnailSizeCommandsSetTheListAndMarkTheirItems) {
    struct row {
        const char* guid;
        bool masks;
        int32_t size;
    } rows[] = {
        {kGuidThumbnailsNoThumbnails, false, 0},     {kGuidThumbnailsSmallThumbnails, false, 1},
        {kGuidThumbnailsMediumThumbnails, false, 2}, {kGuidThumbnailsLargeThumbnails, false, 3},
        {kGuidChannelsNoThumbnails, true, 0},        {kGuidChannelsSmallThumbnails, true, 1},
        {kGuidChannelsMediumThumbnails, true, 2},    {kGuidChannelsLargeThumbnails, true, 3},
    };
    MenuHandle menu = make_menu(700, {"None", "Small", "Medium", "Large"});
    for (const row& r : rows) {
        SCOPED_TRACE(r.guid);
        run(r.guid);
        const CThumbListSettings& settings = get_thumb_list_settings();
        EXPECT_EQ(r.masks ? settings.mask_size : settings.layer_size, r.size);
        // Each of the four items of that list is marked exactly when it names the size now shown.
        for (int16_t item = 1; item <= 4; ++item) {
            const row& other = rows[(r.masks ? 4 : 0) + item - 1];
            menu_item_record state{1, 700, item, command_item_reference(known_command(other.guid))};
            update_command_by_guid(&state);
            EXPECT_EQ(get_menu_item_mark(menu, item) != 0, item - 1 == r.size) << item;
        }
    }
}

// ---- editing, layers and effects ----

TEST_F(DocumentEditColourCommands, NewFloaterUndoAndRedo) {
    canvas* c = open_document();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(layer_count(c), 0);
    run(kGuidLayersNewLayer); // New Floater
    EXPECT_EQ(layer_count(c), 1);
    run(kGuidEditUndo); // Undo
    EXPECT_EQ(layer_count(c), 0);
    run(kGuidEditRedo); // Redo
    EXPECT_EQ(layer_count(c), 1);
}

// The items of the Layers menu that work on the current layer: Lock Layer locks and unlocks it, Convert To
// Default Layer makes a shape plain pixels as one undo step (the menu walk opens Layer Attributes' dialog).
TEST_F(DocumentEditColourCommands, TheCurrentLayersItemsLockAndConvertIt) {
    canvas* c = open_document();
    ASSERT_NE(c, nullptr);
    run(kGuidLayersNewLayer);
    picture* layer = c->current_layer;
    ASSERT_NE(layer, nullptr);
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locking" : "unlocking");
        run(kGuidLayersLayerLock);
        EXPECT_EQ((layer->flags & layer_flag_locked) != 0, locked);
    }

    // A plain pixel layer stays as it is; a shape becomes a pixel layer in its place, and undo gives it back.
    const int before = layer_count(c);
    run(kGuidLayersConvertToDefaultLayer);
    EXPECT_EQ(c->current_layer, layer);
    ASSERT_TRUE(make_shape(101, Rect{2, 3, 12, 18}, 0));
    ASSERT_EQ(c->current_layer->kind, picture_kind_shape);
    run(kGuidLayersConvertToDefaultLayer);
    ASSERT_NE(c->current_layer, nullptr);
    EXPECT_EQ(c->current_layer->kind, picture_kind_pixel);
    EXPECT_EQ(layer_count(c), before + 1);
    run(kGuidEditUndo);
    ASSERT_NE(c->current_layer, nullptr);
    EXPECT_EQ(c->current_layer->kind, picture_kind_shape);
    EXPECT_EQ(layer_count(c), before + 1);
}

TEST_F(DocumentEditColourCommands, LayerSelectionCommands) {
    canvas* c = open_document();
    // Each new layer covers the whole canvas while no layer is current.
    run(kGuidLayersNewLayer);
    run(kGuidLayersDeselectAllLayers);
    run(kGuidLayersNewLayer);
    ASSERT_EQ(layer_count(c), 2);
    run(kGuidLayersDeselectAllLayers);
    EXPECT_EQ(count_selected_layers(c), 0);
    EXPECT_EQ(c->current_layer, nullptr);
    run(kGuidLayersSelectAllLayers, 0);
    EXPECT_EQ(count_selected_layers(c), 0) << "Select All Floaters needs the active flag";
    run(kGuidLayersSelectAllLayers);
    EXPECT_EQ(count_selected_layers(c), 2);
    ASSERT_NE(c->current_layer, nullptr);
    // The parent of a top-level layer is the canvas: nothing is current afterwards.
    picture* layer = c->current_layer;
    run(kGuidLayersSelectParentGroup, 0);
    EXPECT_EQ(c->current_layer, layer);
    run(kGuidLayersSelectParentGroup);
    EXPECT_EQ(c->current_layer, nullptr);
    EXPECT_EQ(layer->selected, 0);
}

// The toggles of a setting of their own flip it each time they run (those that need the active flag
// leave it alone without), and those with a command group show the setting there.
TEST_F(DocumentEditColourCommands, SettingTogglesFlipTheirSetting) {
    constexpr int16_t kNoGroup = -1;
    struct row {
        const char* guid;
        uint8_t* setting;
        int start; // -1: as the program has it
        bool needs_active;
        int16_t group;
    } rows[] = {
        {kGuidLayersDisplayLayerMarquee, &floater_show_marquee, -1, true, kNoGroup},
        {kGuidLayersDropLayerWithMask, &drop_with_mask, 0, false, command_group_drop_with_mask},
        {kGuidSharedOption, &snap_to_grid_on, -1, false, kNoGroup},
        {kGuidColorSetsShowGrid, &color_set_show_grid, 0, false, command_group_color_set_grid},
        {kGuidColorSetsDisplayName, &color_set_display_names, 1, false, command_group_color_set_names},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.guid);
        if (r.start >= 0) *r.setting = uint8_t(r.start);
        const uint8_t before = *r.setting;
        if (r.needs_active) {
            run(r.guid, 0);
            EXPECT_EQ(*r.setting, before);
        }
        run(r.guid);
        EXPECT_NE(*r.setting, before);
        if (r.start >= 0) {
            EXPECT_EQ(*r.setting, r.start ? 0 : 1);
        }
        if (r.group != kNoGroup) {
            EXPECT_EQ(command_enabled_status(r.group), *r.setting);
        }
        run(r.guid);
        EXPECT_EQ(*r.setting, before);
    }
}

TEST_F(DocumentEditColourCommands, DryCanvasLeavesOneUndoStepAlsoWhenNothingIsWet) {
    run(kGuidCanvasDry); // no document: nothing
    canvas* c = open_document();
    ASSERT_NE(c, nullptr);
    const undo_record* before = newest_undo_record();
    run(kGuidCanvasDry, 0); // the active flag is not tested
    const undo_record* step = newest_undo_record();
    ASSERT_NE(step, nullptr);
    EXPECT_NE(step, before);
    EXPECT_EQ(step->command, 65);
}

// A drop of wet paint of full coverage at (30, 20) of the canvas, wet over the whole canvas; the engine
// reaches the planes through the program's callbacks.
constexpr uint32_t kWetDrop = 0x00336699u;
void give_wet_drop(canvas* c) {
    build_engine_context();
    ASSERT_TRUE(make_plane_slot(c->aux_plane, c, c->height, c->width, 0, tdt_pixels, 0.0, 0.0));
    slot_database(c->aux_plane)->pb_put(20, 30, 1, &kWetDrop);
    c->wet_paint = new ZizuduvOre(c, 153);
    c->wet_paint->SetWetRect(Rect{0, 0, c->height, c->width});
}

// Dry Canvas keeps the wet paint: it is in the picture as it showed, and Undo gives the picture back.
TEST_F(DocumentEditColourCommands, DryCanvasKeepsTheWetPaintInThePicture) {
    canvas* c = open_document();
    ASSERT_NE(c, nullptr);
    ASSERT_NO_FATAL_FAILURE(give_wet_drop(c));
    uint32_t paper = 0;
    slot_database(c->image_plane)->pb_get(20, 30, 1, &paper);
    saved_globals fringe(g_wet_fringe_amount);
    g_wet_fringe_amount = 0x10000; // shown whole
    run(kGuidCanvasDry);
    EXPECT_TRUE(c->wet_paint->AllDry());
    uint32_t dried = 0;
    slot_database(c->image_plane)->pb_get(20, 30, 1, &dried);
    EXPECT_EQ(dried & 0xFFFFFFu, kWetDrop);
    ASSERT_TRUE(perform_undo(false));
    uint32_t back = 0;
    slot_database(c->image_plane)->pb_get(20, 30, 1, &back);
    EXPECT_EQ(back, paper);
}

// Diffuse Digital Watercolor is greyed while the document holds no wet paint and then does nothing; with
// paint it spreads it as one undo step of the "diffuse" command (153), which Undo takes back.
TEST_F(DocumentEditColourCommands, DiffuseDigitalWatercolorIsOneUndoStep) {
    run(kGuidWetLayersDiffuseDigitalWatercolor); // no document: nothing
    canvas* c = open_document();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(command_condition(command_group_wet_paint), 0);
    const undo_record* before = newest_undo_record();
    run(kGuidWetLayersDiffuseDigitalWatercolor);
    EXPECT_EQ(newest_undo_record(), before);
    ASSERT_NO_FATAL_FAILURE(give_wet_drop(c));
    EXPECT_EQ(command_condition(command_group_wet_paint), 1);
    run(kGuidWetLayersDiffuseDigitalWatercolor);
    const undo_record* step = newest_undo_record();
    ASSERT_NE(step, nullptr);
    EXPECT_NE(step, before);
    EXPECT_EQ(step->command, 153);
    uint32_t spread = 0;
    slot_database(c->aux_plane)->pb_get(20, 31, 1, &spread);
    EXPECT_EQ(spread >> 24, 255u - 32u);
    ASSERT_TRUE(perform_undo(false));
    uint32_t back = 0;
    slot_database(c->aux_plane)->pb_get(20, 30, 1, &back);
    EXPECT_EQ(back, kWetDrop);
}

// Each quarter-turn item turns the way its text says: the paper's top-left pixel goes to the top right
// for Clockwise and to the bottom left for Counter-clockwise.
TEST_F(DocumentEditColourCommands, QuarterTurnItemsTurnTheWayTheyName) {
    struct turn_case {
        const char* guid;
        int16_t x, y; // where the top-left pixel lands on the turned 80 by 120 canvas
    } cases[] = {{kGuidRotateCanvas90DegreesClockwise, 79, 0}, {kGuidRotateCanvas90DegreesCounterClockwise, 0, 119}};
    for (const turn_case& k : cases) {
        SCOPED_TRACE(k.guid);
        canvas* c = open_document();
        ASSERT_NE(c, nullptr);
        const uint32_t marked = 0x00123456u;
        slot_database(c->image_plane)->pb_put(0, 0, 1, &marked);
        run(k.guid);
        ASSERT_EQ(c->width, 80);
        ASSERT_EQ(c->height, 120);
        uint32_t landed = 0;
        slot_database(c->image_plane)->pb_get(k.y, k.x, 1, &landed);
        EXPECT_EQ(landed & 0xFFFFFFu, marked);
        close_all_documents();
    }
}

// Each effect and transform records its own GUID as the last effect after its operation, also when
// the operation changed nothing; the effect before it becomes the second last.
TEST_F(DocumentEditColourCommands, EffectRowsRememberTheirGuid) {
    const char* kEffects[] = {
        kGuidTonalControlBrightnessContrast,
        kGuidObjectsArtisticEffect,
        kGuidTonalControlEqualize,
        kGuidFill,
        kGuidOrientationRotate,
        kGuidOrientationScale,
        kGuidOrientationFlipHorizontal,
        kGuidOrientationFlipVertical,
        kGuidSurfaceControlApplyLighting,
        kGuidSurfaceControlApplySurfaceTexture,
        kGuidSurfaceControlExpressTexture,
        kGuidSurfaceControlWoodcut,
        kGuidSurfaceControlSketch,
        kGuidFocusSharpen,
        kGuidFocusSoften,
        kGuidEsotericaAutoBrushwork,
    };
    open_document();
    std::string previous = last_effect_guid();
    for (const char* guid : kEffects) {
        SCOPED_TRACE(guid);
        run(guid);
        EXPECT_EQ(last_effect_guid(), guid);
        if (previous != guid) {
            EXPECT_EQ(second_last_effect_guid(), previous);
        }
        previous = guid;
    }
    // Chosen twice in a row, an effect leaves the second last effect as it was.
    const std::string second = second_last_effect_guid();
    run(kEffects[15]);
    EXPECT_EQ(second_last_effect_guid(), second);
}

TEST_F(DocumentEditColourCommands, GuardedEffectsRememberNothingWhenInactive) {
    open_document();
    remember_last_effect(kGuidFill);
    for (const char* guid : {kGuidTonalControlBrightnessContrast, kGuidObjectsArtisticEffect}) {
        SCOPED_TRACE(guid);
        run(guid, 0);
        EXPECT_EQ(last_effect_guid(), kGuidFill);
    }
}

TEST_F(DocumentEditColourCommands, BrightnessContrastTurnsTracingPaperOffWhenTheAlertAgrees) {
    canvas* c = open_document();
    clone_source_document = c;
    tracing_paper_on = 1;
    set_command_enabled(command_group_document_tracing_paper, 1);
    // Silenced, the alert takes its first button: tracing paper goes off, then the effect runs.
    run(kGuidTonalControlBrightnessContrast);
    EXPECT_EQ(tracing_paper_on, 0);
    EXPECT_EQ(command_enabled_status(command_group_document_tracing_paper), 0);
    EXPECT_EQ(last_effect_guid(), kGuidTonalControlBrightnessContrast);
}

TEST_F(DocumentEditColourCommands, FloatWithOptionWritesTheOptionKeyIntoTheEvent) {
    open_document();
    const event_record after = run(kGuidSelectFloatCopy, 1, 0x100 | 0x200);
    EXPECT_EQ(after.modifiers, kOptionKey);
}

TEST_F(DocumentEditColourCommands, CommandsWithoutADocumentChangeNothing) {
    // Entries whose operation takes the current canvas do nothing without one.
    for (const char* guid : {
             kGuidSelectNone,                 // drop the selection
             kGuidFillClear,                  // Clear Current Canvas
             kGuidSelectDeselect,             // Deselect
             kGuidSelectReselect,             // Reselect
             kGuidLayersDeselectAllLayers,    // Deselect All Floaters
             kGuidCanvasSetPaperColor,        // Set Paper Color
             kGuidNozzlesMakeNozzleFromGroup, // Make Nozzle From Group
             kGuidSelectDelete,               // the delete key
             kGuidLayersDrop,                 // Drop
             kGuidCanvasDry,                  // Dry Canvas
         }) {
        SCOPED_TRACE(guid);
        run(guid);
        EXPECT_EQ(current_canvas, nullptr);
        EXPECT_TRUE(open_document_list().empty());
    }
}

TEST_F(DocumentEditColourCommands, TheSubmenuItemHasNoHandler) {
    EXPECT_EQ(command_handler_of_guid(kGuidCloneSourceMenu), nullptr);
    run(kGuidCloneSourceMenu);
    EXPECT_EQ(current_canvas, nullptr);
}

TEST_F(DocumentEditColourCommands, PaletteWindowTogglesWithoutTheirWindowLeaveTheirGroupsAlone) {
    set_command_enabled(command_group_tools_palette_shown, 1);
    set_command_enabled(command_group_brushes_palette_shown, 0);
    run(kGuidWindowToolbox);
    run(kGuidWindowBrushSelector);
    run(kGuidWindowPropertyBar);
    EXPECT_EQ(command_enabled_status(command_group_tools_palette_shown), 1);
    EXPECT_EQ(command_enabled_status(command_group_brushes_palette_shown), 0);
}

// ---- colours ----

TEST_F(DocumentEditColourCommands, SwatchSizesGoToTheirElements) {
    struct row {
        const char* name;
        const char* guid;
        int16_t width, height;
    } rows[] = {
        {"8 x 8", kGuidColorSets8X8Pixels, 8, 8},
        {"8 x 16: 8 wide, 16 high", kGuidColorSets8X16Pixels, 8, 16},
        {"16 x 16", kGuidColorSets16X16Pixels, 16, 16},
        {"24 x 24", kGuidColorSets24X24Pixels, 24, 24},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        element_listener width(kElementColorSetSquareWidth), height(kElementColorSetSquareHeight),
            colour_set(kElementColorSetList);
        run(r.guid);
        EXPECT_EQ(width.heard().value16, r.width);
        EXPECT_EQ(height.heard().value16, r.height);
        EXPECT_GE(colour_set.heard().redraw_requests, 1);
        EXPECT_EQ(g_color_set.square_width, r.width);
        EXPECT_EQ(g_color_set.square_height, r.height);
    }
}

TEST_F(DocumentEditColourCommands, SwapColorsNeedsTheActiveFlag) {
    set_primary_and_secondary_colors(0x00112233, 0x00445566);
    run(kGuidColorSwapColors, 0);
    EXPECT_EQ(primary_color(), 0x00112233u);
    run(kGuidColorSwapColors);
    EXPECT_EQ(primary_color(), 0x00445566u);
    EXPECT_EQ(secondary_color(), 0x00112233u);
}

// The Colors palette's sliders show the colour that paints, however it was set (start-up's kept colour,
// a swap), so that a user never sees black sliders over a blue brush.
TEST_F(DocumentEditColourCommands, TheColourSlidersFollowThePrimaryColour) {
    register_element_procedures();
    auto sliders = [] {
        const rgb_components& c = color_slider_components;
        return std::array<int32_t, 3>{c.red >> 16, c.green >> 16, c.blue >> 16};
    };
    set_primary_and_secondary_colors(0x00354F97, 0x00FFFFFF);
    EXPECT_EQ(sliders(), (std::array<int32_t, 3>{0x35, 0x4F, 0x97}));
    run(kGuidColorSwapColors);
    EXPECT_EQ(sliders(), (std::array<int32_t, 3>{0xFF, 0xFF, 0xFF})) << "the swapped-in colour";

    // The palette's sliders are bound to those components: moving one makes its colour current.
    const struct {
        const char* command;
        int32_t* component;
        uint32_t colour;
    } rows[] = {
        {"\x07Set Red", &color_slider_components.red, 0x40FFFF},
        {"\x09Set Green", &color_slider_components.green, 0x4040FF},
        {"\x08Set Blue", &color_slider_components.blue, 0x404040},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.command + 1);
        const auto* name = reinterpret_cast<const unsigned char*>(r.command);
        custom_slider slider{};
        ASSERT_EQ(slider_attach_proc(name)(&slider), &slider);
        EXPECT_EQ(slider.value, r.component);
        *slider.value = 0x400000; // the user left it at 64
        slider_change_proc_for(name)();
        EXPECT_EQ(primary_color(), r.colour);
    }
}

TEST_F(DocumentEditColourCommands, StandardAndCompactColoursLayout) {
    auto layout = [] { return general_prefs.u8(prefs_offset::options) & kPrefsPaletteModeMask; };
    general_prefs.set_u8(prefs_offset::options, 0x40 | 0x01);
    run(kGuidColorCompactColors);
    EXPECT_EQ(layout(), 0x40) << "compact colours come only from the standard layout";
    run(kGuidColorStandardColors);
    EXPECT_EQ(layout(), 0);
    EXPECT_EQ(general_prefs.u8(prefs_offset::options) & 0x01, 0x01) << "other option bits stay";
    run(kGuidColorCompactColors);
    EXPECT_EQ(layout(), 0x20);
}

TEST_F(DocumentEditColourCommands, SetPaperColorTakesTheMainColour) {
    canvas* c = open_document();
    set_primary_and_secondary_colors(0x00336699, 0x00000000);
    run(kGuidCanvasSetPaperColor);
    EXPECT_EQ(c->paper_color, 0x00336699u);
}

// Play Frame Stack has work only in a frame stack: a picture that is none leaves the item disabled.
TEST_F(DocumentEditColourCommands, PlayFrameStackIsEnabledOnlyInAFrameStack) {
    canvas* c = open_document();
    MenuHandle menu = make_menu(703, {"Play Frame Stack"});
    auto enabled = [&] {
        enable_menu_item(menu, 1);
        menu_item_record record{1, 703, 1, command_item_reference(known_command(kGuidCanvasPlayFrameStack))};
        update_command_by_guid(&record);
        return is_menu_item_enabled(menu, 1);
    };
    EXPECT_FALSE(enabled()) << "a picture that is no frame stack";
    int stack_stand_in = 0; // the state reads only whether the canvas shows a stack
    c->frame_stack = &stack_stand_in;
    EXPECT_TRUE(enabled()) << "a frame stack";
    c->frame_stack = nullptr;
}

// The mixer's two marks: the default state first, then the mixer's answer while the record is active.
TEST_F(DocumentEditColourCommands, MixerStateProceduresMarkFromTheMixer) {
    MenuHandle menu = make_menu(701, {"Pick-up", "Tool option"});
    const uint8_t pickup = g_mixer_pad.use_pickup, option = g_mixer_pad.oil_paint_tool.option;
    for (const char* guid : {kGuidBrushesUsePickUpColor, kGuidMixerToolOption}) {
        for (uint8_t on : {0, 1}) {
            SCOPED_TRACE(std::string(guid) + (on ? " on" : " off"));
            g_mixer_pad.use_pickup = g_mixer_pad.oil_paint_tool.option = on;
            check_menu_item(menu, 1, 1);
            menu_item_record inactive{0, 701, 1, command_item_reference(known_command(guid))};
            update_command_by_guid(&inactive);
            EXPECT_NE(get_menu_item_mark(menu, 1), 0) << "an inactive record leaves the mark";
            menu_item_record active{1, 701, 1, command_item_reference(known_command(guid))};
            update_command_by_guid(&active);
            EXPECT_EQ(get_menu_item_mark(menu, 1) != 0, on != 0) << "the mixer's state";
            EXPECT_TRUE(is_menu_item_enabled(menu, 1));
        }
    }
    g_mixer_pad.use_pickup = pickup;
    g_mixer_pad.oil_paint_tool.option = option;
}

// The companion photo program item: enabled only with a document open and the program configured in
// the registry; the handler leaves the document's own file and format as they were.
class CompanionProgram : public DocumentEditColourCommands {
  protected:
    void SetUp() override {
        DocumentEditColourCommands::SetUp();
        std::string base = std::filesystem::temp_directory_path().string() + "/companion-XXXXXX";
        ASSERT_NE(mkdtemp(base.data()), nullptr);
        folder_ = base;
        win32_set_registry_file(folder_ + "/registry.txt");
    }
    void TearDown() override {
        win32_set_registry_file("");
        std::filesystem::remove_all(folder_);
        DocumentEditColourCommands::TearDown();
    }
    void configure(const std::string& directory, const std::string& executable) {
        std::ofstream out(folder_ + "/registry.txt");
        out << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ombrant\\Installed\\Products\\Photo Companion]\n";
        if (!directory.empty()) out << "\"Directory\"=\"" << directory << "\"\n";
        if (!executable.empty()) out << "\"Executable\"=\"" << executable << "\"\n";
    }
    bool item_enabled(bool modal = false) {
        MenuHandle menu = make_menu(702, {"Open in companion"});
        disable_menu_item(menu, 1);
        g_app.menus_modal = modal ? 1 : 0;
        menu_item_record record{1, 702, 1,
                                command_item_reference(known_command(kGuidFileEditInPhotoProgram))};
        update_command_by_guid(&record);
        g_app.menus_modal = 0;
        const bool enabled = is_menu_item_enabled(menu, 1);
        free_menu(menu);
        menus_.pop_back();
        return enabled;
    }
    std::string folder_;
};

TEST_F(CompanionProgram, TheItemIsEnabledWithADocumentAndAConfiguredProgram) {
    struct row {
        const char* name;
        bool document;
        const char* directory;
        const char* executable;
        bool modal;
        bool enabled;
    } rows[] = {
        {"not configured", true, "", "", false, false},
        {"no executable", true, "/opt/photo", "", false, false},
        {"no folder", true, "", "photo", false, false},
        {"configured, no document", false, "/opt/photo", "photo", false, false},
        {"configured with a document", true, "/opt/photo", "photo", false, true},
        {"folder with its separator", true, "/opt/photo/", "photo", false, true},
        {"a modal dialog is up", true, "/opt/photo", "photo", true, false},
        {"a folder longer than its 260 bytes", true, nullptr, "photo", false, false},
    };
    const std::string long_folder = "/" + std::string(300, 'd');
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        configure(r.directory ? r.directory : long_folder, r.executable);
        if (r.document && !current_canvas) open_document();
        if (!r.document) {
            while (!open_document_list().empty()) {
                canvas* c = open_document_list().back();
                close_document_window(c);
                dispose_layer(c);
            }
            current_canvas = nullptr;
        }
        EXPECT_EQ(item_enabled(r.modal), r.enabled);
    }
}

TEST_F(CompanionProgram, TheDocumentKeepsItsFileAndFormat) {
    configure(folder_, "photo");
    setenv("XDG_PICTURES_DIR", folder_.c_str(), 1);
    canvas* c = open_document();
    ASSERT_NE(c, nullptr);
    const std::string name(reinterpret_cast<const char*>(c->file_name + 1), c->file_name[0]);
    const int16_t volume = c->file_volume, format = c->type_index;
    const int32_t directory = c->file_directory;
    run(kGuidFileEditInPhotoProgram, 0); // the active flag is not tested
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(c->file_name + 1), c->file_name[0]), name);
    EXPECT_EQ(c->file_volume, volume);
    EXPECT_EQ(c->file_directory, directory);
    EXPECT_EQ(c->type_index, format);
    unsetenv("XDG_PICTURES_DIR");
}

// The copy's name asked for with dialog 233, answered by keys as a user does: the dialog takes the keys
// and gives the menus back. A cancelled dialog writes no copy; a name given writes the copy as a JPEG file
// under that name (cut to what the field holds); the document keeps its own file and format.
class CopyNameDialog : public CompanionProgram {
  protected:
    void SetUp() override {
        CompanionProgram::SetUp();
        resources_ = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                             fsRdPerm);
        ASSERT_GE(resources_, 0);
        configure(folder_, "photo");
        setenv("XDG_PICTURES_DIR", folder_.c_str(), 1);
        // Start-up fetches the filter that turns Return and Escape into OK and Cancel.
        load_standard_dialog_filter();
        dar_input_clear();
    }
    void TearDown() override {
        dar_input_clear();
        unsetenv("XDG_PICTURES_DIR");
        if (resources_ >= 0) close_resource_file(resources_);
        CompanionProgram::TearDown();
    }
    static void dar_input_clear() {
        dar_input::clear_queue();
        evt_test::LayerFixture::drain();
    }
    int16_t resources_ = -1;
};

TEST_F(CopyNameDialog, CancelledOrRefusedTheDocumentKeepsItsFile) {
    struct row {
        const char* name;
        const char* typed; // then Return; null: Escape
        const char* copy;  // the copy written, null for none
    } rows[] = {
        {"cancelled", nullptr, nullptr},
        {"a name typed", "Study", "Study.jpg"},
        {"a name longer than the field holds", "abcdefghijklmnopqrstuvwxyz0123456789",
         "abcdefghijklmnopqrstuvwxyz0.jpg"},
    };
    canvas* c = open_document();
    ASSERT_NE(c, nullptr);
    const std::string name(reinterpret_cast<const char*>(c->file_name + 1), c->file_name[0]);
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        if (r.typed) {
            dialog_input::type_text(r.typed);
            dialog_input::press_return();
        } else {
            dialog_input::press_escape();
        }
        run(kGuidFileEditInPhotoProgram);
        EXPECT_FALSE(display::current().has_pending()) << "the dialog took the keys";
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(c->file_name + 1), c->file_name[0]), name);
        EXPECT_EQ(g_app.menus_modal, 0) << "the menus come back";
        std::vector<std::string> copies;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            if (entry.path().extension() == ".jpg") {
                copies.push_back(entry.path().filename().string());
                std::ifstream in(entry.path(), std::ios::binary);
                EXPECT_EQ(in.get(), 0xFF) << "a JPEG file";
                EXPECT_EQ(in.get(), 0xD8);
                std::filesystem::remove(entry.path());
            }
        EXPECT_EQ(copies, r.copy ? std::vector<std::string>{r.copy} : std::vector<std::string>{});
    }
}

// While a modal dialog holds the menus, a command chosen through its GUID is refused by its state
// procedure: nothing it would change changes.
TEST_F(DocumentEditColourCommands, AModalDialogHoldsTheCommandsBack) {
    canvas* a = open_document();
    canvas* b = open_document();
    set_primary_and_secondary_colors(0x00010203, 0x00040506);
    info_unit_mode = 0;
    color_set_show_grid = 0;
    const uint8_t marquee = floater_show_marquee;
    const int32_t zoom = b->zoom;
    struct row {
        const char* name;
        const char* guid;
    } rows[] = {
        {"next document", kGuidDocumentsNextDocument},
        {"Zoom In", kGuidViewZoomIn},
        {"New Floater", kGuidLayersNewLayer},
        {"Toggle Display Floater Marquee", kGuidLayersDisplayLayerMarquee},
        {"Swap Colors", kGuidColorSwapColors},
        {"Info Hex", kGuidInfoHex},
        {"Show Grid", kGuidColorSetsShowGrid},
        {"Close", kGuidFileClose},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        g_app.menus_modal = 1;
        choose(r.guid);
        g_app.menus_modal = 0;
        EXPECT_EQ(current_canvas, b);
        EXPECT_EQ(open_document_list().size(), 2u);
        EXPECT_EQ(b->zoom, zoom);
        EXPECT_EQ(layer_count(b), 0);
        EXPECT_EQ(floater_show_marquee, marquee);
        EXPECT_EQ(primary_color(), 0x00010203u);
        EXPECT_EQ(info_unit_mode, 0);
        EXPECT_EQ(color_set_show_grid, 0);
    }
    (void)a;
}

// Brightness/Contrast with tracing paper on asks first (alert 81): Escape leaves tracing paper on and
// the effect neither runs nor is remembered.
TEST_F(CopyNameDialog, BrightnessContrastDeclinedKeepsTracingPaper) {
    canvas* c = open_document();
    clone_source_document = c;
    tracing_paper_on = 1;
    set_command_enabled(command_group_document_tracing_paper, 1);
    remember_last_effect(kGuidFill);
    set_alerts_silenced(false);
    const int alerts = layer_alerts_shown(nullptr);
    dialog_input::press_escape();
    run(kGuidTonalControlBrightnessContrast);
    set_alerts_silenced(true);
    layer_alert_record shown;
    EXPECT_EQ(layer_alerts_shown(&shown), alerts + 1);
    EXPECT_EQ(shown.id, 81);
    EXPECT_EQ(tracing_paper_on, 1);
    EXPECT_EQ(command_enabled_status(command_group_document_tracing_paper), 1);
    EXPECT_EQ(last_effect_guid(), kGuidFill);
}

// Every command of these catalogues, with what it does when chosen with a document open that holds a
// pixel layer, current and selected, and a rectangular selection (those whose owner is not built, and those
// with nothing to do there, keep the document as it was; those that close the document or wait for a file
// chooser are tested on their own), and whether its state procedure refuses it while a modal dialog holds
// the menus (the view toggles of screen mode and the grid stay enabled).
enum with_document { document_keeps, document_changes, document_own_test };
enum while_modal { modal_refused, modal_enabled, modal_not_chosen };
struct command_effect_row {
    const char* guid;
    with_document document;
    while_modal modal;
};
const command_effect_row kCommandEffects[] = {
    {kGuidDocumentsNextDocument, document_keeps, modal_refused},          // 6
    {kGuidLayersDeleteLayer, document_changes, modal_refused},            // 7 Delete Floater
    {kGuidWindowHidePalettes, document_keeps, modal_refused},             // 8 Toggle Palettes
    {kGuidDocumentsPreviousDocument, document_keeps, modal_refused},      // 9
    {kGuidTonalControlBrightnessContrast, document_keeps, modal_refused}, // 14 Brightness/Contrast
    {kGuidLayersDisplayLayerMarquee, document_keeps, modal_refused},      // 17 Toggle Display Floater Marquee
    {kGuidSelectInvertSelect, document_changes, modal_refused},           // 18 Invert Select
    {kGuidLayersSelectParentGroup, document_changes, modal_refused},      // 22
    {kGuidCanvasPlayFrameStack, document_keeps, modal_refused},           // 23
    {kGuidCanvasResize, document_keeps, modal_refused},                   // 24 Resize
    {kGuidEditPaste, document_keeps, modal_refused},                      // 28 Paste Normal
    {kGuidFileCloseAll, document_own_test, modal_refused},                // 30
    {kGuidLayersCollapseLayerGroup, document_keeps, modal_refused},       // 31 Collapse Floater Group
    {kGuidBrushesUsePickUpColor, document_keeps, modal_refused},          // 33 Toggle Use Pick-up Color
    {kGuidObjectsArtisticEffect, document_keeps, modal_refused},          // 34
    {kGuidLayersSelectAllLayers, document_changes, modal_refused},        // 35 Select All Floaters
    {kGuidSelectNone, document_changes, modal_refused},                   // 36
    {kGuidViewZoomIn, document_keeps, modal_refused},                     // 37 Zoom In
    {kGuidViewZoomOut, document_keeps, modal_refused},                    // 38 Zoom Out
    {kGuidViewZoomToFit, document_keeps, modal_refused},                  // 39 Zoom To Fit Screen
    {kGuidEffectsLastEffect, document_keeps, modal_refused},              // 41 Last Effect
    {kGuidWindowMemoryInfo, document_keeps, modal_refused},               // 49
    {kGuidColorSwapColors, document_keeps, modal_refused},                // 67 Swap Colors
    {kGuidFileNew, document_own_test, modal_refused},                     // 72 New File
    {kGuidCanvasTracingPaper, document_keeps, modal_refused},             // 75 Canvas Toggle Tracing Paper
    {kGuidFillClear, document_changes, modal_refused},                    // 76 Clear Current Canvas
    {kGuidFileClose, document_own_test, modal_refused},                   // 77 Close
    {kGuidEditCopy, document_keeps, modal_refused},                       // 78 Copy
    {kGuidEditCut, document_keeps, modal_refused},                        // 79 Cut
    {kGuidSelectDeselect, document_changes, modal_refused},               // 80 Deselect
    {kGuidCanvasDry, document_changes, modal_refused},                    // 81 Dry Canvas
    {kGuidTonalControlEqualize, document_keeps, modal_refused},           // 83 Equalize
    {kGuidEditFade, document_keeps, modal_refused},                       // 84 Fade
    {kGuidFill, document_keeps, modal_refused},                           // 85 Fill
    {kGuidPreferencesGeneral, document_keeps, modal_refused},             // 86 General Prefs
    {kGuidLayersGroupLayers, document_changes, modal_refused},            // 87 Group Floaters
    {kGuidLayersUngroupLayers, document_keeps, modal_refused},            // 88 Ungroup Floaters
    {kGuidLayersNewLayer, document_changes, modal_refused},               // 91 New Floater
    {kGuidFileOpen, document_own_test, modal_refused},                    // 92 Open File
    {kGuidFilePageSetup, document_keeps, modal_refused},                  // 93 Page Setup
    {kGuidFilePrint, document_keeps, modal_refused},                      // 94 Print
    {kGuidEditRedo, document_keeps, modal_refused},                       // 95 Redo
    {kGuidEditUndo, document_changes, modal_refused},                     // 96 Undo
    {kGuidSelectReselect, document_keeps, modal_refused},                 // 97 Reselect
    {kGuidFileSave, document_own_test, modal_refused},                    // 98 Save File
    {kGuidFileSaveAs, document_own_test, modal_refused},                  // 99 Save As File
    {kGuidFileEditInPhotoProgram, document_keeps, modal_refused},         // 100
    {kGuidCloneSourceMenu, document_keeps, modal_not_chosen},             // 101
    {kGuidSelectAll, document_changes, modal_refused},                    // 103 Select All
    {kGuidViewShowGrid, document_keeps, modal_enabled},                   // 105 Toggle Grid
    {kGuidViewScreenMode, document_keeps, modal_enabled},                 // 108 Toggle Screen Mode
    {kGuidColorPalettesColorWheel, document_keeps, modal_refused},        // 110 Toggle Color Wheel
    {kGuidWindowLayers, document_keeps, modal_refused},                   // 113 Toggle Layers
    {kGuidWindowUnderpainting, document_keeps, modal_refused},            // 114 Toggle Underpainting
    {kGuidWindowAutoPainting, document_keeps, modal_refused},             // 115 Toggle Auto-Painting
    {kGuidWindowQuickGuide, document_keeps, modal_refused},               // 121 Toggle Quick Guide
    {kGuidColorStandardColors, document_keeps, modal_refused},            // 129 Standard Colors
    {kGuidColorCompactColors, document_keeps, modal_refused},             // 130 Compact Colors
    {kGuidPapersCaptureTexture, document_keeps, modal_refused},           // 131 Capture Texture
    {kGuidPapersMakePaperTexture, document_keeps, modal_refused},         // 132 Make Paper Texture
    {kGuidPapersInvertPaper, document_keeps, modal_refused},              // 133
    {kGuidPapersOpenLibrary, document_keeps, modal_refused},              // 135 Open Paper Library
    {kGuidGradientsCaptureGrad, document_keeps, modal_refused},           // 136 Capture Grad
    {kGuidSurfaceControlExpressInImage, document_keeps, modal_refused},   // 137 Express In Image
    {kGuidGradientsOpenLibrary, document_keeps, modal_refused},           // 140 Open Grad Library
    {kGuidWeavesGetWeaveColorSet, document_keeps, modal_refused},         // 142 Get Weave Color Set
    {kGuidWeavesPutColorSetInWeave, document_keeps, modal_refused},       // 143 Put Color Set In Weave
    {kGuidWeavesEditWeave, document_keeps, modal_refused},                // 144 Edit Weave
    {kGuidWeavesSaveWeave, document_keeps, modal_refused},                // 145 Save Weave
    {kGuidWeavesOpenLibrary, document_keeps, modal_refused},              // 147 Open Weaving Library
    {kGuidThumbnailsNoThumbnails, document_keeps, modal_refused},         // 154 Thumbnail Mode Floaters No
    {kGuidThumbnailsSmallThumbnails, document_keeps, modal_refused},      // 155 Thumbnail Mode Floaters Small
    {kGuidThumbnailsMediumThumbnails, document_keeps, modal_refused}, // 156 Thumbnail Mode Floaters Medium
    {kGuidThumbnailsLargeThumbnails, document_keeps, modal_refused},  // 157 Thumbnail Mode Floaters Large
    {kGuidLayersDrop, document_changes, modal_refused}, // 158 Drop: the selected layer joins the canvas
    {kGuidLayersDeselectAllLayers, document_changes, modal_refused},       // 160 Deselect All Floaters
    {kGuidLayersPluginLayerOption, document_keeps, modal_refused},         // 164 Plugin Floater Option
    {kGuidLayersConvertToDefaultLayer, document_keeps, modal_refused},     // 165 Convert To Default Layer
    {kGuidLayersRevertToOriginal, document_keeps, modal_refused},          // 166 Revert To Original
    {kGuidLayersConvertTextToShapes, document_keeps, modal_refused},       // 171 Convert Text To Shapes
    {kGuidScriptsPlaybackScript, document_own_test, modal_refused},        // 172 Playback Script
    {kGuidScriptsScriptOptions, document_own_test, modal_refused},         // 173 Script Options
    {kGuidScriptsNewScript, document_keeps, modal_refused},                // 174 New Script
    {kGuidScriptsOpenScript, document_keeps, modal_refused},               // 175 Open Script
    {kGuidScriptsCloseScript, document_keeps, modal_refused},              // 176 Close Script
    {kGuidScriptsCutScriptListItem, document_keeps, modal_refused},        // 177 Cut Script List Item
    {kGuidScriptsCopyScriptListItem, document_keeps, modal_refused},       // 178 Copy Script List Item
    {kGuidScriptsPasteScriptListItem, document_keeps, modal_refused},      // 179 Paste Script List Item
    {kGuidScriptsClearScriptListItem, document_keeps, modal_refused},      // 180 Clear Script List Item
    {kGuidScriptsSelectAllScriptListItems, document_keeps, modal_refused}, // 181 Select All Script List Items
    {kGuidScriptsDeselectScriptListItem, document_keeps, modal_refused},   // 182 Deselect Script List Item
    {kGuidFilePlace, document_keeps, modal_refused},                       // 200 Place File
    {kGuidFileRevert, document_keeps, modal_refused},                      // 201 Revert
    {kGuidEditPasteIntoNewImage, document_keeps, modal_refused},           // 207 Paste In New Image
    {kGuidEditClear, document_changes, modal_refused},                     // 208 Clear
    {kGuidInvokeCurrentPluginFloater, document_keeps, modal_refused},  // 209 Invoke Current Plugin Floater
    {kGuidCommitPluginFloater, document_keeps, modal_refused},         // 210 Commit Plugin Floater
    {kGuidPreferencesBrushTracking, document_keeps, modal_refused},    // 211 Brush Tracking Prefs
    {kGuidPreferencesMemoryScratch, document_keeps, modal_refused},    // 215 Memory Prefs
    {kGuidOrientationRotate, document_keeps, modal_refused},           // 230 Rotate
    {kGuidOrientationScale, document_keeps, modal_refused},            // 231 Scale
    {kGuidOrientationFlipHorizontal, document_changes, modal_refused}, // 233 Flip Horizontal
    {kGuidOrientationFlipVertical, document_changes, modal_refused},   // 234 Flip Vertical
    {kGuidSurfaceControlApplyLighting, document_keeps, modal_refused}, // 240 Apply Lighting
    {kGuidSurfaceControlApplySurfaceTexture, document_keeps, modal_refused}, // 242 Apply Surface Texture
    {kGuidSurfaceControlExpressTexture, document_keeps, modal_refused},      // 248 Express Texture
    {kGuidMoreHelp, document_keeps, modal_refused},                          // 250 More Help
    {kGuidSurfaceControlWoodcut, document_keeps, modal_refused},             // 252 Woodcut
    {kGuidSurfaceControlSketch, document_keeps, modal_refused},              // 255 Sketch
    {kGuidFocusSharpen, document_keeps, modal_refused},                      // 260 Sharpen
    {kGuidFocusSoften, document_keeps, modal_refused},                       // 261 Soften
    {kGuidEsotericaAutoBrushwork, document_keeps, modal_refused},            // 265 Auto Brushwork
    {kGuidCanvasSize, document_keeps, modal_refused},                        // 276 Canvas Size
    {kGuidCanvasTracingPaperCanvas, document_keeps, modal_refused},          // 281 Tracing Paper
    {kGuidCanvasSetPaperColor, document_keeps, modal_refused},               // 282 Set Paper Color
    {kGuidSelectFloat, document_changes, modal_refused},                       // 284 Float
    {kGuidSelectFeatherSelect, document_keeps, modal_refused},               // 286 Feather Select
    {kGuidMasksNewMask, document_changes, modal_refused},                    // 292 New Mask
    {kGuidMasksColorMask, document_keeps, modal_refused},                    // 293 Color Mask
    {kGuidMasksDuplicateMask, document_keeps, modal_refused},                // 294 Duplicate Mask
    {kGuidMasksDeleteMask, document_keeps, modal_refused},                   // 295 Delete Mask
    {kGuidMasksInvertMask, document_changes, modal_refused},                 // 296 Invert Mask
    {kGuidMasksFeatherMask, document_keeps, modal_refused},                  // 297 Feather Mask
    {kGuidLayerMaskAttributes, document_keeps, modal_refused},               // 298 Layer Mask Attributes
    {kGuidChannelsNoThumbnails, document_keeps, modal_refused},              // 299 Thumbnail Mode Masks No
    {kGuidChannelsSmallThumbnails, document_keeps, modal_refused},           // 300 Thumbnail Mode Masks Small
    {kGuidChannelsMediumThumbnails, document_keeps, modal_refused},   // 301 Thumbnail Mode Masks Medium
    {kGuidChannelsLargeThumbnails, document_keeps, modal_refused},    // 302 Thumbnail Mode Masks Large
    {kGuidNozzlesMakeNozzleFromGroup, document_keeps, modal_refused}, // 303 Make Nozzle From Group
    {kGuidNozzlesMakeNozzleFromMovie, document_keeps, modal_refused}, // 304 Make Nozzle From Movie
    {kGuidNozzlesAddNozzleToLibrary, document_keeps, modal_refused},  // 305 Add Nozzle To Library
    {kGuidNozzlesCheckOutNozzle, document_keeps, modal_refused},      // 306 Check Out Nozzle
    {kGuidNozzlesSetNozzleScale, document_keeps, modal_refused},      // 308 Set Nozzle Scale
    {kGuidPatternsCapturePattern, document_keeps, modal_refused},     // 309 Capture Pattern
    {kGuidPatternsDefinePattern, document_keeps, modal_refused},      // 310 Define Pattern
    {kGuidPatternsMakeFractalPattern, document_keeps, modal_refused}, // 311 Make Fractal Pattern
    {kGuidPatternsAddImageToLibrary, document_keeps, modal_refused},  // 312 Add Image To Library
    {kGuidPatternsCheckOutPattern, document_keeps, modal_refused},    // 313 Check Out Pattern
    {kGuidPatternsOpenLibrary, document_keeps, modal_refused},        // 315 Open Pattern Library
    {kGuidWindowToolbox, document_keeps, modal_refused},              // 326 Toggle Tools Palette
    {kGuidWindowPropertyBar, document_keeps, modal_refused},          // 327 Toggle Controls Palette
    {kGuidWindowBrushSelector, document_keeps, modal_refused},        // 328 Toggle Brushes Palette
    {kGuidColorPalettesColorSets, document_keeps, modal_refused},     // 330
    {kGuidColorPalettesColorSchemes, document_keeps, modal_refused},  // 331
    {kGuidWindowAutoPaintingOptions, document_keeps, modal_refused},  // 355
    {kGuidAcquire, document_keeps, modal_refused},                    // 358 TWAIN Acquire
    {kGuidAcquireSelectSource, document_keeps, modal_refused},        // 359 Select TWAIN Source
    {kGuidWindowTearOffMenu, document_keeps, modal_refused},          // 362 Tear Off Menu
    {kGuidCleanUpPalettes, document_keeps, modal_refused},            // 365 Clean Up Palettes
    {kGuidOpenScriptLibrary, document_own_test, modal_refused},       // 366 Open Script Library
    {kGuidSelectionsOpenLibrary, document_keeps, modal_refused},      // 368 Open Selection Library
    {kGuidEffects2ndLastEffect, document_keeps, modal_refused},       // 372 2nd Last Effect
    {kGuidImagesOpenLibrary, document_keeps, modal_refused},          // 374 Open Image Library
    {kGuidMixerNewSwatchSetFromMixer, document_keeps, modal_refused}, // 382 New Swatch Set from Mixer
    {kGuidColorSetsOpenSwatchSet, document_keeps, modal_refused},     // 383 Open Color Set
    {kGuidColorSetsAppendSwatchSet, document_keeps, modal_refused},   // 384 Append Swatch Set...
    {kGuidColorSetsSaveSwatchSet, document_keeps, modal_refused},     // 385 Save Swatch Set...
    {kGuidOpenNozzleLibrary, document_keeps, modal_refused},          // 391 Open Nozzle Library
    {kGuidInfoActual, document_keeps, modal_refused},                 // 392 Info Actual
    {kGuidInfoPercentage, document_keeps, modal_refused},             // 393 Info Percentage
    {kGuidInfoHex, document_keeps, modal_refused},                    // 394 Info Hex
    {kGuidInfoCanvasPreview, document_keeps, modal_refused},          // 395 Info Canvas Preview
    {kGuidInfoLayoutPreview, document_keeps, modal_refused},          // 396 Info Layout Preview
    {kGuidCanvasShowImpasto, document_keeps, modal_refused},          // 399 Canvas Toggle Impasto
    {kGuidCanvasDocumentPreview, document_keeps, modal_refused},      // 400
    {kGuidMixerAddSwatchToColorSet, document_keeps, modal_refused},   // 401 Add Swatch to Color Set...
    {kGuidMixerLoadMixerColors, document_keeps, modal_refused},       // 402 Load Mixer Colors...
    {kGuidMixerSaveMixerColors, document_keeps, modal_refused},       // 403 Save Mixer Colors...
    {kGuidMixerToolOption, document_keeps, modal_refused},            // 404
    {kGuidMixerResetMixerColors, document_keeps, modal_refused},      // 405 Reset Mixer Colors
    {kGuidMixerOpenScratchPad, document_keeps, modal_refused},        // 406 Open Scratch Pad...
    {kGuidMixerSaveScratchPad, document_keeps, modal_refused},        // 407 Save Scratch Pad...
    {kGuidMixerClearScratchPad, document_keeps, modal_refused},       // 408 Mixer Palette Clear
    {kGuidMixerChangeMixerBackground, document_keeps, modal_refused}, // 409 Change Mixer Background...
    {kGuidColorSetsShowGrid, document_keeps, modal_refused},          // 410 Show Grid
    {kGuidColorSetsDisplayName, document_keeps, modal_refused},       // 411 Display Name
    {kGuidColorSetsFindSwatch, document_keeps, modal_refused},        // 412 Find Color
    {kGuidColorSetsSaved, document_keeps, modal_refused},             // 413 Saved
    {kGuidColorSetsHLS, document_keeps, modal_refused},               // 414 HLS
    {kGuidColorSetsLHS, document_keeps, modal_refused},               // 415 LHS
    {kGuidColorSetsSHL, document_keeps, modal_refused},               // 416 SHL
    {kGuidColorSets8X8Pixels, document_keeps, modal_refused},         // 417 8 x 8 Pixels
    {kGuidColorSets8X16Pixels, document_keeps, modal_refused},        // 418 8 x 16 Pixels
    {kGuidColorSets16X16Pixels, document_keeps, modal_refused},       // 419 16 x 16 Pixels
    {kGuidColorSets24X24Pixels, document_keeps, modal_refused},       // 420 24 x 24 Pixels
    {kGuidColorSetsCustomize, document_keeps, modal_refused},         // 421 Customize...
    {kGuidMasksMaskAttributes, document_keeps, modal_refused},        // 423 Mask Attributes
    {kGuidOpenRecent, document_keeps, modal_refused},                 // 432 Open Recent
    {kGuidSetCurrentImage, document_keeps, modal_refused},            // 433 Set Current Image
    {kGuidToggleCustomPalette, document_keeps, modal_refused},        // 434 Toggle Custom Palette
    {kGuidFileIterativeSave, document_own_test, modal_refused},       // 435
    {kGuidViewActualSize, document_keeps, modal_refused},             // 436
    {kGuidSharedOption, document_keeps, modal_refused},               // 437
    {kGuidScriptsInsertPause, document_keeps, modal_refused},         // 438
    {kGuidFileCloseWindow, document_own_test, modal_refused},         // 457 Close
    {kGuidRotateCanvas180Degrees, document_changes, modal_refused},   // 458
    {kGuidRotateCanvas90DegreesCounterClockwise, document_changes, modal_refused}, // 459
    {kGuidRotateCanvas90DegreesClockwise, document_changes, modal_refused},        // 460
    {kGuidRotateCanvasArbitrary, document_keeps, modal_refused},                 // 461
    {kGuidRotateCanvasFlipCanvasHorizontal, document_changes, modal_refused},    // 462
    {kGuidRotateCanvasFlipCanvasVertical, document_changes, modal_refused},      // 463
    {kGuidSelectFloatCopy, document_changes, modal_refused},                     // 465
    {kGuidMovieFirstPoint, document_keeps, modal_refused},                       // 466
    {kGuidMovieLastPoint, document_keeps, modal_refused},                        // 467
    {kGuidMoviePreviousPoint, document_keeps, modal_refused},                    // 468
    {kGuidMovieNextPoint, document_keeps, modal_refused},                        // 469
    {kGuidSelectDelete, document_changes, modal_refused},                        // 470
    {kGuidLayersClearLayerContent, document_changes, modal_refused},             // 471
    {kGuidNudgeLeftX10, document_changes, modal_refused},                        // 472
    {kGuidNudgeRightX10, document_changes, modal_refused},                       // 473
    {kGuidNudgeUpX10, document_changes, modal_refused},                          // 474
    {kGuidNudgeDownX10, document_changes, modal_refused},                        // 475
    {kGuidNudgeLeft, document_changes, modal_refused},                           // 476
    {kGuidNudgeRight, document_changes, modal_refused},                          // 477
    {kGuidNudgeUp, document_changes, modal_refused},                             // 478
    {kGuidNudgeDown, document_changes, modal_refused},                           // 479
};

// Every command of the table chosen with the document: those that keep it leave the document, its
// layers, its selection and its undo list as they were; the others make their change.
TEST_F(DocumentEditColourCommands, EachCommandWithADocumentAndASelection) {
    int counts[2] = {0, 0};
    for (const command_effect_row& r : kCommandEffects) {
        if (r.document == document_own_test) continue;
        SCOPED_TRACE(r.guid);
        ++counts[r.document];
        const layered_document d = open_document_with_selected_layer();
        ASSERT_NE(d.layer, nullptr);
        const undo_record* undo = newest_undo_record();
        run(r.guid);
        if (r.document == document_keeps) {
            EXPECT_EQ(current_canvas, d.document);
            EXPECT_EQ(open_document_list().size(), 1u);
            EXPECT_EQ(layer_count(d.document), 1);
            EXPECT_EQ(d.document->current_layer, d.layer);
            EXPECT_EQ(newest_undo_record(), undo);
            EXPECT_EQ(d.document->selection_active, 1);
        }
        close_all_documents();
        reset_undo_pool_for_testing();
    }
    std::cout << "Document, editing and colour commands with a document: " << counts[document_keeps]
              << " keep it as it was, " << counts[document_changes] << " change it\n";
}

// Every command of the table chosen through its GUID while a modal dialog holds the menus, with the same
// document: the state procedure refuses it or keeps it enabled as the table says; the document, its
// layers, selection and undo list stay as they were either way.
TEST_F(DocumentEditColourCommands, EachCommandWhileAModalDialogIsUp) {
    for (const command_effect_row& r : kCommandEffects) {
        if (r.modal == modal_not_chosen) continue;
        SCOPED_TRACE(r.guid);
        const layered_document d = open_document_with_selected_layer();
        ASSERT_NE(d.layer, nullptr);
        const undo_record* undo = newest_undo_record();
        const int32_t zoom = d.document->zoom;
        known_command(r.guid);
        g_app.menus_modal = 1;
        EXPECT_EQ(is_command_enabled_by_guid(r.guid), r.modal == modal_enabled ? 1 : 0);
        choose(r.guid);
        g_app.menus_modal = 0;
        EXPECT_EQ(current_canvas, d.document);
        EXPECT_EQ(open_document_list().size(), 1u);
        EXPECT_EQ(layer_count(d.document), 1);
        EXPECT_EQ(d.document->current_layer, d.layer);
        EXPECT_EQ(newest_undo_record(), undo);
        EXPECT_EQ(d.document->selection_active, 1);
        EXPECT_EQ(d.document->zoom, zoom);
        close_all_documents();
        reset_undo_pool_for_testing();
    }
}

// The Delete key by the tool in hand: a shape tool deletes shape points and the path selection tool
// clears the selection path (both leave the pixels and layers alone), any other tool deletes the
// selected area or layers with an undo step.
TEST_F(DocumentEditColourCommands, TheDeleteKeyFollowsTheToolInHand) {
    struct row {
        const char* name;
        int16_t tool;
        bool deletes;
    } rows[] = {
        {"shape tool", tool_kind_shape_selection, false},
        {"the other shape tool", tool_kind_shape_selection_ctrl, false},
        {"path selection tool", tool_kind_selection_adjuster, false},
        {"another tool", tool_kind_none, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        canvas* c = open_document();
        ASSERT_NE(c, nullptr);
        run(kGuidLayersNewLayer);
        ASSERT_NE(c->current_layer, nullptr);
        c->current_layer->selected = 1;
        c->selection_active = 1;
        c->selection_is_rect = 1;
        c->op_rect = Rect{10, 10, 40, 60};
        const undo_record* undo = newest_undo_record();
        current_tool_kind = r.tool;
        run(kGuidSelectDelete);
        current_tool_kind = tool_kind_none;
        EXPECT_EQ(newest_undo_record() != undo, r.deletes);
        close_document_window(c);
        dispose_layer(c);
        current_canvas = nullptr;
        reset_undo_pool_for_testing();
    }
}

// A name already in the pictures folder asks before replacing (alert 146); its default button asks for
// another name, and the dialog comes again. The file that was there stays as it was.
TEST_F(CopyNameDialog, AnExistingNameAsksAgainForAnother) {
    open_document();
    std::ofstream(folder_ + "/Study.jpg") << "kept";
    set_alerts_silenced(false);
    const int alerts = layer_alerts_shown(nullptr);
    dialog_input::type_text("Study");
    dialog_input::press_return(); // the name
    dialog_input::press_return(); // the alert's default: another name
    dialog_input::press_escape(); // the dialog again, cancelled
    run(kGuidFileEditInPhotoProgram);
    set_alerts_silenced(true);
    layer_alert_record shown;
    EXPECT_EQ(layer_alerts_shown(&shown), alerts + 1);
    EXPECT_EQ(shown.id, 146);
    EXPECT_FALSE(display::current().has_pending()) << "the second dialog took the Escape";
    std::ifstream in(folder_ + "/Study.jpg");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "kept");
}

// The view toggles pass the state they leave to their command groups: tracing paper to group 11, the
// impasto display (inverted) to group 10; Toggle Palettes hides and shows the floating windows.
TEST_F(DocumentEditColourCommands, ViewTogglesShowTheirStateInTheirGroups) {
    canvas* c = open_document();
    ASSERT_NE(c, nullptr);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        run(kGuidCanvasTracingPaper); // Canvas Toggle Tracing Paper
        EXPECT_EQ(command_enabled_status(command_group_tracing_paper), tracing_paper_on);
        run(kGuidCanvasShowImpasto); // Canvas Toggle Impasto
        EXPECT_EQ(command_enabled_status(command_group_impasto_shown), c->impasto_shown == 0 ? 1 : 0);
        const uint8_t snapping = snap_to_grid_on;
        run(kGuidViewSnapToGrid); // Toggle Snap To Grid
        EXPECT_NE(snap_to_grid_on, snapping);
        EXPECT_EQ(command_enabled_status(command_group_snap_to_grid), snap_to_grid_on);
    }
    const uint8_t hidden = g_app.floating_windows_hidden;
    run(kGuidWindowHidePalettes); // Toggle Palettes
    EXPECT_NE(g_app.floating_windows_hidden, hidden);
    run(kGuidWindowHidePalettes);
    EXPECT_EQ(g_app.floating_windows_hidden, hidden);
}

// Dialog 233 as a person sees it: written to ui-elements/copy_name_dialog.png in the build folder.
TEST_F(CopyNameDialog, TheNameDialogAsShown) {
    WindowPtr dialog = open_centered_dialog(233, nullptr, reinterpret_cast<WindowPtr>(-1));
    ASSERT_NE(dialog, nullptr);
    const unsigned char name[] = "\x05Study";
    set_dialog_item_text(dialog, 3, name);
    select_item_text(dialog, 3, 0, 32767);
    // No monitor is known here, so the dialog is placed on the screen for its picture.
    move_window(dialog, 100, 100, false);
    show_window(dialog);
    dialog_input::draw_pending_updates();
    EXPECT_FALSE(dialog_input::write_window_png(dialog, "copy_name_dialog.png").empty());
    Str255 shown{};
    get_dialog_item_text(dialog, 3, shown);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(shown + 1), shown[0]), "Study");
    close_dialog(dialog);
}

} // namespace

namespace {

// With a shape selection tool in hand Select All selects every point of every shape and the shapes as
// layers, and leaves the pixels unselected; with another tool it selects the pixels.
TEST_F(DocumentEditColourCommands, SelectAllWithAShapeSelectionToolSelectsEveryShapePoint) {
    canvas* c = open_document();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(make_shape(kShapeTypeRectangle, Rect{10, 10, 40, 50}, 0));
    ASSERT_TRUE(make_shape(kShapeTypeEllipse, Rect{50, 20, 90, 70}, 0));
    std::vector<shape_layer*> shapes;
    for (list_node* n = c->children.next; n != &c->children; n = n->next)
        shapes.push_back(as_shape(as_layer(n)));
    ASSERT_EQ(shapes.size(), 2u);
    for (shape_layer* s : shapes)
        s->selected = 0;
    current_tool_kind = tool_kind_shape_selection;
    run(kGuidSelectAll);
    EXPECT_FALSE(canvas_has_selection(c)) << "no pixels are selected";
    for (shape_layer* s : shapes) {
        EXPECT_EQ(s->selected, 1);
        for (int i = 0; i < s->point_count; ++i)
            EXPECT_EQ(shape_points(s)[i].flags & 0xa00000, 0x200000u) << i;
    }
    current_tool_kind = tool_kind_brush;
    run(kGuidSelectAll);
    EXPECT_TRUE(canvas_has_selection(c)) << "another tool selects the pixels";
}

} // namespace
