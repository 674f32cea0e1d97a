// The Script palette's record, stop, play and step buttons over the selected script, the pause after each
// single step, choosing a script by name, a custom palette's script button, and the interface's rectangle
// operations.
#include "Palettes/custom_palette_commands.h"
#include "Pictures/picture.h"
#include "Scripts/interface_rects.h"
#include "Scripts/recording_control.h"
#include "Scripts/script_buttons.h"
#include "Scripts/script_header_commands.h"
#include "Scripts/script_palette_controls.h"
#include "Scripts/script_playback.h"
#include "Scripts/script_player.h"
#include "Scripts/script_recording.h"
#include "script_test_support.h"
#include "support/pstring.h"
#include "support/recording_widget.h"

namespace {

class PaletteButtons : public ScriptLibraryTest {
  protected:
    void SetUp() override {
        ScriptLibraryTest::SetUp();
        const script_opcode_entry* entry = script_opcode_entry_of(132);
        if (!entry || !entry->handler)
            is_gessary_3_command(script_mode_register, nullptr, nullptr, nullptr, 0);
        record_option = 0;
    }
    void TearDown() override {
        reset_playback_buttons();
        selected_script_name[0] = 0;
        ScriptLibraryTest::TearDown();
    }
    // A stored script of that name, compiled from text.
    int16_t stored(const std::string& name, const std::string& text) {
        bool ok = false;
        const int16_t id = compile_text(text, &ok);
        EXPECT_TRUE(ok);
        const int16_t saved = get_current_resource_file();
        set_current_resource_file(ref_);
        if (Handle h = get_current_file_resource(four_cc("RECS"), id)) {
            set_resource_info(h, id, P(name));
            release_resource(h);
        }
        set_current_resource_file(saved);
        return id;
    }
    element_listener play_{kScriptPlayButton}, pause_{kScriptPauseButton}, step_{kScriptStepButton},
        record_{kScriptRecordButton};
    canvas document_{};
};

// Step with nothing playing starts the selected script a step at a time; the dispatcher's pause follows
// the first played command whose opcode lacks flag 0x100, never one that has it.
TEST_F(PaletteButtons, StepFromIdlePausesAfterTheFirstStoppingCommand) {
    list_init(&document_.undo_list);
    list_init(&document_.redo_list);
    current_canvas = &document_;
    stored("Steps", "is_gessary_3\nclear\nclear\n");
    select_script_by_name(P("Steps"));
    single_step_script(nullptr, 1);
    ASSERT_EQ(playing, 1);
    ASSERT_EQ(single_step, 1);
    std::vector<bool> paused_after;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(play_script_step(playback_stack, false));
        const bool pause = single_step && !single_step_skip;
        if (pause) pause_after_step();
        paused_after.push_back(pause);
    }
    EXPECT_EQ(paused_after, (std::vector<bool>{false, true}));
    EXPECT_EQ(playback_paused, 1);
    EXPECT_EQ(playing, 0);
    EXPECT_EQ(pause_.heard().on, 1);
    EXPECT_EQ(step_.heard().on, 0);
    // Stepping on from the pause plays the next command.
    single_step_script(nullptr, 1);
    EXPECT_EQ(playback_paused, 0);
    EXPECT_EQ(single_step, 1);
    current_canvas = nullptr;
}

// Play starts the selected script; a name that no script has releases the button.
TEST_F(PaletteButtons, PlayStartsTheSelectedScript) {
    stored("Labels", "label \"x\"\n");
    select_script_by_name(P("Labels"));
    play_script_button(nullptr, 1);
    EXPECT_EQ(playing, 1);
    EXPECT_NE(playback_stack, nullptr);
    // Choosing another script ends the playback.
    select_script_by_name(P("Nothing of that name"));
    EXPECT_EQ(playback_stack, nullptr);
    EXPECT_EQ(playing, 0);
    play_script_button(nullptr, 1);
    EXPECT_EQ(playback_stack, nullptr);
    EXPECT_EQ(play_.heard().on, 0);
    EXPECT_FALSE(play_selected_script());
}

