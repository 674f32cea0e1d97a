// The GUID commands of documents, windows and palettes, of editing, layers and effects, and of colours,
// libraries and the mixer, run as menu choices through run_command_by_guid with open documents: what
// each changes, the guards that stop them, the effects that remember their GUID for Last Effect, and the
// state procedures of these commands that mark their items.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "AppShell/current_document.h"
#include "AppShell/shell_command_services.h"
#include "Brushes/clone_state.h"
#include "Color/color_set_options.h"
#include "Color/colour_command_services.h"
#include "Color/current_colors.h"
#include "AppShell/preferences.h"
#include "Commands/command_state.h"
#include "Commands/guid_commands.h"
#include "Commands/last_effect.h"
#include "Controls/alerts.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/tracing_paper.h"
#include "Effects/effect_dialogs.h"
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
#include "support/layer_frame.h"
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
        frame_.start();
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
        saved_last_ = last_effect_guid();
        saved_second_ = second_last_effect_guid();
        current_tool_kind = 0;
    }
    void TearDown() override {
        while (!open_document_list().empty()) {
            canvas* c = open_document_list().back();
            close_document_window(c);
            dispose_layer(c);
        }
        for (canvas*& c : window_menu_documents)
            c = nullptr;
        current_canvas = nullptr;
        untitled_counter = 1;
        frame_.stop();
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
        first_document_item = 0;
        // The effects remembered here go; later tests find the two the program starts with.
        remember_last_effect(saved_second_.c_str());
        remember_last_effect(saved_last_.c_str());
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
        program_table_.reset();
        CommandTest::TearDown();
    }

    // A menu choice of the command with an event that carries the modifier keys; returns the event as the
    // handler left it.
    event_record run(const char* guid, uint8_t active = 1, uint16_t modifiers = 0, int16_t menu_id = 1,
                     int16_t item = 1) {
        event_record event{};
        event.kind = 3;
        event.modifiers = modifiers;
        menu_item_record record;
        record.active = active;
        record.menu_id = menu_id;
        record.item = item;
        record.value = reinterpret_cast<uintptr_t>(&event);
        run_command_by_guid(guid, &record);
        return event;
    }

    canvas* open_document() {
        EXPECT_TRUE(create_new_document(120, 80, 72.0, 1, 1, 1, 0x00FFFFFF, 0));
        return current_canvas;
    }

    static int layer_count(canvas* c) {
        int n = 0;
        for (list_node* node = c->children.next; node != &c->children; node = node->next)
            ++n;
        return n;
    }

    std::optional<ScopedGuidCommandTable> program_table_;
    layer_frame frame_;
    int16_t saved_tool_ = 0;
    general_prefs_record saved_prefs_{};
    uint8_t saved_marquee_ = 0, saved_grid_ = 0, saved_names_ = 0;
    int16_t saved_units_ = 0, saved_preview_ = 0;
    uint32_t saved_primary_ = 0, saved_secondary_ = 0;
    CThumbListSettings saved_thumbs_;
    std::string saved_last_, saved_second_;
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
    first_document_item = 5;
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
        EXPECT_EQ(command_enabled_status(119), r.actual);
        EXPECT_EQ(command_enabled_status(120), r.percentage);
        EXPECT_EQ(command_enabled_status(121), r.hex);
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
    set_command_enabled(84, 1);
    // Silenced, the alert takes its first button: tracing paper goes off, then the effect runs.
    run("1FA93AF5-49AC-4DE2-8ECE-20D79585EFAA");
    EXPECT_EQ(tracing_paper_on, 0);
    EXPECT_EQ(command_enabled_status(84), 0);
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
    set_command_enabled(59, 1);
    set_command_enabled(60, 0);
    run("DD4E135A-7B51-4CE5-9424-D116BE9F5392");
    run("31F04F27-0C12-4677-996C-F79DA1316658");
    run("9016D700-9DA9-45A9-9CFA-B56FD6B70461");
    EXPECT_EQ(command_enabled_status(59), 1);
    EXPECT_EQ(command_enabled_status(60), 0);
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
    EXPECT_EQ(command_enabled_status(165), 1);
    EXPECT_EQ(color_set_display_names, 0);
    EXPECT_EQ(command_enabled_status(166), 0);
}

TEST_F(DocumentEditColourCommands, SwapColorsNeedsTheActiveFlag) {
    set_primary_and_secondary_colors(0x00112233, 0x00445566);
    run("5387E9B5-59A3-43C5-BC7F-B07D2CDFCED8", 0);
    EXPECT_EQ(primary_color(), 0x00112233u);
    run("5387E9B5-59A3-43C5-BC7F-B07D2CDFCED8");
    EXPECT_EQ(primary_color(), 0x00445566u);
    EXPECT_EQ(secondary_color(), 0x00112233u);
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
        dar_input_clear();
    }
    void TearDown() override {
        dar_input_clear();
        unsetenv("XDG_PICTURES_DIR");
        if (resources_ >= 0) close_resource_file(resources_);
        CompanionProgram::TearDown();
    }
    static void dar_input_clear() {
        event_record e;
        while (get_next_event(0xffff, &e)) {
        }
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
        known_command(r.guid);
        g_app.menus_modal = 1;
        run(r.guid);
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
    set_command_enabled(84, 1);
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
    EXPECT_EQ(command_enabled_status(84), 1);
    EXPECT_EQ(last_effect_guid(), "DD0B0CCB-A75B-4D9A-9742-A4639E10CA68");
}

} // namespace
