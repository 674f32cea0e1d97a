/*
 * Plays scripts step by step and checks which commands ran, how the playback ended and what state
 * it left. A script comes from compiled text, recorded tokens or raw bytes; start_playback puts it
 * on playback_stack, play_script_step runs its commands, and end_playback takes it off again.
 * Executed commands leave their lines in executed_commands(), which the tests compare with the
 * expected text. The playback state is global (playing, playback_stopped, forward_to_network,
 * network_script_state), so a test that changes it has to put it back before the next row or test.
 */
#include <memory>

#include "Base/ring_list.h"
#include "Network/network_script_streams.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_events.h"
#include "script_test_support.h"

namespace {

using Lines = std::vector<std::string>;

// Gives each test an empty document of its own. It is not made current here: a test that needs a
// document sets current_canvas itself, before start_playback.
class ScriptPlayer : public ScriptLibraryTest {
  protected:
    void SetUp() override {
        ScriptLibraryTest::SetUp();
        document_.reset(new canvas{});
        list_init(&document_->undo_list);
        list_init(&document_->redo_list);
    }
    void TearDown() override {
        // end_playback keeps the playback whose session is network_script_state.incoming, so this
        // state is emptied before the base class tears down.
        network_script_state = network_session_state{};
        ScriptLibraryTest::TearDown();
        // The document goes last, because playback nodes and current_canvas may still point at it
        // while the base class cleans up.
        document_.reset();
    }
    int16_t script(const std::string& text) {
        bool ok = false;
        int16_t id = compile_text(text, &ok);
        // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a
        // value; the caller gets the id even when compiling failed.
        EXPECT_TRUE(ok) << text;
        return id;
    }
    // Steps the top playback as the main loop does until it ends; the number of steps taken.
    int run_to_end() {
        // The step that answers false is counted too, so a script of six commands takes seven
        // steps. The limit of 1000 keeps a playback that never ends from hanging the test.
        int steps = 0;
        while (playing && steps < 1000) {
            ++steps;
            if (!play_script_step(playback_stack, false)) end_playback(true);
        }
        return steps;
    }
    int depth() const {
        int n = 0;
        for (playback_node* p = playback_stack; p; p = p->next)
            ++n;
        return n;
    }

