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
#include "Base/current_document.h"
#include "Brushes/clone_state.h"
#include "Color/color_set_commands.h"
#include "Controls/element_binders.h"
#include "Controls/custom_slider.h"
#include "Color/color_set_options.h"
#include "Color/colour_command_services.h"
#include "Color/current_colors.h"
#include "AppShell/preferences.h"
#include "Commands/command_state.h"
#include "Commands/guid_commands.h"
#include "Commands/last_effect.h"
#include "Controls/alerts.h"
#include "Controls/dialog_utilities.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/rulers_guides.h"
#include "DocumentWindows/screen_mode.h"
#include "DocumentWindows/view_command_services.h"
#include "DocumentWindows/tracing_paper.h"
#include "Effects/effect_dialogs.h"
#include "Palettes/element_proc_owners.h"
#include "Palettes/info_palette_modes.h"
#include "Pictures/floater_display_options.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "command_test_support.h"
#include "support/dialog_input.h"
#include "support/engine_test_setup.h"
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
        {"next after the last is the first", "229C4105-FA53-421F-BE6F-3913104FB484", 1, a},
        {"next", "229C4105-FA53-421F-BE6F-3913104FB484", 1, b},
        {"previous", "8B7B0FED-E608-44AF-B775-36F34FA0F2DD", 1, a},
        {"previous before the first is the last", "8B7B0FED-E608-44AF-B775-36F34FA0F2DD", 1, c},
        {"previous from an inactive record does nothing", "8B7B0FED-E608-44AF-B775-36F34FA0F2DD", 0, c},
        {"next needs no active flag", "229C4105-FA53-421F-BE6F-3913104FB484", 0, a},
    };
    for (const step& s : steps) {
        SCOPED_TRACE(s.name);
        run(s.guid, s.active);
        EXPECT_EQ(current_canvas, s.expected);
    }
}

TEST_F(DocumentEditColourCommands, NextDocumentWithOneOrNoDocumentChangesNothing) {
    run("229C4105-FA53-421F-BE6F-3913104FB484");
    EXPECT_EQ(current_canvas, nullptr);
    canvas* only = open_document();
    run("229C4105-FA53-421F-BE6F-3913104FB484");
    run("8B7B0FED-E608-44AF-B775-36F34FA0F2DD");
    EXPECT_EQ(current_canvas, only);
}

TEST_F(DocumentEditColourCommands, WindowMenuDocumentItemsMakeTheirDocumentCurrent) {
    canvas* a = open_document();
    canvas* b = open_document();
    window_menu_first_document_item = 5;
    const char* kSetCurrentImage = "547EED92-2BB8-4D13-9AD3-CDBBCC2B6DD3";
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
        run(kSetCurrentImage, 1, 0, r.menu_id, r.item);
        EXPECT_EQ(current_canvas, r.expected);
    }
}

TEST_F(DocumentEditColourCommands, ZoomCommandsNeedAFrontWindowAndActualSizeIsExactlyOne) {
    const char* kZoomIn = "2AD03FB5-C5FE-4075-8C7E-9FD9E6E6484D";
    const char* kZoomOut = "49DC64B7-22B3-4738-B2F2-B823DC3C4A3F";
    const char* kActualSize = "11CAB24E-E0FC-421B-956B-595D98330061";
    // No window: nothing to zoom and nothing breaks.
    run(kZoomIn);
    run(kActualSize);
    canvas* c = open_document();
    ASSERT_NE(c, nullptr);
    const int32_t start = c->zoom;
    run(kZoomIn);
    EXPECT_GT(c->zoom, start);
    run(kZoomOut);
    run(kZoomOut);
    EXPECT_LT(c->zoom, start);
    run(kActualSize);
    EXPECT_EQ(c->zoom, 0x10000);
    // At either end of the zoom levels another step keeps the zoom, never below 1/100.
    for (const char* guid : {kZoomIn, kZoomOut}) {
        SCOPED_TRACE(guid);
        for (int i = 0; i < 40; ++i)
            run(guid);
        const int32_t end = c->zoom;
        run(guid);
        EXPECT_EQ(c->zoom, end);
        EXPECT_GE(c->zoom, 0x10000 / 100);
    }
}

