/*
 * Drives the tool selection calls against a property bar built by hand and put on the palette
 * manager's list. Picking a tool is judged by its effects: the tool global, the page and mode
 * choice shown on the bar, the token written to a running recorder and what a listening element
 * hears. The fixture starts from the brush, and recorded_tools wraps a call in a recording session
 * so that its tokens can be compared. Later tests cover sub-tools, the script text and bytes of
 * the two tool commands, toolbox double clicks, and the controls that follow the tool picked.
 * Tests that need a document start the imaging library first and make a canvas current for their
 * own duration.
 */
#include "Palettes/tool_selection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Base/current_document.h"
#include "Controls/element_ids.h"
#include "EditOps/fill_tool_settings.h"
#include "Brushes/brush_variant.h"
#include "DocumentWindows/view_setting_commands.h"
#include "DocumentWindows/zoom_tool.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Palettes/palette_control_commands.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/radio_group.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "support/layer_script_support.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "support/recording_widget.h"
#include "support/saved_globals.h"

namespace {

// A tool property bar of fourteen pages; the selection pages and the cloner's carry a mode group of three.
class ToolSelection : public ::testing::Test {
  protected:
    // Both script commands are registered before a test compiles or records a line that uses them.
    // The brush and the two zeroed sub-tool globals are the starting state that later tests
    // compare against, for example when they expect the brush to be still in hand.
    void SetUp() override {
        scripts_.start("tool_selection");
        ASSERT_TRUE(new_tool_command(script_mode_register, nullptr, nullptr, nullptr, 0));
        ASSERT_TRUE(sub_tool_command(script_mode_register, nullptr, nullptr, nullptr, 0));
        current_tool_kind = tool_kind_brush;
        adjuster_sub_tool = selection_sub_tool = 0;
        bar_ = new palette_record();
        bar_->palette_id = kToolPropertyBarId;
        // State ids run from 1 to 14, so 0 is free to mean "no page of its own" in the table of
        // the first test.
        for (int16_t id = 1; id <= 14; ++id) {
            auto* page = new palette_state();
            page->state_id = id;
            page->palette = bar_;
            if (id == 6 || id == 12 || id == 13) {
                auto* group = new radio_group();
                group->count = 3;
                for (int16_t item = 0; item < 3; ++item) {
                    auto* member = new rect_rb_icon_object();
                    member->item = item;
                    member->group = group;
                    member->state = page;
                    page->objects.push_back(member);
                }
                // The three members form a ring, 0 to 1 to 2 and back to 0, through the modulo.
                // This is a second loop because siblings holds the address of the first slot of
                // objects: taken while members were still being added, that address could go stale
                // as the container grows.
                for (size_t i = 0; i < 3; ++i) {
                    page->objects[i]->next = page->objects[(i + 1) % 3];
                    static_cast<radio_member*>(page->objects[i])->siblings = &page->objects.front();
                }
                group->current = static_cast<radio_member*>(page->objects.front());
                page->radio_groups.push_back(group);
            }
            bar_->states.push_back(page);
        }
        // select_tool depends on the bar being on this list: with the bar taken off, a selection
        // changes nothing.
        add_palette_to_list(bar_);
    }
    void TearDown() override {
        dispose_all_palettes();
        scripts_.stop();
    }

    // The tool kinds recorded while fn runs.
    template <class Fn> std::vector<int16_t> recorded_tools(Fn fn) {
        // The session is opened before fn runs and its active flag is cleared before it is
        // disposed. The bytes are read back through id only after that, when the recorder pointer
        // must no longer be used.
        int16_t id = 0;
        script_session* recorder = scripts_.start_recorder(&id);
        fn();
        recorder->flags &= ~session_active_recorder;
        EXPECT_EQ(dispose_session(recorder), noErr);
        std::vector<int16_t> kinds;
        const std::vector<uint8_t> bytes = scripts_.bytes_of(id);
        // A new_tool token takes ten bytes, with the command number in byte 1 and the tool kind in
        // bytes 8 and 9, high byte first. Bytes ending in 0, 24 therefore give kind 24. The walk
        // assumes that fixed length, so fn should record nothing but tool tokens.
        for (size_t at = 0; at + 10 <= bytes.size(); at += 10) {
            EXPECT_EQ(bytes[at + 1], 42) << "a new_tool token";
            kinds.push_back(int16_t(bytes[at + 8] << 8 | bytes[at + 9]));
        }
        return kinds;
    }