    std::unique_ptr<canvas> document_;
};

TEST_F(ScriptPlayer, ARecordedSessionCallsItsHandlersInOrder) {
    script_session* recorder = create_session(session_kind_resource_chain, chain_kind_script);
    ASSERT_NE(recorder, nullptr);
    // The record_ functions below name no session; this flag marks the one that receives their
    // tokens.
    recorder->flags |= session_active_recorder;
    // Read before anything is recorded and while the session still exists: it is the id the
    // recording is played back under.
    int16_t id = recorder->next_id;
    std::vector<uint8_t> label = pstring_of("first");
    record_pstring_command(kLabelOpcode, label.data());
    // The length counts the header: 8 for it, 8 for two fixed values and 12 for the extended one,
    // 28 in all. The three calls below must supply exactly these parts in this order. The double
    // has its own size in memory but takes 12 bytes in the token.
    script_token dab{uint16_t(kDabOpcode), 0, 8 + 8 + 12};
    int32_t hv[2] = {3, -4};
    double size = 0.5;
    record_token(&dab, 8, script_data_token);
    record_token(hv, 8, script_data_fixed);
    record_token(&size, 12, script_data_extended);
    // 0x8000 is 32768, one more than a signed 16-bit value holds, so this slot needs the long
    // form.
    record_long_value(kOpacitySlot, 0x8000);
    record_short_value(kCountSlot, 9);
    record_command(kLayerOpcode); // skipped: no current layer
    record_command(kClearOpcode);
    EXPECT_EQ(dispose_session(recorder), noErr);

    // Set before start_playback, which stores the current document in the new playback node.
    current_canvas = document_.get();
    ASSERT_TRUE(start_playback(id, chain_kind_script));
    EXPECT_EQ(playing, 1);
    EXPECT_EQ(forward_to_network, 1);
    EXPECT_EQ(playback_stack->document, document_.get());
    // Six commands were recorded. The skipped layer command still takes a step, and the seventh
    // step finds the end.
    EXPECT_EQ(run_to_end(), 7);
    EXPECT_EQ(executed_commands(),
              (Lines{"label \"first\"\n", "dab 3 -4 0.5\n", "opacity 0x8000\n", "count 9\n", "clear\n"}));
    EXPECT_EQ(playback_stack, nullptr);
    EXPECT_EQ(playing, 0);
    EXPECT_EQ(forward_to_network, 0);
}

// A missing layer only skips the command that needs it and the script goes on; a missing document
// stops the whole playback with one message box.
TEST_F(ScriptPlayer, RequirementsSkipOrStop) {
    picture layer{};
    layer.kind = picture_kind_pixel;
    struct row {
        const char* what;
        bool with_document;
        picture* current_layer;
        Lines executed;
        bool stopped;
    };
    const row rows[] = {
        {"layer present", true, &layer, {"layer_op\n", "clear\n"}, false},
        {"no layer: skipped", true, nullptr, {"clear\n"}, false},
        {"no document: stops", false, nullptr, {}, true},
    };
    int16_t id = script("layer_op\nclear\n");
    for (const row& r : rows) {
        executed_commands().clear();
        // The last two rows store null, so the document no longer points at the local layer when
        // the test returns.
        document_->current_layer = r.current_layer;
        current_canvas = r.with_document ? document_.get() : nullptr;
        int before = message_boxes();
        ASSERT_TRUE(start_playback(id, chain_kind_script));
        // Stepped by hand because run_to_end would call end_playback, which clears
        // playback_stopped before it could be checked. The false answer alone does not tell a
        // normal end from a stop.
        bool last = true;
        while (last)
            last = play_script_step(playback_stack, false);
        EXPECT_EQ(playback_stopped, r.stopped ? 1 : 0) << r.what;
        EXPECT_EQ(end_playback(true), !r.stopped) << r.what;
        EXPECT_EQ(executed_commands(), r.executed) << r.what;
        EXPECT_EQ(message_boxes(), before + (r.stopped ? 1 : 0)) << r.what;
        EXPECT_EQ(playing, 0);
        EXPECT_EQ(playback_stopped, 0);
    }
}

TEST_F(ScriptPlayer, TokensThatCannotRunEndThePlayback) {
    struct row {
        const char* what;
        std::vector<uint8_t> bytes;
        Lines executed;
        int messages;
    };
    // The executed lines show how far each script got before it was given up. Only the bad header
    // puts up a message box; the other rows end silently.
    const row rows[] = {
        {"short value for a long slot", {0, 6, 0, 10, 0, 0, 0, 10, 0, 1, 0, 202, 0, 0, 0, 0, 0, 8}, {}, 0},
        {"long value for a short slot", {0, 5, 0, 12, 0, 0, 0, 12, 0, 0, 0, 1}, {}, 0},
        {"value slot beyond the table", {0, 6, 0, 200, 0, 0, 0, 10, 0, 1}, {}, 0},
        {"reserved value slot", {0, 6, 0, 40, 0, 0, 0, 10, 0, 1}, {}, 0},
        {"opcode without handler",
         {0, 202, 0, 0, 0, 0, 0, 8, 0, 7, 0, 0, 0, 0, 0, 8, 0, 202, 0, 0, 0, 0, 0, 8},
         {"clear\n"},
         0},
        {"failing handler", {0, 205, 0, 0, 0, 0, 0, 8, 0, 202, 0, 0, 0, 0, 0, 8}, {"fail\n"}, 0},
        // "plugin_filter" and slot 67 ("h_scale_slider") hold their rows until their owners are built.
        {"command not built yet",
         {0, 202, 0, 0, 0, 0, 0, 8, 0, 77, 0, 0, 0, 0, 0, 8, 0, 202, 0, 0, 0, 0, 0, 8},
         {"clear\n"},
         0},
        {"value not built yet", {0, 5, 0, 67, 0, 0, 0, 12, 0, 0, 0, 1, 0, 202, 0, 0, 0, 0, 0, 8}, {}, 0},
        {"bad header", {0, 202, 0, 0, 0, 0, 0, 8, 0, 202, 0, 0, 0, 0, 0, 7}, {"clear\n"}, 1},
        {"payload beyond the end",
         {0, 202, 0, 0, 0, 0, 0, 8, 0, 200, 0, 0, 0, 0, 0, 28, 0, 0},
         {"clear\n"},
         0},
    };
    current_canvas = document_.get();
    int16_t id = 100;
    for (const row& r : rows) {
        executed_commands().clear();
        store_raw_script(id, r.bytes);
        int before = message_boxes();
        // Each row is stored and played under an id of its own, from 100 upwards; the increment
        // here moves on to the next row's id.
        ASSERT_TRUE(start_playback(id++, chain_kind_script)) << r.what;
        run_to_end();
        EXPECT_EQ(executed_commands(), r.executed) << r.what;
        EXPECT_EQ(message_boxes(), before + r.messages) << r.what;
        EXPECT_EQ(playback_stack, nullptr) << r.what;
    }
}

// A command that changes documents is refused in a movie script, and in any script while frames
// are being saved. Either condition is enough, and the refusal stops the playback with one message
// box.
TEST_F(ScriptPlayer, DocumentChangingCommandsRefusedWhileMakingMovies) {
    struct row {
        int16_t chain_kind;
        uint8_t save_frames;
        bool refused;
    };
    const row rows[] = {
        {chain_kind_script, 0, false}, {chain_kind_movie_script, 0, true}, {chain_kind_script, 1, true}};
    int16_t id = script("new_doc\nclear\n");
    current_canvas = document_.get();
    for (const row& r : rows) {
        executed_commands().clear();
        ASSERT_TRUE(start_playback(id, r.chain_kind));
        // Set by hand, so that the accepted row can show the command clearing it. Only the first
        // command, new_doc, is stepped.
        playback_stack->map_to_selection = 1;
        save_frames_on_playback = r.save_frames;
        int before = message_boxes();
        bool went_on = play_script_step(playback_stack, false);
        EXPECT_EQ(went_on, !r.refused);
        EXPECT_EQ(message_boxes(), before + (r.refused ? 1 : 0));
        EXPECT_EQ(playback_stopped, r.refused ? 1 : 0);
        if (!r.refused) {
            // A command that makes a new document ends the mapping onto the old selection.
            EXPECT_EQ(playback_stack->map_to_selection, 0);
        }
        save_frames_on_playback = 0;
        // Also clears the stop that a refused row left pending, so the next row starts with
        // playback_stopped at 0.
        end_playback(true);
        EXPECT_EQ(playback_stack, nullptr);
    }
}

TEST_F(ScriptPlayer, NestedScriptsEndByThemselvesAndTheirCallerGoesOn) {
    int16_t outer = script("label \"outer 1\"\nlabel \"outer 2\"\n");
    int16_t inner = script("label \"inner\"\n");
    ASSERT_TRUE(start_playback(outer, chain_kind_script));
    ASSERT_TRUE(play_script_step(playback_stack, false));
    ASSERT_TRUE(start_playback(inner, chain_kind_script));
    EXPECT_EQ(depth(), 2);
    ASSERT_TRUE(play_script_step(playback_stack, false));
    // The end of a nested script answers true, because its caller still has commands to play. The
    // step itself takes the inner node off the stack, so each call passes playback_stack afresh
    // instead of a saved pointer.
    EXPECT_TRUE(play_script_step(playback_stack, false)); // the inner script ends here
    EXPECT_EQ(depth(), 1);
    EXPECT_TRUE(play_script_step(playback_stack, false));
    // With no caller below, the end answers false and the node stays on the stack until
    // end_playback removes it.
    EXPECT_FALSE(play_script_step(playback_stack, false));
    EXPECT_TRUE(end_playback(true));
    EXPECT_EQ(executed_commands(),
              (Lines{"label \"outer 1\"\n", "label \"inner\"\n", "label \"outer 2\"\n"}));
}

TEST_F(ScriptPlayer, EndingRemovesTheTopOrEverythingButTheNetworkedPlayback) {
    int16_t id = script("clear\n");
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(start_playback(id, chain_kind_script));
    // With false only the top playback goes, 3 down to 2, and playing stays on for the others.
    EXPECT_TRUE(end_playback(false));
    EXPECT_EQ(depth(), 2);
    EXPECT_EQ(playing, 1);

    // The bottom playback stands for the networked session's incoming stream.
    playback_node* bottom = playback_stack->next;
    // From here on end_playback(true) must spare this node, which it recognises by its session.
    network_script_state.incoming = bottom->session;
    playback_stopped = 1;
    EXPECT_FALSE(end_playback(false));
    EXPECT_EQ(depth(), 1);
    // Only the networked playback is left, so nothing is removed and the answer is true although a
    // stop is pending.
    EXPECT_TRUE(end_playback(true));
    EXPECT_EQ(depth(), 1);
    // The stop stays pending while a playback is left, and the last removal reports it.
    EXPECT_EQ(playback_stopped, 1);
    network_script_state.incoming = nullptr;
    EXPECT_FALSE(end_playback(true));
    EXPECT_EQ(depth(), 0);
    EXPECT_EQ(playback_stopped, 0);
    EXPECT_EQ(playing, 0);
    EXPECT_EQ(forward_to_network, 0);
}

// play_script_now runs all three commands before it returns and leaves the stack as it found it;
// the script already running does not advance. An id with no script answers false and changes
// nothing.
TEST_F(ScriptPlayer, PlayingNowLeavesTheRunningPlaybackAlone) {
    int16_t running = script("label \"running\"\n");
    int16_t now = script("label \"a\"\ncount 2\nlabel \"b\"\n");
    ASSERT_TRUE(start_playback(running, chain_kind_script));
    playback_node* top = playback_stack;
    EXPECT_TRUE(play_script_now(now, chain_kind_script));
    EXPECT_EQ(playback_stack, top);
    EXPECT_EQ(playing, 1);
    EXPECT_EQ(executed_commands(), (Lines{"label \"a\"\n", "count 2\n", "label \"b\"\n"}));
    EXPECT_FALSE(play_script_now(999, chain_kind_script));
    EXPECT_FALSE(start_playback(999, chain_kind_script));
    EXPECT_EQ(playback_stack, top);
}

TEST_F(ScriptPlayer, RecordingDuringPlaybackReachesOnlyTheNetworkWhenInSession) {
    int16_t id = script("clear\n");
    script_session* recorder = create_session(session_kind_resource_chain, chain_kind_script);
    ASSERT_NE(recorder, nullptr);
    recorder->flags |= session_active_recorder;
    ASSERT_TRUE(start_playback(id, chain_kind_script));
    script_session outgoing{};
    outgoing.kind = session_kind_network;
    // The last two fields are the outgoing and the incoming session. Both are held as pointers, so
    // the state is emptied below before the local outgoing session goes out of scope.
    network_script_state = network_session_state{1, 0, &outgoing, playback_stack->session};
    // The top playback reads the incoming stream: nothing is echoed anywhere.
    record_command(7);
    // room shrinks as tokens are written, so room equal to capacity means that the recorder
    // received nothing.
    EXPECT_EQ(recorder->room, recorder->capacity);
    // Any session other than the top playback's would do here: what matters is that the top no
    // longer reads the incoming stream.
    network_script_state.incoming = &outgoing;
    // Another playback: the token goes to the outgoing stream only.
    record_command(7);
    EXPECT_EQ(recorder->room, recorder->capacity);
    network_script_state = network_session_state{};
    record_command(7);
    // Outside a networked session the recorder does get commands during playback. This one has no
    // payload, so it uses just the 8 bytes of a token header.
    EXPECT_EQ(recorder->room, recorder->capacity - 8);
    EXPECT_EQ(dispose_session(recorder), noErr);
}

} // namespace