// The View menu's ruler and guide items flip the setting their check mark shows on the current document.
TEST_F(DocumentEditColourCommands, RulerAndGuideTogglesFlipTheirSetting) {
    struct Case {
        const char* guid;
        const char* what;
        uint8_t* (*flag)(canvas*);
    };
    const Case cases[] = {
        {"DBD466CB-72A8-4936-AC04-51CC3C5B86AF", "rulers",
         [](canvas* c) { return &ensure_ruler_record(c)->shown; }},
        {"FDD44DF4-864B-4516-A8FA-41277CFF91D9", "snap to rulers",
         [](canvas* c) { return &ensure_ruler_record(c)->snap_to_ticks; }},
        {"A97BC781-715E-4181-AAE7-6ADBA93767B8", "guides",
         [](canvas* c) { return &ensure_guide_set(c)->shown; }},
        {"E2754388-5FF2-4346-8889-81826425EBCB", "snap to guides",
         [](canvas* c) { return &ensure_guide_set(c)->snap; }},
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
    const char* kCloseAll = "DF861A7F-6025-445E-8CF5-C145BA62E952";
    open_document();
    open_document();
    run(kCloseAll, 0);
    EXPECT_EQ(open_document_list().size(), 2u);
    run(kCloseAll);
    EXPECT_TRUE(open_document_list().empty());
    EXPECT_EQ(current_canvas, nullptr);
}

TEST_F(DocumentEditColourCommands, BothCloseEntriesCloseTheCurrentDocument) {
    for (const char* guid :
         {"D45DC054-A7C6-4C8A-A907-E0E6214CFE81", "FFC67D0E-0F46-4A20-BD81-21652EE3C5A5"}) {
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
        {"Info Hex", "E5B6D5D6-0F46-4127-A56D-077B444B62C7", 2, 0, 0, 0, 1},
        {"Info Percentage", "4D047668-3ED6-434D-913E-3B1E7B677434", 1, 0, 0, 1, 0},
        {"Info Actual", "E864D2DE-DA32-4EA7-A07E-C608CED472D6", 0, 0, 1, 0, 0},
        {"Info Layout Preview", "4D4AF741-9AD0-41C8-B139-CF3FC59E0CCB", 0, 1, 1, 0, 0},
        {"Info Canvas Preview", "EACC478F-0349-497F-915A-EC5DEF44DF8C", 0, 0, 1, 0, 0},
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
        {"E9D37CA7-D8E2-44A0-85E9-FB005A160B61", false, 0},
        {"33F1BF5A-FD8B-428F-8FFB-D1ECDB3C0DA1", false, 1},
        {"2C8EF97E-973E-4645-B41D-AB19A232F006", false, 2},
        {"65157E81-7341-4ADD-B3C3-0616061EE313", false, 3},
        {"C90CADD2-3C88-4485-998C-42A7211AC116", true, 0},
        {"080BBF07-24FA-4A68-8638-0B1C39F84D94", true, 1},
        {"D5ABCB7B-C0CF-494F-93D0-D44752DF5907", true, 2},
        {"2AFBBA4E-F223-4EA4-9C66-30F896B242BA", true, 3},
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
    run("3D91AFD3-7FEE-49FE-9579-8B73A64B15E7"); // New Floater
    EXPECT_EQ(layer_count(c), 1);
    run("B69BA3BA-23B8-441A-AC58-853918C17AFA"); // Undo
    EXPECT_EQ(layer_count(c), 0);
    run("6A344866-C061-4C2B-A232-F67B8BDE8027"); // Redo
    EXPECT_EQ(layer_count(c), 1);
}

TEST_F(DocumentEditColourCommands, LayerSelectionCommands) {
    canvas* c = open_document();
    const char* kDeselectAll = "4DE53F58-7B3B-4E8B-B137-2655CB75E970";
    // Each new layer covers the whole canvas while no layer is current.
    run("3D91AFD3-7FEE-49FE-9579-8B73A64B15E7");
    run(kDeselectAll);
    run("3D91AFD3-7FEE-49FE-9579-8B73A64B15E7");
    ASSERT_EQ(layer_count(c), 2);
    const char* kSelectAll = "7AE7D5E2-0E09-4552-9BCD-20EBBEC5A0E7";
    const char* kSelectParent = "8477569E-BDE3-406F-83CB-BFC8DF05651E";
    run(kDeselectAll);
    EXPECT_EQ(count_selected_layers(c), 0);
    EXPECT_EQ(c->current_layer, nullptr);
    run(kSelectAll, 0);
    EXPECT_EQ(count_selected_layers(c), 0) << "Select All Floaters needs the active flag";
    run(kSelectAll);
    EXPECT_EQ(count_selected_layers(c), 2);
    ASSERT_NE(c->current_layer, nullptr);
    // The parent of a top-level layer is the canvas: nothing is current afterwards.
    picture* layer = c->current_layer;
    run(kSelectParent, 0);
    EXPECT_EQ(c->current_layer, layer);
    run(kSelectParent);
    EXPECT_EQ(c->current_layer, nullptr);
    EXPECT_EQ(layer->selected, 0);
}

TEST_F(DocumentEditColourCommands, ToggleFloaterMarqueeNeedsTheActiveFlag) {
    const char* kMarquee = "4CF9E62E-A70B-4BA4-9CAC-1543D0375BBE";
    const uint8_t before = floater_show_marquee;
    run(kMarquee, 0);
    EXPECT_EQ(floater_show_marquee, before);
    run(kMarquee);
    EXPECT_NE(floater_show_marquee, before);
    run(kMarquee);
    EXPECT_EQ(floater_show_marquee, before);
}

TEST_F(DocumentEditColourCommands, DryCanvasLeavesOneUndoStepAlsoWhenNothingIsWet) {
    const char* kDryCanvas = "E690FC85-436F-46BD-BDD0-B6E5DF98F2D5";
    run(kDryCanvas); // no document: nothing
    canvas* c = open_document();
    ASSERT_NE(c, nullptr);
    const undo_record* before = newest_undo_record();
    run(kDryCanvas, 0); // the active flag is not tested
    const undo_record* step = newest_undo_record();
    ASSERT_NE(step, nullptr);
    EXPECT_NE(step, before);
    EXPECT_EQ(step->command, 65);
}

// Each effect and transform records its own GUID as the last effect after its operation, also when
// the operation changed nothing; the effect before it becomes the second last.
TEST_F(DocumentEditColourCommands, EffectRowsRememberTheirGuid) {
    const char* kEffects[] = {
        "1FA93AF5-49AC-4DE2-8ECE-20D79585EFAA", "A35FE5E2-487E-4B3E-8600-F05F2DA47010",
        "E6A996C8-34D2-4A7A-A41F-CCAC0610FE9B", "DD0B0CCB-A75B-4D9A-9742-A4639E10CA68",
        "0E079F1D-EB3B-4DB5-89CE-C9ECFF67F816", "98EE46D3-79A3-48DC-AEB3-9C25810D1DB7",
        "B538EC5D-0196-40A2-842C-61A2C440C7E2", "AC126DB3-448F-4362-9EA0-93D67D265524",
        "009A56C0-4625-44FE-83AD-246B34AB91AA", "B86FF1C4-9DCB-4353-BAE5-D74908566F64",
        "7DABCBD0-6B57-401E-8310-40EE4E48BC3A", "386099BE-0D55-4165-B96E-635414299CAE",
        "13A8D3C2-3BC2-40DE-943A-AFB8974CA430", "C7999BF9-D249-4F25-B370-8903A82BA18F",
        "1AEE7DAA-56F2-4B52-94AD-DDB096A74845", "7D4F9D9F-AD60-4738-A8FB-CEED1226D61A",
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
    remember_last_effect("DD0B0CCB-A75B-4D9A-9742-A4639E10CA68");
    for (const char* guid :
         {"1FA93AF5-49AC-4DE2-8ECE-20D79585EFAA", "A35FE5E2-487E-4B3E-8600-F05F2DA47010"}) {
        SCOPED_TRACE(guid);
        run(guid, 0);
        EXPECT_EQ(last_effect_guid(), "DD0B0CCB-A75B-4D9A-9742-A4639E10CA68");
    }
}

TEST_F(DocumentEditColourCommands, BrightnessContrastTurnsTracingPaperOffWhenTheAlertAgrees) {
    canvas* c = open_document();
    clone_source_document = c;
    tracing_paper_on = 1;
    set_command_enabled(command_group_document_tracing_paper, 1);
    // Silenced, the alert takes its first button: tracing paper goes off, then the effect runs.
    run("1FA93AF5-49AC-4DE2-8ECE-20D79585EFAA");
    EXPECT_EQ(tracing_paper_on, 0);
    EXPECT_EQ(command_enabled_status(command_group_document_tracing_paper), 0);
    EXPECT_EQ(last_effect_guid(), "1FA93AF5-49AC-4DE2-8ECE-20D79585EFAA");
}

TEST_F(DocumentEditColourCommands, FloatWithOptionWritesTheOptionKeyIntoTheEvent) {
    const char* kFloatWithOption = "01DEBDC6-6EE4-46B3-A243-40679BCE22CC";
    open_document();
    const event_record after = run(kFloatWithOption, 1, 0x100 | 0x200);
    EXPECT_EQ(after.modifiers, kOptionKey);
}

TEST_F(DocumentEditColourCommands, CommandsWithoutADocumentChangeNothing) {
    // Entries whose operation takes the current canvas do nothing without one.
    for (const char* guid : {
             "EF44CCE9-E0FE-419B-80E4-F7C5D82F177B", // drop the selection
             "865F6B64-063C-48C0-B265-5A72005AC20B", // Clear Current Canvas
             "F0F5FE79-97F3-4F06-B15C-B66E48353C71", // Deselect
             "E9D7426D-0479-4774-84C9-F042522FB079", // Reselect
             "4DE53F58-7B3B-4E8B-B137-2655CB75E970", // Deselect All Floaters
             "660122CB-15E0-49C5-ADF0-5056253592DE", // Set Paper Color
             "2E48A0C3-3EC4-44C9-834E-2C0A60CC8ECE", // Make Nozzle From Group
             "3844A935-44C7-47AA-9F99-961A55E42D25", // the delete key
             "DA106E79-F49D-4502-9188-8EA4A832D302", // Drop
             "E690FC85-436F-46BD-BDD0-B6E5DF98F2D5", // Dry Canvas
         }) {
        SCOPED_TRACE(guid);
        run(guid);
        EXPECT_EQ(current_canvas, nullptr);
        EXPECT_TRUE(open_document_list().empty());
    }
}

TEST_F(DocumentEditColourCommands, TheSubmenuItemHasNoHandler) {
    EXPECT_EQ(command_handler_of_guid("386BF5A1-0A5C-4AFF-8C53-B0193FD7CEC8"), nullptr);
    run("386BF5A1-0A5C-4AFF-8C53-B0193FD7CEC8");
    EXPECT_EQ(current_canvas, nullptr);
}

TEST_F(DocumentEditColourCommands, PaletteWindowTogglesWithoutTheirWindowLeaveTheirGroupsAlone) {
    set_command_enabled(command_group_tools_palette_shown, 1);
    set_command_enabled(command_group_brushes_palette_shown, 0);
    run("DD4E135A-7B51-4CE5-9424-D116BE9F5392");
    run("31F04F27-0C12-4677-996C-F79DA1316658");
    run("9016D700-9DA9-45A9-9CFA-B56FD6B70461");
    EXPECT_EQ(command_enabled_status(command_group_tools_palette_shown), 1);
    EXPECT_EQ(command_enabled_status(command_group_brushes_palette_shown), 0);
}

TEST_F(DocumentEditColourCommands, SharedOptionFlagFlips) {
    const uint8_t before = shared_option_flag;
    run("3C5D0FFB-044D-4A5B-94CB-F3E2B4924213");
    EXPECT_NE(shared_option_flag, before);
    run("3C5D0FFB-044D-4A5B-94CB-F3E2B4924213");
    EXPECT_EQ(shared_option_flag, before);
}

// ---- colours ----

TEST_F(DocumentEditColourCommands, SwatchSizesGoToTheirElements) {
    struct row {
        const char* name;
        const char* guid;
        int16_t width, height;
    } rows[] = {
        {"8 x 8", "A4406BE3-D8C3-4B62-A867-5469768401EF", 8, 8},
        {"8 x 16: 8 wide, 16 high", "9D2DC6C8-9DAD-46F7-902F-1534F4DCF87B", 8, 16},
        {"16 x 16", "A4B72F15-D581-473D-B181-296559F5CDB6", 16, 16},
        {"24 x 24", "2E55E196-801D-4415-B558-1FB61A653E6C", 24, 24},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        element_listener width(124), height(123), colour_set(113);
        run(r.guid);
        EXPECT_EQ(width.heard().value16, r.width);
        EXPECT_EQ(height.heard().value16, r.height);
        EXPECT_GE(colour_set.heard().redraw_requests, 1);
        EXPECT_EQ(swatch_width, r.width);
        EXPECT_EQ(swatch_height, r.height);
    }
}

TEST_F(DocumentEditColourCommands, ColourSetGridAndNamesFlipWithTheirGroups) {
    color_set_show_grid = 0;
    color_set_display_names = 1;
    run("218E20B7-64CE-4F9A-997E-CA4B0EE42AD2");
    run("41409789-693F-4DEF-B798-9501DAA8827A");
    EXPECT_EQ(color_set_show_grid, 1);
    EXPECT_EQ(command_enabled_status(command_group_color_set_grid), 1);
    EXPECT_EQ(color_set_display_names, 0);
    EXPECT_EQ(command_enabled_status(command_group_color_set_names), 0);
}

TEST_F(DocumentEditColourCommands, SwapColorsNeedsTheActiveFlag) {
    set_primary_and_secondary_colors(0x00112233, 0x00445566);
    run("5387E9B5-59A3-43C5-BC7F-B07D2CDFCED8", 0);
    EXPECT_EQ(primary_color(), 0x00112233u);
    run("5387E9B5-59A3-43C5-BC7F-B07D2CDFCED8");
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
    run("5387E9B5-59A3-43C5-BC7F-B07D2CDFCED8");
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
    const char* kStandard = "97C71DC1-EB09-45E6-8E0D-A9BD5E6AA19A";
    const char* kCompact = "14863C76-4B29-4494-A58B-121A396174D0";
    general_prefs.set_u8(prefs_offset::options, 0x40 | 0x01);
    run(kCompact);
    EXPECT_EQ(layout(), 0x40) << "compact colours come only from the standard layout";
    run(kStandard);
    EXPECT_EQ(layout(), 0);
    EXPECT_EQ(general_prefs.u8(prefs_offset::options) & 0x01, 0x01) << "other option bits stay";
    run(kCompact);
    EXPECT_EQ(layout(), 0x20);
}

TEST_F(DocumentEditColourCommands, SetPaperColorTakesTheMainColour) {
    canvas* c = open_document();
    set_primary_and_secondary_colors(0x00336699, 0x00000000);
    run("660122CB-15E0-49C5-ADF0-5056253592DE");
    EXPECT_EQ(c->paper_color, 0x00336699u);
}

// The mixer's two marks: the default state first, then the mixer's answer while the record is active.
TEST_F(DocumentEditColourCommands, MixerStateProceduresMarkFromTheMixer) {
    MenuHandle menu = make_menu(701, {"Pick-up", "Tool option"});
    for (const char* guid :
         {"C5BF6324-3134-419c-887F-4138AB2FBDB7", "1C27A304-81AD-4EC3-9B20-CF237FA1F0C7"}) {
        SCOPED_TRACE(guid);
        check_menu_item(menu, 1, 1);
        menu_item_record inactive{0, 701, 1, command_item_reference(known_command(guid))};
        update_command_by_guid(&inactive);
        EXPECT_NE(get_menu_item_mark(menu, 1), 0) << "an inactive record leaves the mark";
        menu_item_record active{1, 701, 1, command_item_reference(known_command(guid))};
        update_command_by_guid(&active);
        EXPECT_EQ(get_menu_item_mark(menu, 1), 0) << "the mixer is off";
        EXPECT_TRUE(is_menu_item_enabled(menu, 1));
    }
}

} // namespace

namespace {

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
        menu_item_record record{1, 702, 1, command_item_reference(known_command(kCompanion))};
        update_command_by_guid(&record);
        g_app.menus_modal = 0;
        const bool enabled = is_menu_item_enabled(menu, 1);
        free_menu(menu);
        menus_.pop_back();
        return enabled;
    }
    static constexpr const char* kCompanion = "E4A92141-B70A-44BE-893D-22740C811D15";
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
    run(kCompanion, 0); // the active flag is not tested
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(c->file_name + 1), c->file_name[0]), name);
    EXPECT_EQ(c->file_volume, volume);
    EXPECT_EQ(c->file_directory, directory);
    EXPECT_EQ(c->type_index, format);
    unsetenv("XDG_PICTURES_DIR");
}

} // namespace