    pictest::layer_scripts scripts_;
    palette_record* bar_ = nullptr;
    // Members are initialised before SetUp runs, so this holds the tool from before the fixture
    // sets the brush.
    saved_globals kept_{current_tool_kind};
};

// The rows share one bar and depend on their order. A row with page 0 expects the page of the row
// before it: the brush leaves page 4 showing, and the four rows after it must all find page 4
// still there.
TEST_F(ToolSelection, EachToolShowsItsPageRecordsItselfAndShowsItsToolboxIndex) {
    struct row {
        int16_t kind;
        int16_t page;    // 0: the page shown before stays
        int16_t choice;  // the mode group's choice, -1 none
        int16_t current; // "Current Tool", -1 unchanged
    };
    const row rows[] = {
        {tool_kind_text, 9, -1, 1},
        {tool_kind_rectangular_selection, 6, 1, 2}, // the selection tools show the selection mode: Add
        {tool_kind_oval_selection, 6, 1, 3},
        {tool_kind_lasso, 6, 1, 4},
        {tool_kind_layer_adjuster, 7, -1, 5},
        {tool_kind_crop, 10, -1, 6},
        {tool_kind_selection_adjuster, 11, -1, 7},
        {tool_kind_cloner, 13, 1, 8},
        {tool_kind_rubber_stamp, 12, 0, 9},
        {tool_kind_eraser, 14, -1, 10},
        {tool_kind_dropper, 5, -1, 11},
        {tool_kind_paint_bucket, 8, -1, 12},
        {tool_kind_magnifier, 1, -1, 13},
        {tool_kind_grabber, 2, -1, 14},
        {tool_kind_rotate_page, 3, -1, 15},
        {tool_kind_brush, 4, -1, 0},
        {tool_kind_shape_selection, 0, -1, -1},
        {tool_kind_shape_selection_ctrl, 0, -1, 16},
        {tool_kind_perspective_grid, 0, -1, -1},
        {6, 0, -1, -1},
    };
    // A mode other than the start's Replace, put back afterwards.
    struct mode_kept {
        // A destructor puts the mode back even when an ASSERT in the loop leaves the test early.
        int16_t was = selection_mode();
        ~mode_kept() { set_selection_mode(was); }
    } kept_mode;
    set_selection_mode(1);
    for (const row& r : rows) {
        SCOPED_TRACE(r.kind);
        // A new listener for each row, made before the tool is picked, hears only what that row
        // causes. This lets a row with current -1 demand that no call came at all, which is
        // stricter than an unchanged value.
        element_listener current_tool(kElementCurrentTool);
        const int16_t page_before = bar_->current_state_id;
        const std::vector<int16_t> recorded = recorded_tools([&] { select_tool(r.kind); });
        EXPECT_EQ(current_tool_kind, r.kind);
        EXPECT_EQ(recorded, std::vector<int16_t>{r.kind});
        EXPECT_EQ(bar_->current_state_id, r.page ? r.page : page_before);
        if (r.choice >= 0) {
            ASSERT_NE(bar_->current_state, nullptr);
            EXPECT_EQ(bar_->current_state->radio_groups.front()->choice, r.choice);
        }
        if (r.current >= 0) {
            EXPECT_EQ(current_tool.heard().value16, r.current);
        } else {
            EXPECT_TRUE(current_tool.heard().calls.empty()) << "left alone";
        }
    }
}

// The first selection happens before the listener exists, so the 13 it hears can only come from
// selecting the magnifier a second time. Recording is skipped for a tool already in hand, but the
// index is still sent.
TEST_F(ToolSelection, TheSameToolAgainRecordsNothingButShowsItsIndex) {
    select_tool(tool_kind_magnifier);
    element_listener current_tool(kElementCurrentTool);
    EXPECT_TRUE(recorded_tools([] { select_tool(tool_kind_magnifier); }).empty());
    EXPECT_EQ(current_tool.heard().value16, 13);
}

TEST_F(ToolSelection, NothingChangesWithoutThePropertyBar) {
    remove_palette_from_list(bar_);
    EXPECT_TRUE(recorded_tools([] { select_tool(tool_kind_crop); }).empty());
    EXPECT_EQ(current_tool_kind, tool_kind_brush);
    // Back on the list, so that dispose_all_palettes in TearDown reaches the bar.
    add_palette_to_list(bar_);
}

// Valid indices run from 0 to 15, so -1 and 16 sit just outside either end. The value 16 is sent
// to the "Current Tool" element for one tool in the first test, yet it is not an index that can be
// picked.
TEST_F(ToolSelection, ToolboxIndicesOutsideTheTableSelectNothing) {
    for (const int16_t index : {int16_t(-1), int16_t(16), int16_t(200)}) {
        select_tool_by_index(index);
        toolbox_double_click(index);
        EXPECT_EQ(current_tool_kind, tool_kind_brush) << index;
    }
    select_tool_by_index(13);
    EXPECT_EQ(current_tool_kind, tool_kind_magnifier);
}

// A sub-tool index counts within the group of the tool in hand. Kinds 3, 4 and 5 form one group,
// so index 2 from kind 4 gives kind 5; kinds 2 and 8 form the other, so index 1 from kind 2 gives
// kind 8. Each group remembers its index in its own global.
TEST_F(ToolSelection, SubToolsFollowTheCurrentGroup) {
    struct row {
        int16_t current, sub_index, then, remembered_selection, remembered_adjuster;
    };
    const row rows[] = {
        {4, 2, 5, 2, 0}, // the oval's group picks the lasso
        {3, 0, 3, 0, 0}, // already current: nothing
        {1, 2, 1, 0, 0}, // the brush has no group
        {2, 1, 8, 0, 1}, // the adjusters' other member
        {8, 0, 2, 0, 0},
    };
    for (const row& r : rows) {
        // The label packs both inputs into one number: tool 4 with index 2 shows as 42.
        SCOPED_TRACE(r.current * 10 + r.sub_index);
        select_tool(r.current);
        // Cleared after select_tool, so the remembered values checked below are the work of
        // select_sub_tool alone.
        adjuster_sub_tool = selection_sub_tool = 0;
        select_sub_tool(r.sub_index);
        EXPECT_EQ(current_tool_kind, r.then);
        EXPECT_EQ(selection_sub_tool, r.remembered_selection);
        EXPECT_EQ(adjuster_sub_tool, r.remembered_adjuster);
        // current_sub_tool must answer with the remembered index of the group that holds the
        // resulting tool, and with 0 for a tool in neither group, such as the brush.
        const bool adjuster = r.then == 2 || r.then == 8, shape = r.then >= 3 && r.then <= 5;
        EXPECT_EQ(current_sub_tool(), adjuster ? r.remembered_adjuster : shape ? r.remembered_selection : 0);
    }
}

// Numbers out of range are pulled to the nearest limit, while a missing, extra or misplaced
// argument refuses the line with -1. The limit of subindex depends on the tool: 2 stands for tool
// 4, whose group has three members, but becomes 1 for tool 2, whose group has two. Byte 7 of a
// token is its length, 10 or 12 here, and the operands follow as two bytes each, high byte first.
TEST_F(ToolSelection, ToolLinesCompilePrintAndPlay) {
    struct row {
        const char* text;
        std::vector<uint8_t> bytes; // empty: refused
        const char* printed;
    };
    const row rows[] = {
        {"new_tool 24\n", {0, 42, 0, 0, 0, 0, 0, 10, 0, 24}, "new_tool 24\n"},
        {"new_tool 99\n", {0, 42, 0, 0, 0, 0, 0, 10, 0, 28}, "new_tool 28\n"},
        {"new_tool -4\n", {0, 42, 0, 0, 0, 0, 0, 10, 0, 0}, "new_tool 0\n"},
        {"new_tool\n", {}, nullptr},
        {"new_tool 3 4\n", {}, nullptr},
        {"sub_tool tool 4 subindex 2\n",
         {0, 237, 0, 0, 0, 0, 0, 12, 0, 4, 0, 2},
         "sub_tool tool 4 subindex 2\n"},
        {"sub_tool tool 2 subindex 2\n",
         {0, 237, 0, 0, 0, 0, 0, 12, 0, 2, 0, 1},
         "sub_tool tool 2 subindex 1\n"},
        {"sub_tool tool 4\n", {}, nullptr},
        {"sub_tool subindex 1 tool 4\n", {}, nullptr},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        const int16_t id = scripts_.compile(r.text);
        if (r.bytes.empty()) {
            EXPECT_EQ(id, -1);
            continue;
        }
        ASSERT_NE(id, -1);
        EXPECT_EQ(scripts_.bytes_of(id), r.bytes);
        const std::string printed = scripts_.printed(id);
        EXPECT_NE(printed.find(r.printed), std::string::npos) << printed;
        // The printed text is compiled again, not the source. For "new_tool 99" the text is
        // "new_tool 28", and it must give the same bytes as the line that was pulled into range.
        const int16_t again = scripts_.compile(r.printed);
        ASSERT_NE(again, -1);
        EXPECT_EQ(scripts_.bytes_of(again), r.bytes) << "printed text compiles to the same token";
    }
    // Played, new_tool selects its tool; sub_tool acts on the group of the tool in hand.
    ASSERT_TRUE(scripts_.play(scripts_.compile("new_tool 4\nsub_tool tool 4 subindex 2\n")));
    EXPECT_EQ(current_tool_kind, tool_kind_lasso);
    EXPECT_EQ(selection_sub_tool, 2);
    select_tool(tool_kind_brush);
    ASSERT_TRUE(scripts_.play(scripts_.compile("sub_tool tool 4 subindex 2\n")));
    EXPECT_EQ(current_tool_kind, tool_kind_brush) << "the brush has no sub-tools";
}

// The bucket is picked before the recorder starts, so the single token found comes from
// write_tool_token and not from the selection.
TEST_F(ToolSelection, ARecordingStartsWithTheToolInHand) {
    select_tool(tool_kind_paint_bucket);
    int16_t id = 0;
    script_session* recorder = scripts_.start_recorder(&id);
    write_tool_token(recorder, current_tool_kind);
    recorder->flags &= ~session_active_recorder;
    ASSERT_EQ(dispose_session(recorder), noErr);
    EXPECT_EQ(scripts_.bytes_of(id), (std::vector<uint8_t>{0, 42, 0, 0, 0, 0, 0, 10, 0, 23}));
}

// A toolbox button whose flyout holds three members standing for consecutive toolbox indices.
TEST_F(ToolSelection, AFlyoutCellIsTheButtonsSizeAlongTheStrip) {
    struct row {
        int16_t i;
        bool themed;
        int16_t left;
    };
    const row rows[] = {{0, true, 2}, {2, true, 62}, {0, false, 2}, {2, false, 60}};
    for (const row& r : rows) {
        int16_t rect[4];
        // The rectangle is top, left, bottom, right; 30 is the button's width and 24 its height.
        // The expected lefts fit a step of 30 when themed, 2 + 2 * 30 = 62, and of 29 otherwise, 2
        // + 2 * 29 = 60, where neighbours share one pixel column.
        flyout_cell_rect(r.i, 30, 24, r.themed, rect);
        EXPECT_EQ(rect[0], 2);
        EXPECT_EQ(rect[1], r.left);
        EXPECT_EQ(rect[2], 26);
        EXPECT_EQ(rect[3], r.left + 30);
    }
}

TEST_F(ToolSelection, DoubleClickingTheMagnifierShowsTheActualSize) {
    // Static, so running the test again in the same process does not start the library a second
    // time.
    static bool started = false;
    if (!started) {
        const std::string folder = std::filesystem::temp_directory_path().string() + "/";
        // The folder is passed as a Pascal string, a length byte followed by the characters, so it
        // can be at most 255 bytes long.
        std::string prefixed(1, char(folder.size()));
        prefixed += folder;
        RIP_instance().SetSystemPreferences(prefixed.c_str(), true);
        ASSERT_TRUE(RIP_instance().init());
        ASSERT_TRUE(alloc_composite_buffers());
        started = true;
    }
    canvas* c = new_canvas(60, 80, nullptr, 0x00FFFFFF, false);
    ASSERT_NE(c, nullptr);
    saved_globals document{current_canvas};
    current_canvas = c;
    // Zoom is 16.16 fixed point: 0x28000 is 2.5 and 0x10000 is 1, the actual size. The second
    // double click below starts from 1 and must stay there, so the gesture does not toggle.
    c->zoom = 0x28000;
    toolbox_double_click(13);
    EXPECT_EQ(c->zoom, 0x10000);
    EXPECT_EQ(current_tool_kind, tool_kind_brush) << "a double click does not change the tool";
    toolbox_double_click(13);
    EXPECT_EQ(c->zoom, 0x10000);
    // The rotate page tool straightens the page.
    set_view_rotation(0.5);
    ASSERT_NE(c->view_angle, 0);
    toolbox_double_click(15);
    // Straight means an angle of 0 together with the pair 1 and 0 in the same fixed point, the
    // cosine and sine of no rotation.
    EXPECT_EQ(c->view_angle, 0);
    EXPECT_EQ(c->view_rotation[0], 0x10000);
    EXPECT_EQ(c->view_rotation[1], 0);
    // The global is put back before the canvas is disposed, so it never points at a freed
    // document.
    document.put_back();
    dispose_layer(c);
}

TEST_F(ToolSelection, EnteringTheSelectionAdjusterLimitsDrawingToThePaths) {
    static bool started = false;
    if (!started) {
        const std::string folder = std::filesystem::temp_directory_path().string() + "/";
        std::string prefixed(1, char(folder.size()));
        prefixed += folder;
        RIP_instance().SetSystemPreferences(prefixed.c_str(), true);
        ASSERT_TRUE(RIP_instance().init());
        ASSERT_TRUE(alloc_composite_buffers());
        started = true;
    }
    canvas* c = new_canvas(40, 40, nullptr, 0x00FFFFFF, false);
    ASSERT_NE(c, nullptr);
    saved_globals document{current_canvas};
    // The extra drawing mode token is expected here, with a current canvas. The first test picks
    // the same tool without making one and expects the tool token alone.
    current_canvas = c;
    int16_t id = 0;
    script_session* recorder = scripts_.start_recorder(&id);
    select_tool(tool_kind_selection_adjuster);
    select_tool(tool_kind_selection_adjuster); // already current: nothing recorded
    recorder->flags &= ~session_active_recorder;
    ASSERT_EQ(dispose_session(recorder), noErr);
    // The drawing mode 2 (token 28), then the tool.
    EXPECT_EQ(scripts_.bytes_of(id),
              (std::vector<uint8_t>{0, 28, 0, 0, 0, 0, 0, 10, 0, 2, 0, 42, 0, 0, 0, 0, 0, 10, 0, 8}));
    EXPECT_EQ(current_tool_kind, tool_kind_selection_adjuster);
    document.put_back();
    dispose_layer(c);
}

// The swatches go off only when the clone colour is set and the tool in hand paints with it: the
// cloner and the eraser do, crop does not, and the brush row has the setting off.
TEST_F(ToolSelection, PaintingWithTheCloneColourDisablesTheColourSwatches) {
    struct row {
        uint8_t clone_colour;
        int16_t kind;
        bool swatches_enabled, toggle_on;
    };
    const row rows[] = {{1, tool_kind_cloner, false, true},
                        {1, tool_kind_crop, true, false},
                        {1, tool_kind_eraser, false, true},
                        {0, tool_kind_brush, true, false}};
    const saved_globals kept{current_variant.clone_sample};
    select_tool(tool_kind_magnifier);
    for (const row& r : rows) {
        SCOPED_TRACE(r.kind);
        // The setting is written straight to the global before the listeners are made, so what
        // they hear comes from select_tool, which has to bring the controls up to date itself.
        current_variant.clone_sample = r.clone_colour;
        element_listener colour(kElementCurrentColor), background(kElementBackgroundColor),
            toggle(kElementToggleUseCloneColor);
        select_tool(r.kind);
        EXPECT_EQ(colour.heard().enabled, r.swatches_enabled);
        EXPECT_EQ(background.heard().enabled, r.swatches_enabled);
        EXPECT_EQ(toggle.heard().on, r.toggle_on);
    }
}

// Tolerance and feather get different values, so a mix-up between the two would show. The
// listeners are attached before the tool is picked, since it is the selection that sends the
// settings out.
TEST_F(ToolSelection, ThePaintBucketsPageShowsItsSettings) {
    const saved_globals kept{g_paint_bucket};
    g_paint_bucket.tolerance = 0x50000;
    g_paint_bucket.feather = 0x30000;
    g_paint_bucket.antialias = 1;
    element_listener tolerance(kElementBucketTolerance), feather(kElementBucketColorFeather),
        antialias(kElementBucketAntialias);
    select_tool(tool_kind_paint_bucket);
    EXPECT_EQ(tolerance.heard().value32, 0x50000);
    EXPECT_EQ(feather.heard().value32, 0x30000);
    EXPECT_TRUE(antialias.heard().on);
}

} // namespace