namespace {

TEST_F(ScriptPlayer, HotKeysPlayTheScriptNamedAfterThem) {
    // The hot key is the letter after the backslash in the name, whatever its case: 'b' plays
    // "Fill\B". The text before the backslash may be empty, as in "\c".
    store_raw_script(40, {0, 202, 0, 0, 0, 0, 0, 8}, "Fill\\B");
    store_raw_script(41, {0, 201, 0, 0, 0, 0, 0, 10, 0, 0}, "Clear it\\a");
    store_raw_script(42, {0, 202, 0, 0, 0, 0, 0, 8}, "\\c");
    struct row {
        char key;
        int16_t played; // -1: a beep and nothing plays
    };
    const row rows[] = {{'a', 41}, {'b', 40}, {'c', 42}, {'z', -1}};
    for (const row& r : rows) {
        // play_hot_key_script takes no argument and gets its key from the event queue, so the key
        // must be posted first.
        ASSERT_EQ(post_event(key_down_event, uintptr_t(r.key)), noErr);
        uint32_t beeps = beep_count();
        play_hot_key_script();
        if (r.played < 0) {
            EXPECT_EQ(beep_count(), beeps + 1) << r.key;
            EXPECT_EQ(playback_stack, nullptr) << r.key;
            continue;
        }
        ASSERT_NE(playback_stack, nullptr) << r.key;
        // first_id tells which of the three stored scripts was started.
        EXPECT_EQ(playback_stack->session->first_id, r.played) << r.key;
        end_playback(true);
    }
}

} // namespace