namespace {

// The copy's name asked for with dialog 233, answered by keys as a user does: the dialog takes the keys
// and gives the menus back. Writing JPEG files is not built yet, so no copy is written and no program
// starts, and the document keeps its own file and format.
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
    } rows[] = {
        {"cancelled", nullptr},
        {"a name typed", "Study"},
        {"a name longer than the field holds", "abcdefghijklmnopqrstuvwxyz0123456789"},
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
        run(kCompanion);
        EXPECT_FALSE(display::current().has_pending()) << "the dialog took the keys";
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(c->file_name + 1), c->file_name[0]), name);
        EXPECT_EQ(g_app.menus_modal, 0) << "the menus come back";
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            EXPECT_NE(entry.path().extension(), ".jpg") << entry.path();
    }
}

} // namespace

namespace {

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
        {"next document", "229C4105-FA53-421F-BE6F-3913104FB484"},
        {"Zoom In", "2AD03FB5-C5FE-4075-8C7E-9FD9E6E6484D"},
        {"New Floater", "3D91AFD3-7FEE-49FE-9579-8B73A64B15E7"},
        {"Toggle Display Floater Marquee", "4CF9E62E-A70B-4BA4-9CAC-1543D0375BBE"},
        {"Swap Colors", "5387E9B5-59A3-43C5-BC7F-B07D2CDFCED8"},
        {"Info Hex", "E5B6D5D6-0F46-4127-A56D-077B444B62C7"},
        {"Show Grid", "218E20B7-64CE-4F9A-997E-CA4B0EE42AD2"},
        {"Close", "D45DC054-A7C6-4C8A-A907-E0E6214CFE81"},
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
    remember_last_effect("DD0B0CCB-A75B-4D9A-9742-A4639E10CA68");
    set_alerts_silenced(false);
    const int alerts = layer_alerts_shown(nullptr);
    dialog_input::press_escape();
    run("1FA93AF5-49AC-4DE2-8ECE-20D79585EFAA");
    set_alerts_silenced(true);
    layer_alert_record shown;
    EXPECT_EQ(layer_alerts_shown(&shown), alerts + 1);
    EXPECT_EQ(shown.id, 81);
    EXPECT_EQ(tracing_paper_on, 1);
    EXPECT_EQ(command_enabled_status(command_group_document_tracing_paper), 1);
    EXPECT_EQ(last_effect_guid(), "DD0B0CCB-A75B-4D9A-9742-A4639E10CA68");
}

} // namespace

