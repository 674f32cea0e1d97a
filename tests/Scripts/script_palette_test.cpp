// The Script palette's play, pause and step buttons: pressed for playing when a menu command starts a
// script, released when the playback ends in the main loop or is stopped with the abort key.
#include "AppShell/main_loop.h"
#include "Base/user_abort.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Scripts/script_chooser.h"
#include "Scripts/script_palette_controls.h"
#include "Scripts/script_playback.h"
#include "script_test_support.h"
#include "support/recording_widget.h"

namespace {

struct buttons {
    int32_t play, pause, step;
    bool operator==(const buttons&) const = default;
};

void PrintTo(const buttons& b, std::ostream* os) {
    *os << "play " << b.play << " pause " << b.pause << " step " << b.step;
}

class ScriptPalette : public ScriptLibraryTest {
  protected:
    void SetUp() override {
        ScriptLibraryTest::SetUp();
        bool ok = false;
        compile_text("label \"a\"\nlabel \"b\"\nlabel \"c\"\n", &ok);
        ASSERT_TRUE(ok);
        name_ = std::string(reinterpret_cast<const char*>(stored_script_choices().at(0).name + 1),
                            stored_script_choices().at(0).name[0]);
    }
    void TearDown() override {
        reset_playback_buttons();
        // The abort key latches the user's stop for whatever runs next.
        set_user_abort_latched(false);
        ScriptLibraryTest::TearDown();
    }
    // Left over from a paused single-step playback.
    static void press_pause_and_step() {
        set_element_state(kScriptPauseButton, true, false);
        set_element_state(kScriptStepButton, true, false);
        playback_paused = 1;
        single_step = 1;
    }
    static int dispatch(uint16_t kind, uintptr_t message = 0) {
        event_record e{};
        e.kind = kind;
        e.message = message;
        e.when = get_ticks();
        event_loop_state state{};
        return MainDispatcher::Instance().DispatchEvent(e, &state);
    }
    // The buttons as their widgets were last told.
    buttons shown() const { return {play_.heard().on, pause_.heard().on, step_.heard().on}; }
    std::string name_;
    element_listener play_{kScriptPlayButton}, pause_{kScriptPauseButton}, step_{kScriptStepButton};
};

TEST_F(ScriptPalette, PlayCommandShowsPlayingUntilTheScriptEnds) {
    press_pause_and_step();
    answer_dialog(kChooserDialog, {"@@" + name_});
    play_script_command();
    ASSERT_EQ(playing, 1);
    EXPECT_EQ(shown(), (buttons{1, 0, 0}));
    EXPECT_EQ(playback_paused, 0);
    EXPECT_EQ(single_step, 0);

    // One token per idle pass; the buttons stay pressed while tokens remain.
    dispatch(null_event);
    EXPECT_EQ(executed_commands().size(), 1u);
    EXPECT_EQ(shown(), (buttons{1, 0, 0}));
    for (int pass = 0; pass < 10 && playback_stack != nullptr; ++pass)
        dispatch(null_event);
    EXPECT_EQ(playback_stack, nullptr);
    EXPECT_EQ(executed_commands().size(), 3u);
    EXPECT_EQ(playing, 0);
    EXPECT_EQ(shown(), (buttons{0, 0, 0}));
}

// Stepping: the main loop plays one command and then pauses, showing the pause button.
TEST_F(ScriptPalette, SteppingPausesAfterEachCommand) {
    answer_dialog(kChooserDialog, {"@@" + name_});
    play_script_command();
    ASSERT_EQ(playing, 1);
    single_step = 1;
    dispatch(null_event);
    EXPECT_EQ(executed_commands().size(), 1u);
    EXPECT_EQ(playing, 0);
    EXPECT_EQ(playback_paused, 1);
    EXPECT_EQ(single_step, 0);
    EXPECT_EQ(shown(), (buttons{0, 1, 0}));
    // Paused, idle passes play nothing more.
    dispatch(null_event);
    EXPECT_EQ(executed_commands().size(), 1u);
}

TEST_F(ScriptPalette, AbortKeyReleasesTheButtons) {
    answer_dialog(kChooserDialog, {"@@" + name_});
    play_script_command();
    ASSERT_EQ(shown(), (buttons{1, 0, 0}));
    dispatch(key_down_event, 27);
    EXPECT_TRUE(user_abort_latched());
    EXPECT_EQ(playback_stack, nullptr);
    EXPECT_EQ(shown(), (buttons{0, 0, 0}));
}

// Nothing chosen: nothing plays and the buttons keep their state.
TEST_F(ScriptPalette, CancelledChoiceLeavesTheButtons) {
    press_pause_and_step();
    answer_dialog(kChooserDialog, {"#2"});
    play_script_command();
    EXPECT_EQ(playback_stack, nullptr);
    EXPECT_EQ(shown(), (buttons{0, 1, 1}));
    EXPECT_EQ(single_step, 1);
}

// The default script plays without the chooser and shows playing too; a second command replaces the
// first playback rather than stacking on it.
TEST_F(ScriptPalette, DefaultScriptShowsPlayingAndReplacesThePlayback) {
    play_default_script();
    ASSERT_NE(playback_stack, nullptr);
    EXPECT_EQ(shown(), (buttons{1, 0, 0}));
    play_default_script();
    ASSERT_NE(playback_stack, nullptr);
    EXPECT_EQ(playback_stack->next, nullptr);
    EXPECT_EQ(shown(), (buttons{1, 0, 0}));
}

} // namespace