// Record starts a recording; releasing the button leaves it pressed; stop names and stores the script.
TEST_F(PaletteButtons, RecordAndStop) {
    record_script_button(nullptr, 1);
    ASSERT_EQ(script_recording, 1);
    ASSERT_NE(current_recording, nullptr);
    const int16_t id = current_recording->next_id;
    record_script_button(nullptr, 0);
    EXPECT_EQ(record_.heard().on, 1);
    EXPECT_EQ(script_recording, 1);
    // The user names the script in the naming dialog.
    dialog_answers::when_shown(58, [](WindowPtr) {
        dialog_input::type_text("Recorded");
        dialog_input::press_return();
    });
    stop_script(nullptr, 1);
    EXPECT_EQ(script_recording, 0);
    EXPECT_EQ(current_recording, nullptr);
    EXPECT_EQ(record_.heard().on, 0);
    EXPECT_FALSE(read_all(id).empty());
    // Without a script library file no recording can be made: the button is released.
    set_script_library_refnum(-1);
    record_script_button(nullptr, 1);
    EXPECT_EQ(script_recording, 0);
    EXPECT_EQ(record_.heard().on, 0);
}

// A custom palette's script button ends what is open before its script plays: the running recording is
// named and stored as the stop button stores it, and the button's script then starts.
TEST_F(PaletteButtons, AScriptButtonEndsTheRecordingBeforeItsScriptPlays) {
    stored("Labels", "label \"x\"\n");
    record_script_button(nullptr, 1);
    ASSERT_EQ(script_recording, 1);
    ASSERT_NE(current_recording, nullptr);
    const int16_t recorded = current_recording->next_id;
    dialog_answers::when_shown(58, [](WindowPtr) {
        dialog_input::type_text("Before the button");
        dialog_input::press_return();
    });
    // The script library has no name of its own here: the button's empty one is the current library's.
    CCmdDoScript button(P(""), P("Labels"), P("Labels"));
    single_step = 1; // left over from a step that ended
    EXPECT_TRUE(button.Run());
    EXPECT_EQ(dialog_answers::unanswered(), 0u) << "the recording was named";
    EXPECT_EQ(script_recording, 0);
    EXPECT_EQ(current_recording, nullptr);
    EXPECT_EQ(record_.heard().on, 0);
    EXPECT_FALSE(read_all(recorded).empty()) << "and stored";
    EXPECT_EQ(playing, 1);
    EXPECT_NE(playback_stack, nullptr);
    // The card shows it playing, as its own play button does: play pressed, pause and step released.
    EXPECT_EQ(play_.heard().on, 1);
    EXPECT_EQ(pause_.heard().on, 0);
    EXPECT_EQ(step_.heard().on, 0);
    EXPECT_EQ(playback_paused, 0);
    EXPECT_EQ(single_step, 0);
    end_playback(true);
}

TEST(InterfaceRects, OverlapShiftShrinkUnionIntersectClip) {
    struct overlap_row {
        Rect a, b;
        bool overlap;
    } overlaps[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, true},
        {{0, 0, 10, 10}, {0, 10, 10, 20}, false}, // only an edge shared
        {{0, 0, 10, 10}, {10, 0, 20, 10}, false},
        {{0, 0, 10, 10}, {2, 2, 3, 3}, true},
    };
    for (const overlap_row& r : overlaps)
        EXPECT_EQ(rects_overlap(r.a, r.b), r.overlap) << r.b.top << "," << r.b.left;
    Rect r{0, 0, 10, 20};
    shift_rect(&r, 5, -2);
    EXPECT_EQ(r.top, -2);
    EXPECT_EQ(r.left, 5);
    shrink_rect(&r, 1, 2);
    EXPECT_EQ(r.left, 6);
    EXPECT_EQ(r.right, 24);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.bottom, 6);
    Rect into{0, 0, 5, 5};
    union_rect_into(Rect{3, 3, 8, 9}, &into);
    EXPECT_EQ(into.bottom, 8);
    EXPECT_EQ(into.right, 9);
    intersect_rect_into(Rect{6, 6, 20, 20}, &into);
    EXPECT_EQ(into.top, 6);
    EXPECT_EQ(into.bottom, 8);
    Rect clipped{-5, -3, 50, 40}, companion{100, 100, 155, 143};
    clip_rect_with_companion(&clipped, Rect{0, 0, 45, 40}, &companion);
    EXPECT_EQ(clipped.top, 0);
    EXPECT_EQ(clipped.left, 0);
    EXPECT_EQ(clipped.bottom, 45);
    EXPECT_EQ(companion.top, 105);
    EXPECT_EQ(companion.left, 103);
    EXPECT_EQ(companion.bottom, 150);
    EXPECT_EQ(companion.right, 143);
}

} // namespace