namespace {

// Every command of these catalogues chosen with a document open that holds a pixel layer, current and
// selected, and a rectangular selection: those whose owner is not built, and those with nothing to do
// here, leave the document, its layers, its selection and its undo list as they were; the others make
// their change. Commands that close the document or wait for a file chooser are tested on their own.
TEST_F(DocumentEditColourCommands, EachCommandWithADocumentAndASelection) {
    enum effect { keeps, changes };
    struct row {
        const char* guid;
        effect expected;
    } rows[] = {
        {"229C4105-FA53-421F-BE6F-3913104FB484", keeps},   // 6
        {"04950001-3DFD-4E0C-8855-1AECEEF74FC6", changes}, // 7 Delete Floater
        {"6FC03B15-1D7E-490A-BC0C-7634AD987E5A", keeps},   // 8 Toggle Palettes
        {"8B7B0FED-E608-44AF-B775-36F34FA0F2DD", keeps},   // 9
        {"1FA93AF5-49AC-4DE2-8ECE-20D79585EFAA", keeps},   // 14 Brightness/Contrast
        {"4CF9E62E-A70B-4BA4-9CAC-1543D0375BBE", keeps},   // 17 Toggle Display Floater Marquee
        {"7855FC9E-4F0D-4EC6-A7CA-D9DC72369423", keeps},   // 18 Invert Select
        {"8477569E-BDE3-406F-83CB-BFC8DF05651E", changes}, // 22
        {"36729565-93CC-4713-BF58-7460D5AFAB8D", keeps},   // 23
        {"B6A8164A-1C1B-4712-B064-9AD39E1C72C8", keeps},   // 24 Resize
        {"1DA69568-085F-495C-AD48-02B37980C95F", keeps},   // 28 Paste Normal
        {"E423484C-845A-4F48-BA5A-C7E30148B1C1", keeps},   // 31 Collapse Floater Group
        {"C5BF6324-3134-419c-887F-4138AB2FBDB7", keeps},   // 33 Toggle Use Pick-up Color
        {"A35FE5E2-487E-4B3E-8600-F05F2DA47010", keeps},   // 34
        {"7AE7D5E2-0E09-4552-9BCD-20EBBEC5A0E7", changes}, // 35 Select All Floaters
        {"EF44CCE9-E0FE-419B-80E4-F7C5D82F177B", keeps},   // 36
        {"2AD03FB5-C5FE-4075-8C7E-9FD9E6E6484D", keeps},   // 37 Zoom In
        {"49DC64B7-22B3-4738-B2F2-B823DC3C4A3F", keeps},   // 38 Zoom Out
        {"F34B2F72-1ACA-4E6D-8FAA-2EA59B0624CC", keeps},   // 39 Zoom To Fit Screen
        {"D18C74F2-0020-466A-843B-302A6DB44B54", keeps},   // 41 Last Effect
        {"7C946B70-391B-4EDE-8B57-7613D22DA59D", keeps},   // 49
        {"5387E9B5-59A3-43C5-BC7F-B07D2CDFCED8", keeps},   // 67 Swap Colors
        {"A5BD2B8D-D262-4F07-B814-B19E932188DB", keeps},   // 75 Canvas Toggle Tracing Paper
        {"865F6B64-063C-48C0-B265-5A72005AC20B", changes}, // 76 Clear Current Canvas
        {"226CE589-CCAD-40A3-8319-C80C9CDA654C", keeps},   // 78 Copy
        {"7E191F47-54A0-474A-BA49-E95840286F3C", keeps},   // 79 Cut
        {"F0F5FE79-97F3-4F06-B15C-B66E48353C71", keeps},   // 80 Deselect
        {"E690FC85-436F-46BD-BDD0-B6E5DF98F2D5", changes}, // 81 Dry Canvas
        {"E6A996C8-34D2-4A7A-A41F-CCAC0610FE9B", keeps},   // 83 Equalize
        {"7A197650-A332-4F46-A1FC-8AE11BE0114E", keeps},   // 84 Fade
        {"DD0B0CCB-A75B-4D9A-9742-A4639E10CA68", keeps},   // 85 Fill
        {"B1E3F980-2DD0-4D34-BC38-970701D0D658", keeps},   // 86 General Prefs
        {"5B6F9D69-FEAB-44B1-A5E2-323606AABC24", changes}, // 87 Group Floaters
        {"4141284A-7E72-4295-A348-47CA105E1936", keeps},   // 88 Ungroup Floaters
        {"3D91AFD3-7FEE-49FE-9579-8B73A64B15E7", changes}, // 91 New Floater
        {"C16534AA-F443-4D12-9A06-E661F9B9B6B3", keeps},   // 93 Page Setup
        {"5DF3F232-F1EB-49E4-86D7-B7F7AAB19483", keeps},   // 94 Print
        {"6A344866-C061-4C2B-A232-F67B8BDE8027", keeps},   // 95 Redo
        {"B69BA3BA-23B8-441A-AC58-853918C17AFA", changes}, // 96 Undo
        {"E9D7426D-0479-4774-84C9-F042522FB079", keeps},   // 97 Reselect
        {"E4A92141-B70A-44BE-893D-22740C811D15", keeps},   // 100
        {"386BF5A1-0A5C-4AFF-8C53-B0193FD7CEC8", keeps},   // 101
        {"E5A38035-FDDD-479E-B64F-61362962B45B", keeps},   // 103 Select All
        {"FC376F3E-F23D-41E1-B70E-445321D2985C", keeps},   // 105 Toggle Grid
        {"F1937822-3CDB-4CBE-90FA-A50246371642", keeps},   // 108 Toggle Screen Mode
        {"DC3323DA-AD0C-446F-AE34-979159E9CB15", keeps},   // 110 Toggle Color Wheel
        {"B9A4FB14-2823-4639-922F-D1D35CE791CD", keeps},   // 113 Toggle Layers
        {"79B8DF78-6241-4851-A378-C1C8D6AA425A", keeps},   // 114 Toggle Underpainting
        {"2C07B7D0-DF3E-11D9-8CD5-0800200C9A66", keeps},   // 115 Toggle Auto-Painting
        {"56EFD3BB-30DD-43B1-867C-8890BCF497A9", keeps},   // 121 Toggle Quick Guide
        {"97C71DC1-EB09-45E6-8E0D-A9BD5E6AA19A", keeps},   // 129 Standard Colors
        {"14863C76-4B29-4494-A58B-121A396174D0", keeps},   // 130 Compact Colors
        {"2DF3DDFF-3A88-4134-8FBF-6A101DAE1888", keeps},   // 131 Capture Texture
        {"DA3E80C8-53F2-4B12-B30A-D0C3FF619DEE", keeps},   // 132 Make Paper Texture
        {"264BFBC3-5CB4-4091-B181-C00D9FDB1CD3", keeps},   // 133
        {"89C92039-EE45-4156-9F8A-B1DFB2791D56", keeps},   // 135 Open Paper Library
        {"8FB034D6-A689-4EC0-8F86-BCB868EE197A", keeps},   // 136 Capture Grad
        {"32EE6F3B-58AC-47D6-AB6D-8FF8E71F74FC", keeps},   // 137 Express In Image
        {"0E3FD053-E67B-44EC-B4A2-B3DD99DD4FF5", keeps},   // 140 Open Grad Library
        {"1547EF70-EB45-4FAB-9D8F-94E29E7DF5F5", keeps},   // 142 Get Weave Color Set
        {"7ECFABBD-1E3B-4F90-94B9-4ED0F3A56406", keeps},   // 143 Put Color Set In Weave
        {"CDC4E3CB-D77F-4010-993A-BE730E02FAED", keeps},   // 144 Edit Weave
        {"DADBCA59-0421-4BE7-AFED-854592F143B9", keeps},   // 145 Save Weave
        {"A17236AE-4E7C-4E59-82B3-7515E218A88A", keeps},   // 147 Open Weaving Library
        {"E9D37CA7-D8E2-44A0-85E9-FB005A160B61", keeps},   // 154 Thumbnail Mode Floaters No
        {"33F1BF5A-FD8B-428F-8FFB-D1ECDB3C0DA1", keeps},   // 155 Thumbnail Mode Floaters Small
        {"2C8EF97E-973E-4645-B41D-AB19A232F006", keeps},   // 156 Thumbnail Mode Floaters Medium
        {"65157E81-7341-4ADD-B3C3-0616061EE313", keeps},   // 157 Thumbnail Mode Floaters Large
        {"DA106E79-F49D-4502-9188-8EA4A832D302", changes}, // 158 Drop: the selected layer joins the canvas
        {"4DE53F58-7B3B-4E8B-B137-2655CB75E970", changes}, // 160 Deselect All Floaters
        {"4706E80A-AFDD-49E4-85D3-1A40C0424D1C", keeps},   // 164 Plugin Floater Option
        {"67150DFF-0245-4F79-B193-978F644F2837", keeps},   // 165 Convert To Default Layer
        {"0E315B97-D2CA-4332-9FF7-5E4AB5C00FC1", keeps},   // 166 Revert To Original
        {"8E63043E-018B-4265-99F2-2621078CDFC0", keeps},   // 171 Convert Text To Shapes
        {"B0452389-5B0E-451B-927B-E7F04285FBA9", keeps},   // 174 New Script
        {"7A3C5AF2-0D1D-499C-BB0C-1CF3E4DB70A4", keeps},   // 175 Open Script
        {"C6D51ECE-C012-40A5-B08E-963F36959AD9", keeps},   // 176 Close Script
        {"2BF4FAB3-873C-4F00-82E2-1E1C6957F45D", keeps},   // 177 Cut Script List Item
        {"D58DF0DB-EB02-4EC5-ADA0-093EB32DC356", keeps},   // 178 Copy Script List Item
        {"5B41A8D3-0E9F-4BAE-A8BB-745AFACA600B", keeps},   // 179 Paste Script List Item
        {"50A46897-9C59-44B6-A084-9EBDBDE3AEEF", keeps},   // 180 Clear Script List Item
        {"81E957E0-9A58-4A02-8C7D-E927C099DEA0", keeps},   // 181 Select All Script List Items
        {"5E5B4B4A-F3A2-4A54-8E16-CEC6B49579C1", keeps},   // 182 Deselect Script List Item
        {"7A045396-2AA8-4247-BA0E-5C02DDE99DF5", keeps},   // 200 Place File
        {"DD3C7857-7DCF-495A-9C2B-42074D7109B0", keeps},   // 201 Revert
        {"D9838B23-3ABD-43F7-A7E8-D0CB69A6BD20", keeps},   // 207 Paste In New Image
        {"35E506E1-1BB6-4F93-B852-5DD8EE053FE4", keeps},   // 208 Clear
        {"0A774F6D-9CC3-4EDB-B24F-9CAA9FF84CD5", keeps},   // 209 Invoke Current Plugin Floater
        {"320F4676-96BB-4EE7-9B13-DF96709CBB09", keeps},   // 210 Commit Plugin Floater
        {"5A4A752C-7945-46CA-B285-4286D5C78B8A", keeps},   // 211 Brush Tracking Prefs
        {"A161EE5F-DDB9-470C-9C07-34B5F4A6A208", keeps},   // 215 Memory Prefs
        {"0E079F1D-EB3B-4DB5-89CE-C9ECFF67F816", keeps},   // 230 Rotate
        {"98EE46D3-79A3-48DC-AEB3-9C25810D1DB7", keeps},   // 231 Scale
        {"B538EC5D-0196-40A2-842C-61A2C440C7E2", keeps},   // 233 Flip Horizontal
        {"AC126DB3-448F-4362-9EA0-93D67D265524", keeps},   // 234 Flip Vertical
        {"009A56C0-4625-44FE-83AD-246B34AB91AA", keeps},   // 240 Apply Lighting
        {"B86FF1C4-9DCB-4353-BAE5-D74908566F64", keeps},   // 242 Apply Surface Texture
        {"7DABCBD0-6B57-401E-8310-40EE4E48BC3A", keeps},   // 248 Express Texture
        {"eb30ea20-df41-11d9-8cd5-0800200c9a66", keeps},   // 250 More Help
        {"386099BE-0D55-4165-B96E-635414299CAE", keeps},   // 252 Woodcut
        {"13A8D3C2-3BC2-40DE-943A-AFB8974CA430", keeps},   // 255 Sketch
        {"C7999BF9-D249-4F25-B370-8903A82BA18F", keeps},   // 260 Sharpen
        {"1AEE7DAA-56F2-4B52-94AD-DDB096A74845", keeps},   // 261 Soften
        {"7D4F9D9F-AD60-4738-A8FB-CEED1226D61A", keeps},   // 265 Auto Brushwork
        {"9C2DCD6C-02D0-4560-8644-7AB1F3BD265D", keeps},   // 276 Canvas Size
        {"C29731A2-0484-4673-A519-D84666E82FA1", keeps},   // 281 Tracing Paper
        {"660122CB-15E0-49C5-ADF0-5056253592DE", keeps},   // 282 Set Paper Color
        {"DA7C44A1-123B-4EF2-A5A4-558BB271CE15", keeps},   // 284 Float
        {"8ED5E05C-E451-4B76-A2DD-C9ECBA44F255", keeps},   // 286 Feather Select
        {"2ABC5639-1FC7-43FB-8C34-81AF57764CE4", keeps},   // 292 New Mask
        {"D7F57C90-0F39-4B37-9419-CF51A04BEA51", keeps},   // 293 Color Mask
        {"7E2A8A8D-7291-4156-9ADB-8DD5C5C033BA", keeps},   // 294 Duplicate Mask
        {"DFF1A363-5EAB-4324-96EE-F6E26B6CEB7A", keeps},   // 295 Delete Mask
        {"B6415A48-F033-4F5D-B85E-70BB24D8AC2A", keeps},   // 296 Invert Mask
        {"27855769-8A5B-45C7-90B3-BBC8776AE72A", keeps},   // 297 Feather Mask
        {"F7906CCF-0089-43E1-A15A-C0C184670CC5", keeps},   // 298 Layer Mask Attributes
        {"C90CADD2-3C88-4485-998C-42A7211AC116", keeps},   // 299 Thumbnail Mode Masks No
        {"080BBF07-24FA-4A68-8638-0B1C39F84D94", keeps},   // 300 Thumbnail Mode Masks Small
        {"D5ABCB7B-C0CF-494F-93D0-D44752DF5907", keeps},   // 301 Thumbnail Mode Masks Medium
        {"2AFBBA4E-F223-4EA4-9C66-30F896B242BA", keeps},   // 302 Thumbnail Mode Masks Large
        {"2E48A0C3-3EC4-44C9-834E-2C0A60CC8ECE", keeps},   // 303 Make Nozzle From Group
        {"9FB5C471-7EC9-4B42-97EE-7862D5082C4B", keeps},   // 304 Make Nozzle From Movie
        {"ECF308F4-FC97-4C96-A26F-FA169A424691", keeps},   // 305 Add Nozzle To Library
        {"0D88751A-75EE-4F7D-80F9-2472823B9F16", keeps},   // 306 Check Out Nozzle
        {"4F273396-071C-409c-B023-8BD18633F284", keeps},   // 308 Set Nozzle Scale
        {"B966EDE2-A47C-471B-BAE2-BB8E63971CB4", keeps},   // 309 Capture Pattern
        {"4AC018C6-2DFE-4614-BC8F-6330F62224A0", keeps},   // 310 Define Pattern
        {"97FB469D-723B-4654-BF5A-03B9C44D23E4", keeps},   // 311 Make Fractal Pattern
        {"214031EF-64A8-44E4-857E-B5E0D29E9A40", keeps},   // 312 Add Image To Library
        {"58206BF6-D225-404C-90AB-08068277136E", keeps},   // 313 Check Out Pattern
        {"952DE7B6-E0F7-4396-93A8-9AD4B6856296", keeps},   // 315 Open Pattern Library
        {"DD4E135A-7B51-4CE5-9424-D116BE9F5392", keeps},   // 326 Toggle Tools Palette
        {"9016D700-9DA9-45A9-9CFA-B56FD6B70461", keeps},   // 327 Toggle Controls Palette
        {"31F04F27-0C12-4677-996C-F79DA1316658", keeps},   // 328 Toggle Brushes Palette
        {"A47E5526-900E-4926-9DA9-CDA08A405C62", keeps},   // 330
        {"2EA2233B-6247-4582-9905-9439903C052C", keeps},   // 331
        {"A1994E39-A522-42D2-AF35-0DA9D407FE31", keeps},   // 355
        {"F5D0EC17-DD3A-43FB-9530-9F0B0425D45D", keeps},   // 358 TWAIN Acquire
        {"A44AD54E-A129-4895-9F78-8573CE38CB5A", keeps},   // 359 Select TWAIN Source
        {"147835A5-ABE3-4FA9-884E-89ACB6022F7F", keeps},   // 362 Tear Off Menu
        {"B746DB21-90EA-4BF9-B475-B1715F727ECE", keeps},   // 365 Clean Up Palettes
        {"A4729A0D-11FD-400c-BA9C-67399DB3294E", keeps},   // 368 Open Selection Library
        {"D6B9E31F-093A-4182-8D25-34717B4FC7D9", keeps},   // 372 2nd Last Effect
        {"D63121DD-C0BE-4964-BCFB-5016267077B2", keeps},   // 374 Open Image Library
        {"C707F59A-4705-4137-93DB-184DB8AC05BC", keeps},   // 382 New Swatch Set from Mixer
        {"E9A1527D-89B9-4E93-9D2B-DA74AAC0B7CE", keeps},   // 383 Open Color Set
        {"6D87D8FC-26C4-417D-BDA5-5C4353256742", keeps},   // 384 Append Swatch Set...
        {"2A327B9D-93CF-413B-965E-C4F6E99AECD2", keeps},   // 385 Save Swatch Set...
        {"5AA3D23D-3307-42CE-B86F-ED7C52B64145", keeps},   // 391 Open Nozzle Library
        {"E864D2DE-DA32-4EA7-A07E-C608CED472D6", keeps},   // 392 Info Actual
        {"4D047668-3ED6-434D-913E-3B1E7B677434", keeps},   // 393 Info Percentage
        {"E5B6D5D6-0F46-4127-A56D-077B444B62C7", keeps},   // 394 Info Hex
        {"EACC478F-0349-497F-915A-EC5DEF44DF8C", keeps},   // 395 Info Canvas Preview
        {"4D4AF741-9AD0-41C8-B139-CF3FC59E0CCB", keeps},   // 396 Info Layout Preview
        {"C4A6D537-6A71-44FA-B017-26EFBEB052B9", keeps},   // 399 Canvas Toggle Impasto
        {"38FE2AE9-F495-4F82-A7A5-50A32CC9E7A5", keeps},   // 400
        {"76A46A4C-A3A4-4E62-90E5-109E2519DD23", keeps},   // 401 Add Swatch to Color Set...
        {"3F2503F9-2929-4042-9136-4FAE4327CB80", keeps},   // 402 Load Mixer Colors...
        {"94625E7E-3295-4DDE-BD17-1E9E66C2D018", keeps},   // 403 Save Mixer Colors...
        {"1C27A304-81AD-4EC3-9B20-CF237FA1F0C7", keeps},   // 404
        {"B0C407B2-AFB5-4B09-8DAE-281834DEB686", keeps},   // 405 Reset Mixer Colors
        {"AE967B74-6714-4233-86AF-24DFF44418CE", keeps},   // 406 Open Scratch Pad...
        {"BB0F6D00-AA59-4944-9777-0BA9BDB15418", keeps},   // 407 Save Scratch Pad...
        {"B3FC3C60-F73E-4ED1-AB4F-E5BE2725FB7A", keeps},   // 408 Mixer Palette Clear
        {"C5F3114E-2465-477A-8EBD-5AB59E7B943E", keeps},   // 409 Change Mixer Background...
        {"218E20B7-64CE-4F9A-997E-CA4B0EE42AD2", keeps},   // 410 Show Grid
        {"41409789-693F-4DEF-B798-9501DAA8827A", keeps},   // 411 Display Name
        {"1A580641-BEEB-4243-91AB-3AB35F1C2A4E", keeps},   // 412 Find Color
        {"40ABF635-0EAE-4237-AC65-1F530CBB470E", keeps},   // 413 Saved
        {"415BAF37-65E0-4C69-BE96-ADC1D4D810FC", keeps},   // 414 HLS
        {"AD8248DD-76EE-42F2-B2D2-FA23F9A81579", keeps},   // 415 LHS
        {"C25FD21C-81E8-4B27-ACB3-B8D6E46FF9E6", keeps},   // 416 SHL
        {"A4406BE3-D8C3-4B62-A867-5469768401EF", keeps},   // 417 8 x 8 Pixels
        {"9D2DC6C8-9DAD-46F7-902F-1534F4DCF87B", keeps},   // 418 8 x 16 Pixels
        {"A4B72F15-D581-473D-B181-296559F5CDB6", keeps},   // 419 16 x 16 Pixels
        {"2E55E196-801D-4415-B558-1FB61A653E6C", keeps},   // 420 24 x 24 Pixels
        {"8D294B37-060D-4499-8FF7-0A5E5AD3D656", keeps},   // 421 Customize...
        {"0B890E17-416C-4CFD-B0A3-BDEE4C33A08B", keeps},   // 423 Mask Attributes
        {"7297CF69-9FFB-40D4-9E3B-5D5BC66B98C6", keeps},   // 432 Open Recent
        {"547EED92-2BB8-4D13-9AD3-CDBBCC2B6DD3", keeps},   // 433 Set Current Image
        {"806345DC-17BE-4158-9B96-7B0A8726CA93", keeps},   // 434 Toggle Custom Palette
        {"11CAB24E-E0FC-421B-956B-595D98330061", keeps},   // 436
        {"3C5D0FFB-044D-4A5B-94CB-F3E2B4924213", keeps},   // 437
        {"86F90B06-CB11-44A5-9C74-8C434E38A452", keeps},   // 438
        {"EF441548-2888-4583-B852-7B039B6AAF22", keeps},   // 458
        {"8DA8ECCB-AF70-4E2E-AED5-4D1EDF2204DA", keeps},   // 459
        {"652A22B5-4AD5-4B26-BAE3-7393B0AF313C", keeps},   // 460
        {"4F7A59E5-42DB-417E-8026-CB3F1DF6426F", keeps},   // 461
        {"173680B5-B61F-4F4C-BE4D-B7A1AC3A7C2D", keeps},   // 462
        {"5AE45FFC-0EDB-4175-BE1E-FDE87B68A629", keeps},   // 463
        {"01DEBDC6-6EE4-46B3-A243-40679BCE22CC", keeps},   // 465
        {"BCAA2CE7-2E6A-49C4-B3F8-C92922AE551F", keeps},   // 466
        {"9790C5CD-6FAB-4A40-A506-B31F0ACC1E68", keeps},   // 467
        {"AAA2C822-5552-40C8-ADF8-DFC8CE5DC790", keeps},   // 468
        {"0F039FEF-344D-46BA-A7D7-13FB518A98B5", keeps},   // 469
        {"3844A935-44C7-47AA-9F99-961A55E42D25", changes}, // 470
        {"196AF044-CFD6-4588-B8F5-4A276DB9029C", changes}, // 471
        {"C3EF93AE-0361-43E2-8EAD-694437FA8C56", changes}, // 472
        {"3F403424-9F9A-4134-BEB8-F99EFE2814A0", changes}, // 473
        {"F8C53B3A-38F7-4508-86AE-95B6EA5A55B0", changes}, // 474
        {"0BF5273B-D48A-498A-A509-F576868A0FF6", changes}, // 475
        {"D64F7085-046F-4AFF-BD04-390D4A49C6DC", changes}, // 476
        {"26929BA0-FC33-4EAD-B602-4EA40BCE7AC6", changes}, // 477
        {"7E1F623E-961D-4F38-9ADE-6D73C44D9076", changes}, // 478
        {"2D39A979-05CE-4533-A13C-6BC671CF7A6F", changes}, // 479
    };
    int counts[2] = {0, 0};
    for (const row& r : rows) {
        SCOPED_TRACE(r.guid);
        ++counts[r.expected];
        canvas* c = open_document();
        ASSERT_NE(c, nullptr);
        run("3D91AFD3-7FEE-49FE-9579-8B73A64B15E7"); // a pixel layer, current
        ASSERT_EQ(layer_count(c), 1);
        picture* layer = c->current_layer;
        ASSERT_NE(layer, nullptr);
        layer->selected = 1;
        c->selection_active = 1;
        c->selection_is_rect = 1;
        c->op_rect = Rect{10, 10, 40, 60};
        const undo_record* undo = newest_undo_record();
        run(r.guid);
        if (r.expected == keeps) {
            EXPECT_EQ(current_canvas, c);
            EXPECT_EQ(open_document_list().size(), 1u);
            EXPECT_EQ(layer_count(c), 1);
            EXPECT_EQ(c->current_layer, layer);
            EXPECT_EQ(newest_undo_record(), undo);
            EXPECT_EQ(c->selection_active, 1);
        }
        close_all_documents();
        reset_undo_pool_for_testing();
    }
    std::cout << "Document, editing and colour commands with a document: " << counts[keeps]
              << " keep it as it was, " << counts[changes] << " change it\n";
}

} // namespace

