// Stroke recording and playback commands: the positioned replay compiled to its bytes and printed back,
// coordinates taken without clamping, the bare "stroke_playback" line left to the positioned form, the
// three mode commands' tokens and flags, a replay recorded again into a running recording, and damaged
// tokens refused.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver_test_support.h"

#include "Controls/alerts.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "Strokes/stroke_playback_commands.h"
#include "Strokes/stroke_target.h"

using namespace stroketest;

namespace {

// The mode flags live in the global stroke driver, so they are cleared before and after each test;
// otherwise one test's playback or recording mode would carry into the next.
class PlaybackCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        set_alerts_silenced(true);
        ASSERT_TRUE(register_script_commands());
        stroke_driver.playback_running = 0;
        stroke_driver.record_next_stroke = 0;
    }
    void TearDown() override {
        stroke_driver.playback_running = 0;
        stroke_driver.record_next_stroke = 0;
        set_alerts_silenced(false);
    }
    // Plays each token of a stored script through its handler; false at the first refusal.
    bool play(int16_t id) {
        // Only the header is read here; the handler gets the session to read the rest of its
        // token. An opcode without an entry or handler counts as a refusal, while running out of
        // tokens ends the loop with success.
        script_session* s = open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
        if (!s) return false;
        bool ok = true;
        script_token t{};
        while (ok && session_get_bytes(s, &t, kScriptTokenHeaderSize, script_data_token) == session_read_ok) {
            const script_opcode_entry* e = script_opcode_entry_of(t.opcode);
            ok = e && e->handler && e->handler(script_mode_execute, s, &t, nullptr, 0);
        }
        // Reached after a refusal too, so the session is released and disposed of on either
        // outcome.
        release_session_data(s);
        EXPECT_EQ(dispose_session(s), noErr);
        return ok;
    }
    script_file lib;
};

TEST_F(PlaybackCommands, APositionedReplayCompilesToItsBytesAndPrintsBack) {
    // Each token is big-endian: opcode 0x47 in two bytes, two zero bytes, the length 18 in four, x
    // and y in 16.16 fixed point, then a two-byte centered flag. So 2.25 is stored as 00 02 40 00.
    struct row {
        const char* text;
        Bytes bytes;
        const char* printed;
    } rows[] = {
        {"stroke_playback x 10 y 20 centered\n",
         {0, 0x47, 0, 0, 0, 0, 0, 0x12, 0, 0x0A, 0, 0, 0, 0x14, 0, 0, 0, 1},
         "stroke_playback x   10.00000 y   20.00000 centered\n"},
        {"stroke_playback x 2.25 y 3\n",
         {0, 0x47, 0, 0, 0, 0, 0, 0x12, 0, 2, 0x40, 0, 0, 3, 0, 0, 0, 0},
         "stroke_playback x    2.25000 y    3.00000\n"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        bool ok = false;
        const Bytes bytes = lib.compile(r.text, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(bytes, r.bytes);
        // Printing from the stored bytes, not from the text, shows that the token alone carries
        // the whole command.
        EXPECT_EQ(lib.print(lib.store(bytes)), r.printed);
    }
    // Coordinates are not clamped: a negative x stays negative.
    bool taken = false;
    const Bytes negative = lib.compile("stroke_playback x -5.5 y 3000\n", &taken);
    ASSERT_TRUE(taken);
    ASSERT_EQ(negative.size(), 18u);
    // The bytes are joined as unsigned and converted last, so the top bit becomes the sign: -5.5
    // is 0xFFFA8000. The check allows two fixed-point units of rounding.
    const int32_t x = int32_t(uint32_t(negative[8]) << 24 | uint32_t(negative[9]) << 16 |
                              uint32_t(negative[10]) << 8 | negative[11]);
    const int32_t y = int32_t(uint32_t(negative[12]) << 24 | uint32_t(negative[13]) << 16 |
                              uint32_t(negative[14]) << 8 | negative[15]);
    EXPECT_NEAR(x / 65536.0, -5.5, 2.0 / 65536);
    EXPECT_EQ(y, 3000 << 16);
    // The name finds the positioned form first, which wants its coordinates.
    bool ok = true;
    // The flag starts out true, so the false below must come from the compile.
    lib.compile("stroke_playback\n", &ok);
    EXPECT_FALSE(ok);
}

TEST_F(PlaybackCommands, ModeCommandsSetTheirFlags) {
    // The rows depend on their order, as the flags carry over from one to the next. The third
    // shows that switching playback on leaves the record flag set, and the fourth that stopping
    // playback does too.
    struct row {
        uint8_t opcode;
        const char* printed;
        uint8_t playing_after, record_after;
    } rows[] = {
        {69, "stroke_playback\n", 1, 0},
        {68, "stroke_record\n", 0, 1}, // recording switches playback off
        {69, "stroke_playback\n", 1, 1},
        {70, "stroke_stop_playback\n", 0, 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.printed);
        // These commands have no operands, so the token is just the 8-byte header with its own
        // length in the last four bytes.
        const Bytes token{0, r.opcode, 0, 0, 0, 0, 0, 8};
        const int16_t id = lib.store(token);
        EXPECT_EQ(lib.print(id), r.printed);
        EXPECT_TRUE(play(id));
        EXPECT_EQ(stroke_driver.playback_running, r.playing_after);
        EXPECT_EQ(stroke_driver.record_next_stroke, r.record_after);
    }
    // "stroke_playback" is left out because its text compiles as the positioned form.
    for (const char* text : {"stroke_record\n", "stroke_stop_playback\n"}) {
        bool ok = false;
        EXPECT_EQ(lib.compile(text, &ok).size(), 8u) << text;
        EXPECT_TRUE(ok);
        // Dropping the newline first keeps the extra word on the command's own line, as in
        // "stroke_record extra".
        lib.compile(std::string(text, std::strlen(text) - 1) + " extra\n", &ok);
        EXPECT_FALSE(ok) << text;
    }
}

TEST_F(PlaybackCommands, AReplayIsRecordedAgainIntoARunningRecording) {
    document doc(make_document(60, 60));
    const Bytes token{0, 0x47, 0, 0, 0, 0, 0, 0x12, 0, 0x0A, 0, 0, 0, 0x14, 0, 0, 0, 1};
    const int16_t id = lib.store(token);
    // The handler runs while a recording is open and must write its token back unchanged, position
    // and centered flag included.
    const Bytes recorded = lib.record([&] { play(id); });
    EXPECT_EQ(recorded, token);
}

TEST_F(PlaybackCommands, DamagedTokensAreRefused) {
    // The positioned form accepts a length of 18 only. The low 16 bits of 0x10012 are also 18, so
    // a check on a shortened length would let it through.
    for (int32_t length : {8, 16, 20, 0x10012}) {
        SCOPED_TRACE(length);
        script_token t{opcode_stroke_playback_at, 0, length};
        // The session is null, so the length has to be refused before anything is read from it.
        EXPECT_FALSE(positioned_playback_command(script_mode_execute, nullptr, &t, nullptr, 0));
    }
    // The bare command is 8 bytes long; 18 is the length of the positioned form and is refused
    // here.
    for (int32_t length : {0, 10, 18}) {
        script_token t{opcode_stroke_playback, 0, length};
        EXPECT_FALSE(stroke_playback_command(script_mode_execute, nullptr, &t, nullptr, 0));
    }
    // A refused token must not have switched playback on along the way.
    EXPECT_EQ(stroke_driver.playback_running, 0);
}

} // namespace