namespace {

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
        run("3D91AFD3-7FEE-49FE-9579-8B73A64B15E7");
        ASSERT_NE(c->current_layer, nullptr);
        c->current_layer->selected = 1;
        c->selection_active = 1;
        c->selection_is_rect = 1;
        c->op_rect = Rect{10, 10, 40, 60};
        const undo_record* undo = newest_undo_record();
        current_tool_kind = r.tool;
        run("3844A935-44C7-47AA-9F99-961A55E42D25");
        current_tool_kind = tool_kind_none;
        EXPECT_EQ(newest_undo_record() != undo, r.deletes);
        close_document_window(c);
        dispose_layer(c);
        current_canvas = nullptr;
        reset_undo_pool_for_testing();
    }
}

} // namespace

namespace {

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
    run(kCompanion);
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

} // namespace

namespace {

// The view toggles pass the state they leave to their command groups: tracing paper to group 11, the
// impasto display (inverted) to group 10; Toggle Palettes hides and shows the floating windows.
TEST_F(DocumentEditColourCommands, ViewTogglesShowTheirStateInTheirGroups) {
    canvas* c = open_document();
    ASSERT_NE(c, nullptr);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        run("A5BD2B8D-D262-4F07-B814-B19E932188DB"); // Canvas Toggle Tracing Paper
        EXPECT_EQ(command_enabled_status(command_group_tracing_paper), tracing_paper_on);
        run("C4A6D537-6A71-44FA-B017-26EFBEB052B9"); // Canvas Toggle Impasto
        EXPECT_EQ(command_enabled_status(command_group_impasto_shown), c->impasto_shown == 0 ? 1 : 0);
    }
    const uint8_t hidden = g_app.floating_windows_hidden;
    run("6FC03B15-1D7E-490A-BC0C-7634AD987E5A"); // Toggle Palettes
    EXPECT_NE(g_app.floating_windows_hidden, hidden);
    run("6FC03B15-1D7E-490A-BC0C-7634AD987E5A");
    EXPECT_EQ(g_app.floating_windows_hidden, hidden);
}

} // namespace

namespace {

// Every command of these catalogues chosen through its GUID while a modal dialog holds the menus, with a
// document holding a selected pixel layer and a selection: the state procedure refuses it, except the
// view toggles whose items stay enabled while modal (screen mode and grid); the document, its layers,
// selection and undo list stay as they were either way.
TEST_F(DocumentEditColourCommands, EachCommandWhileAModalDialogIsUp) {
    const char* guids[] = {
        "229C4105-FA53-421F-BE6F-3913104FB484", // 6
        "04950001-3DFD-4E0C-8855-1AECEEF74FC6", // 7 Delete Floater
        "6FC03B15-1D7E-490A-BC0C-7634AD987E5A", // 8 Toggle Palettes
        "8B7B0FED-E608-44AF-B775-36F34FA0F2DD", // 9
        "1FA93AF5-49AC-4DE2-8ECE-20D79585EFAA", // 14 Brightness/Contrast
        "4CF9E62E-A70B-4BA4-9CAC-1543D0375BBE", // 17 Toggle Display Floater Marquee
        "7855FC9E-4F0D-4EC6-A7CA-D9DC72369423", // 18 Invert Select
        "8477569E-BDE3-406F-83CB-BFC8DF05651E", // 22
        "36729565-93CC-4713-BF58-7460D5AFAB8D", // 23
        "B6A8164A-1C1B-4712-B064-9AD39E1C72C8", // 24 Resize
        "1DA69568-085F-495C-AD48-02B37980C95F", // 28 Paste Normal
        "DF861A7F-6025-445E-8CF5-C145BA62E952", // 30
        "E423484C-845A-4F48-BA5A-C7E30148B1C1", // 31 Collapse Floater Group
        "C5BF6324-3134-419c-887F-4138AB2FBDB7", // 33 Toggle Use Pick-up Color
        "A35FE5E2-487E-4B3E-8600-F05F2DA47010", // 34
        "7AE7D5E2-0E09-4552-9BCD-20EBBEC5A0E7", // 35 Select All Floaters
        "EF44CCE9-E0FE-419B-80E4-F7C5D82F177B", // 36
        "2AD03FB5-C5FE-4075-8C7E-9FD9E6E6484D", // 37 Zoom In
        "49DC64B7-22B3-4738-B2F2-B823DC3C4A3F", // 38 Zoom Out
        "F34B2F72-1ACA-4E6D-8FAA-2EA59B0624CC", // 39 Zoom To Fit Screen
        "D18C74F2-0020-466A-843B-302A6DB44B54", // 41 Last Effect
        "7C946B70-391B-4EDE-8B57-7613D22DA59D", // 49
        "5387E9B5-59A3-43C5-BC7F-B07D2CDFCED8", // 67 Swap Colors
        "FD48BB13-FD8E-4823-A444-4248F087A668", // 72 New File
        "A5BD2B8D-D262-4F07-B814-B19E932188DB", // 75 Canvas Toggle Tracing Paper
        "865F6B64-063C-48C0-B265-5A72005AC20B", // 76 Clear Current Canvas
        "D45DC054-A7C6-4C8A-A907-E0E6214CFE81", // 77 Close
        "226CE589-CCAD-40A3-8319-C80C9CDA654C", // 78 Copy
        "7E191F47-54A0-474A-BA49-E95840286F3C", // 79 Cut
        "F0F5FE79-97F3-4F06-B15C-B66E48353C71", // 80 Deselect
        "E690FC85-436F-46BD-BDD0-B6E5DF98F2D5", // 81 Dry Canvas
        "E6A996C8-34D2-4A7A-A41F-CCAC0610FE9B", // 83 Equalize
        "7A197650-A332-4F46-A1FC-8AE11BE0114E", // 84 Fade
        "DD0B0CCB-A75B-4D9A-9742-A4639E10CA68", // 85 Fill
        "B1E3F980-2DD0-4D34-BC38-970701D0D658", // 86 General Prefs
        "5B6F9D69-FEAB-44B1-A5E2-323606AABC24", // 87 Group Floaters
        "4141284A-7E72-4295-A348-47CA105E1936", // 88 Ungroup Floaters
        "3D91AFD3-7FEE-49FE-9579-8B73A64B15E7", // 91 New Floater
        "F9989EFA-F7F6-4412-A4EF-F17D2CD3D0E4", // 92 Open File
        "C16534AA-F443-4D12-9A06-E661F9B9B6B3", // 93 Page Setup
        "5DF3F232-F1EB-49E4-86D7-B7F7AAB19483", // 94 Print
        "6A344866-C061-4C2B-A232-F67B8BDE8027", // 95 Redo
        "B69BA3BA-23B8-441A-AC58-853918C17AFA", // 96 Undo
        "E9D7426D-0479-4774-84C9-F042522FB079", // 97 Reselect
        "E0312941-4118-4313-B2A0-9869B6F152A3", // 98 Save File
        "9F3CDACF-6F75-40C8-A877-8ABD7C1F7C66", // 99 Save As File
        "E4A92141-B70A-44BE-893D-22740C811D15", // 100
        "E5A38035-FDDD-479E-B64F-61362962B45B", // 103 Select All
        "FC376F3E-F23D-41E1-B70E-445321D2985C", // 105 Toggle Grid
        "F1937822-3CDB-4CBE-90FA-A50246371642", // 108 Toggle Screen Mode
        "DC3323DA-AD0C-446F-AE34-979159E9CB15", // 110 Toggle Color Wheel
        "B9A4FB14-2823-4639-922F-D1D35CE791CD", // 113 Toggle Layers
        "79B8DF78-6241-4851-A378-C1C8D6AA425A", // 114 Toggle Underpainting
        "2C07B7D0-DF3E-11D9-8CD5-0800200C9A66", // 115 Toggle Auto-Painting
        "56EFD3BB-30DD-43B1-867C-8890BCF497A9", // 121 Toggle Quick Guide
        "97C71DC1-EB09-45E6-8E0D-A9BD5E6AA19A", // 129 Standard Colors
        "14863C76-4B29-4494-A58B-121A396174D0", // 130 Compact Colors
        "2DF3DDFF-3A88-4134-8FBF-6A101DAE1888", // 131 Capture Texture
        "DA3E80C8-53F2-4B12-B30A-D0C3FF619DEE", // 132 Make Paper Texture
        "264BFBC3-5CB4-4091-B181-C00D9FDB1CD3", // 133
        "89C92039-EE45-4156-9F8A-B1DFB2791D56", // 135 Open Paper Library
        "8FB034D6-A689-4EC0-8F86-BCB868EE197A", // 136 Capture Grad
        "32EE6F3B-58AC-47D6-AB6D-8FF8E71F74FC", // 137 Express In Image
        "0E3FD053-E67B-44EC-B4A2-B3DD99DD4FF5", // 140 Open Grad Library
        "1547EF70-EB45-4FAB-9D8F-94E29E7DF5F5", // 142 Get Weave Color Set
        "7ECFABBD-1E3B-4F90-94B9-4ED0F3A56406", // 143 Put Color Set In Weave
        "CDC4E3CB-D77F-4010-993A-BE730E02FAED", // 144 Edit Weave
        "DADBCA59-0421-4BE7-AFED-854592F143B9", // 145 Save Weave
        "A17236AE-4E7C-4E59-82B3-7515E218A88A", // 147 Open Weaving Library
        "E9D37CA7-D8E2-44A0-85E9-FB005A160B61", // 154 Thumbnail Mode Floaters No
        "33F1BF5A-FD8B-428F-8FFB-D1ECDB3C0DA1", // 155 Thumbnail Mode Floaters Small
        "2C8EF97E-973E-4645-B41D-AB19A232F006", // 156 Thumbnail Mode Floaters Medium
        "65157E81-7341-4ADD-B3C3-0616061EE313", // 157 Thumbnail Mode Floaters Large
        "DA106E79-F49D-4502-9188-8EA4A832D302", // 158 Drop
        "4DE53F58-7B3B-4E8B-B137-2655CB75E970", // 160 Deselect All Floaters
        "4706E80A-AFDD-49E4-85D3-1A40C0424D1C", // 164 Plugin Floater Option
        "67150DFF-0245-4F79-B193-978F644F2837", // 165 Convert To Default Layer
        "0E315B97-D2CA-4332-9FF7-5E4AB5C00FC1", // 166 Revert To Original
        "8E63043E-018B-4265-99F2-2621078CDFC0", // 171 Convert Text To Shapes
        "B1AA771A-E211-4A8A-8002-E255A2CEBA89", // 172 Playback Script
        "BD77517B-AE45-46BF-BF6A-0A6E540E151C", // 173 Script Options
        "B0452389-5B0E-451B-927B-E7F04285FBA9", // 174 New Script
        "7A3C5AF2-0D1D-499C-BB0C-1CF3E4DB70A4", // 175 Open Script
        "C6D51ECE-C012-40A5-B08E-963F36959AD9", // 176 Close Script
        "2BF4FAB3-873C-4F00-82E2-1E1C6957F45D", // 177 Cut Script List Item
        "D58DF0DB-EB02-4EC5-ADA0-093EB32DC356", // 178 Copy Script List Item
        "5B41A8D3-0E9F-4BAE-A8BB-745AFACA600B", // 179 Paste Script List Item
        "50A46897-9C59-44B6-A084-9EBDBDE3AEEF", // 180 Clear Script List Item
        "81E957E0-9A58-4A02-8C7D-E927C099DEA0", // 181 Select All Script List Items
        "5E5B4B4A-F3A2-4A54-8E16-CEC6B49579C1", // 182 Deselect Script List Item
        "7A045396-2AA8-4247-BA0E-5C02DDE99DF5", // 200 Place File
        "DD3C7857-7DCF-495A-9C2B-42074D7109B0", // 201 Revert
        "D9838B23-3ABD-43F7-A7E8-D0CB69A6BD20", // 207 Paste In New Image
        "35E506E1-1BB6-4F93-B852-5DD8EE053FE4", // 208 Clear
        "0A774F6D-9CC3-4EDB-B24F-9CAA9FF84CD5", // 209 Invoke Current Plugin Floater
        "320F4676-96BB-4EE7-9B13-DF96709CBB09", // 210 Commit Plugin Floater
        "5A4A752C-7945-46CA-B285-4286D5C78B8A", // 211 Brush Tracking Prefs
        "A161EE5F-DDB9-470C-9C07-34B5F4A6A208", // 215 Memory Prefs
        "0E079F1D-EB3B-4DB5-89CE-C9ECFF67F816", // 230 Rotate
        "98EE46D3-79A3-48DC-AEB3-9C25810D1DB7", // 231 Scale
        "B538EC5D-0196-40A2-842C-61A2C440C7E2", // 233 Flip Horizontal
        "AC126DB3-448F-4362-9EA0-93D67D265524", // 234 Flip Vertical
        "009A56C0-4625-44FE-83AD-246B34AB91AA", // 240 Apply Lighting
        "B86FF1C4-9DCB-4353-BAE5-D74908566F64", // 242 Apply Surface Texture
        "7DABCBD0-6B57-401E-8310-40EE4E48BC3A", // 248 Express Texture
        "eb30ea20-df41-11d9-8cd5-0800200c9a66", // 250 More Help
        "386099BE-0D55-4165-B96E-635414299CAE", // 252 Woodcut
        "13A8D3C2-3BC2-40DE-943A-AFB8974CA430", // 255 Sketch
        "C7999BF9-D249-4F25-B370-8903A82BA18F", // 260 Sharpen
        "1AEE7DAA-56F2-4B52-94AD-DDB096A74845", // 261 Soften
        "7D4F9D9F-AD60-4738-A8FB-CEED1226D61A", // 265 Auto Brushwork
        "9C2DCD6C-02D0-4560-8644-7AB1F3BD265D", // 276 Canvas Size
        "C29731A2-0484-4673-A519-D84666E82FA1", // 281 Tracing Paper
        "660122CB-15E0-49C5-ADF0-5056253592DE", // 282 Set Paper Color
        "DA7C44A1-123B-4EF2-A5A4-558BB271CE15", // 284 Float
        "8ED5E05C-E451-4B76-A2DD-C9ECBA44F255", // 286 Feather Select
        "2ABC5639-1FC7-43FB-8C34-81AF57764CE4", // 292 New Mask
        "D7F57C90-0F39-4B37-9419-CF51A04BEA51", // 293 Color Mask
        "7E2A8A8D-7291-4156-9ADB-8DD5C5C033BA", // 294 Duplicate Mask
        "DFF1A363-5EAB-4324-96EE-F6E26B6CEB7A", // 295 Delete Mask
        "B6415A48-F033-4F5D-B85E-70BB24D8AC2A", // 296 Invert Mask
        "27855769-8A5B-45C7-90B3-BBC8776AE72A", // 297 Feather Mask
        "F7906CCF-0089-43E1-A15A-C0C184670CC5", // 298 Layer Mask Attributes
        "C90CADD2-3C88-4485-998C-42A7211AC116", // 299 Thumbnail Mode Masks No
        "080BBF07-24FA-4A68-8638-0B1C39F84D94", // 300 Thumbnail Mode Masks Small
        "D5ABCB7B-C0CF-494F-93D0-D44752DF5907", // 301 Thumbnail Mode Masks Medium
        "2AFBBA4E-F223-4EA4-9C66-30F896B242BA", // 302 Thumbnail Mode Masks Large
        "2E48A0C3-3EC4-44C9-834E-2C0A60CC8ECE", // 303 Make Nozzle From Group
        "9FB5C471-7EC9-4B42-97EE-7862D5082C4B", // 304 Make Nozzle From Movie
        "ECF308F4-FC97-4C96-A26F-FA169A424691", // 305 Add Nozzle To Library
        "0D88751A-75EE-4F7D-80F9-2472823B9F16", // 306 Check Out Nozzle
        "4F273396-071C-409c-B023-8BD18633F284", // 308 Set Nozzle Scale
        "B966EDE2-A47C-471B-BAE2-BB8E63971CB4", // 309 Capture Pattern
        "4AC018C6-2DFE-4614-BC8F-6330F62224A0", // 310 Define Pattern
        "97FB469D-723B-4654-BF5A-03B9C44D23E4", // 311 Make Fractal Pattern
        "214031EF-64A8-44E4-857E-B5E0D29E9A40", // 312 Add Image To Library
        "58206BF6-D225-404C-90AB-08068277136E", // 313 Check Out Pattern
        "952DE7B6-E0F7-4396-93A8-9AD4B6856296", // 315 Open Pattern Library
        "DD4E135A-7B51-4CE5-9424-D116BE9F5392", // 326 Toggle Tools Palette
        "9016D700-9DA9-45A9-9CFA-B56FD6B70461", // 327 Toggle Controls Palette
        "31F04F27-0C12-4677-996C-F79DA1316658", // 328 Toggle Brushes Palette
        "A47E5526-900E-4926-9DA9-CDA08A405C62", // 330
        "2EA2233B-6247-4582-9905-9439903C052C", // 331
        "A1994E39-A522-42D2-AF35-0DA9D407FE31", // 355
        "F5D0EC17-DD3A-43FB-9530-9F0B0425D45D", // 358 TWAIN Acquire
        "A44AD54E-A129-4895-9F78-8573CE38CB5A", // 359 Select TWAIN Source
        "147835A5-ABE3-4FA9-884E-89ACB6022F7F", // 362 Tear Off Menu
        "B746DB21-90EA-4BF9-B475-B1715F727ECE", // 365 Clean Up Palettes
        "22BE0C69-288F-40E4-A805-D07DE761C8E6", // 366 Open Script Library
        "A4729A0D-11FD-400c-BA9C-67399DB3294E", // 368 Open Selection Library
        "D6B9E31F-093A-4182-8D25-34717B4FC7D9", // 372 2nd Last Effect
        "D63121DD-C0BE-4964-BCFB-5016267077B2", // 374 Open Image Library
        "C707F59A-4705-4137-93DB-184DB8AC05BC", // 382 New Swatch Set from Mixer
        "E9A1527D-89B9-4E93-9D2B-DA74AAC0B7CE", // 383 Open Color Set
        "6D87D8FC-26C4-417D-BDA5-5C4353256742", // 384 Append Swatch Set...
        "2A327B9D-93CF-413B-965E-C4F6E99AECD2", // 385 Save Swatch Set...
        "5AA3D23D-3307-42CE-B86F-ED7C52B64145", // 391 Open Nozzle Library
        "E864D2DE-DA32-4EA7-A07E-C608CED472D6", // 392 Info Actual
        "4D047668-3ED6-434D-913E-3B1E7B677434", // 393 Info Percentage
        "E5B6D5D6-0F46-4127-A56D-077B444B62C7", // 394 Info Hex
        "EACC478F-0349-497F-915A-EC5DEF44DF8C", // 395 Info Canvas Preview
        "4D4AF741-9AD0-41C8-B139-CF3FC59E0CCB", // 396 Info Layout Preview
        "C4A6D537-6A71-44FA-B017-26EFBEB052B9", // 399 Canvas Toggle Impasto
        "38FE2AE9-F495-4F82-A7A5-50A32CC9E7A5", // 400
        "76A46A4C-A3A4-4E62-90E5-109E2519DD23", // 401 Add Swatch to Color Set...
        "3F2503F9-2929-4042-9136-4FAE4327CB80", // 402 Load Mixer Colors...
        "94625E7E-3295-4DDE-BD17-1E9E66C2D018", // 403 Save Mixer Colors...
        "1C27A304-81AD-4EC3-9B20-CF237FA1F0C7", // 404
        "B0C407B2-AFB5-4B09-8DAE-281834DEB686", // 405 Reset Mixer Colors
        "AE967B74-6714-4233-86AF-24DFF44418CE", // 406 Open Scratch Pad...
        "BB0F6D00-AA59-4944-9777-0BA9BDB15418", // 407 Save Scratch Pad...
        "B3FC3C60-F73E-4ED1-AB4F-E5BE2725FB7A", // 408 Mixer Palette Clear
        "C5F3114E-2465-477A-8EBD-5AB59E7B943E", // 409 Change Mixer Background...
        "218E20B7-64CE-4F9A-997E-CA4B0EE42AD2", // 410 Show Grid
        "41409789-693F-4DEF-B798-9501DAA8827A", // 411 Display Name
        "1A580641-BEEB-4243-91AB-3AB35F1C2A4E", // 412 Find Color
        "40ABF635-0EAE-4237-AC65-1F530CBB470E", // 413 Saved
        "415BAF37-65E0-4C69-BE96-ADC1D4D810FC", // 414 HLS
        "AD8248DD-76EE-42F2-B2D2-FA23F9A81579", // 415 LHS
        "C25FD21C-81E8-4B27-ACB3-B8D6E46FF9E6", // 416 SHL
        "A4406BE3-D8C3-4B62-A867-5469768401EF", // 417 8 x 8 Pixels
        "9D2DC6C8-9DAD-46F7-902F-1534F4DCF87B", // 418 8 x 16 Pixels
        "A4B72F15-D581-473D-B181-296559F5CDB6", // 419 16 x 16 Pixels
        "2E55E196-801D-4415-B558-1FB61A653E6C", // 420 24 x 24 Pixels
        "8D294B37-060D-4499-8FF7-0A5E5AD3D656", // 421 Customize...
        "0B890E17-416C-4CFD-B0A3-BDEE4C33A08B", // 423 Mask Attributes
        "7297CF69-9FFB-40D4-9E3B-5D5BC66B98C6", // 432 Open Recent
        "547EED92-2BB8-4D13-9AD3-CDBBCC2B6DD3", // 433 Set Current Image
        "806345DC-17BE-4158-9B96-7B0A8726CA93", // 434 Toggle Custom Palette
        "D8AD3B17-497A-4076-9BDF-15D34F58F78F", // 435
        "11CAB24E-E0FC-421B-956B-595D98330061", // 436
        "3C5D0FFB-044D-4A5B-94CB-F3E2B4924213", // 437
        "86F90B06-CB11-44A5-9C74-8C434E38A452", // 438
        "FFC67D0E-0F46-4A20-BD81-21652EE3C5A5", // 457 Close
        "EF441548-2888-4583-B852-7B039B6AAF22", // 458
        "8DA8ECCB-AF70-4E2E-AED5-4D1EDF2204DA", // 459
        "652A22B5-4AD5-4B26-BAE3-7393B0AF313C", // 460
        "4F7A59E5-42DB-417E-8026-CB3F1DF6426F", // 461
        "173680B5-B61F-4F4C-BE4D-B7A1AC3A7C2D", // 462
        "5AE45FFC-0EDB-4175-BE1E-FDE87B68A629", // 463
        "01DEBDC6-6EE4-46B3-A243-40679BCE22CC", // 465
        "BCAA2CE7-2E6A-49C4-B3F8-C92922AE551F", // 466
        "9790C5CD-6FAB-4A40-A506-B31F0ACC1E68", // 467
        "AAA2C822-5552-40C8-ADF8-DFC8CE5DC790", // 468
        "0F039FEF-344D-46BA-A7D7-13FB518A98B5", // 469
        "3844A935-44C7-47AA-9F99-961A55E42D25", // 470
        "196AF044-CFD6-4588-B8F5-4A276DB9029C", // 471
        "C3EF93AE-0361-43E2-8EAD-694437FA8C56", // 472
        "3F403424-9F9A-4134-BEB8-F99EFE2814A0", // 473
        "F8C53B3A-38F7-4508-86AE-95B6EA5A55B0", // 474
        "0BF5273B-D48A-498A-A509-F576868A0FF6", // 475
        "D64F7085-046F-4AFF-BD04-390D4A49C6DC", // 476
        "26929BA0-FC33-4EAD-B602-4EA40BCE7AC6", // 477
        "7E1F623E-961D-4F38-9ADE-6D73C44D9076", // 478
        "2D39A979-05CE-4533-A13C-6BC671CF7A6F", // 479
    };
    for (const char* guid : guids) {
        SCOPED_TRACE(guid);
        canvas* c = open_document();
        ASSERT_NE(c, nullptr);
        run("3D91AFD3-7FEE-49FE-9579-8B73A64B15E7");
        picture* layer = c->current_layer;
        ASSERT_NE(layer, nullptr);
        layer->selected = 1;
        c->selection_active = 1;
        c->selection_is_rect = 1;
        c->op_rect = Rect{10, 10, 40, 60};
        const undo_record* undo = newest_undo_record();
        const int32_t zoom = c->zoom;
        known_command(guid);
        g_app.menus_modal = 1;
        const std::string g = guid;
        const bool view_toggle =
            g == "F1937822-3CDB-4CBE-90FA-A50246371642" || g == "FC376F3E-F23D-41E1-B70E-445321D2985C";
        EXPECT_EQ(is_command_enabled_by_guid(guid), view_toggle ? 1 : 0);
        choose(guid);
        g_app.menus_modal = 0;
        EXPECT_EQ(current_canvas, c);
        EXPECT_EQ(open_document_list().size(), 1u);
        EXPECT_EQ(layer_count(c), 1);
        EXPECT_EQ(c->current_layer, layer);
        EXPECT_EQ(newest_undo_record(), undo);
        EXPECT_EQ(c->selection_active, 1);
        EXPECT_EQ(c->zoom, zoom);
        close_all_documents();
        reset_undo_pool_for_testing();
    }
}

} // namespace

namespace {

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
