// The impasto script commands: the default lighting printed as three lines and compiled back, the
// toggle and clear lines, playing each, and damaged tokens refused with the lighting left as it was.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "driver_test_support.h"

#include "Controls/alerts.h"
#include "Pictures/picture.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "Strokes/impasto_depth.h"
#include "Strokes/impasto_script_commands.h"
#include "Strokes/impasto_toggle_record.h"
#include "Strokes/lighting_block.h"

using namespace stroketest;

namespace {

// Token fields are stored high byte first. Going through uint16_t lets negative counts be written
// too: -1 becomes FF FF and 300 becomes 01 2C.
void put16(Bytes& b, int v) {
    b.push_back(uint8_t(uint16_t(v) >> 8));
    b.push_back(uint8_t(v));
}
void put32(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(uint8_t(v >> s));
}
// The float's bits are copied unchanged, so a value read back from a token can be compared
// exactly. 1.0f is written as 3F 80 00 00.
void put_f(Bytes& b, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    put32(b, bits);
}

// An impasto_lighting token of the record's values, claiming nlights lights and carrying `carried`.
Bytes lighting_token(const SurfaceLighting& l, int nlights, int carried) {
    Bytes b;
    // The header takes 8 bytes: the opcode, a zero word and a 32-bit length that counts the header
    // itself.
    put16(b, opcode_impasto_lighting);
    put16(b, 0);
    // The fixed part is 22 bytes: 8 of header, four words, one real and the count word. Each light
    // adds 30: one word and seven reals. The length follows `carried`, not `nlights`, so a token
    // can claim more lights than it holds while its length still matches its bytes.
    put32(b, uint32_t(22 + 30 * carried));
    put16(b, l.amount);
    put16(b, l.picture_amount);
    put16(b, l.shine);
    put16(b, l.refl);
    put_f(b, l.exposure);
    // The count lands in bytes 20 and 21, the offsets that later tests read back.
    put16(b, nlights);
    for (int i = 0; i < carried; ++i) {
        // Lights are read from the record by index, so `carried` must not exceed the size of its
        // array.
        const surface_light& s = l.lights[i];
        put_f(b, s.brightness);
        put16(b, s.conc);
        for (float f : {s.dir_x, s.dir_y, s.dir_z, s.red, s.green, s.blue})
            put_f(b, f);
    }
    return b;
}

// This serves both as the expected print and as compiler input, so the padding of the reals
// matters: 1.414 is printed with two spaces before it.
const char* const kDefaultLines =
    "impasto_lighting amount 100 picture 1638 shine 4096 refl 0 exposure  1.414 nlights 1\n"
    "light brightness  1.200 conc 4 dir_x -0.577 dir_y  0.577 dir_z  0.577 red  1.000 green  1.000 blue  "
    "1.000\n"
    "end_impasto_lighting\n";

class ImpastoCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        set_alerts_silenced(true);
        ASSERT_TRUE(register_script_commands());
        // Each handler is also called directly in register mode, where it has to manage with a
        // null session and a null token.
        for (script_command_handler h :
             {clear_impasto_command, impasto_toggle_command, impasto_lighting_command})
            h(script_mode_register, nullptr, nullptr, nullptr, 0);
    }
    void TearDown() override { set_alerts_silenced(false); }

    // Plays the first token of a stored script with the handler; its result.
    bool play(int16_t id, script_command_handler handler) {
        // A script that can't be opened returns false just as a refused token does, so a false
        // result alone doesn't tell the two apart.
        script_session* s = open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
        if (s == nullptr) return false;
        script_token t{};
        // Only the header is read here, into a zeroed token. The handler runs only if that read
        // succeeds, and it is given the session along with the header.
        bool ok = session_get_bytes(s, &t, kScriptTokenHeaderSize, script_data_token) == session_read_ok &&
                  handler(script_mode_execute, s, &t, nullptr, 0);
        // The result is already held in `ok`, so the session is released and disposed of whether
        // the handler accepted the token or not.
        release_session_data(s);
        EXPECT_EQ(dispose_session(s), noErr);
        return ok;
    }
    script_file lib;
};

TEST_F(ImpastoCommands, DefaultLightingPrintsAsThreeLinesAndCompilesBack) {
    SurfaceLighting l(SurfaceLighting::canvas_form{});
    const Bytes token = lighting_token(l, 1, 1);
    const int16_t id = lib.store(token);
    EXPECT_EQ(lib.print(id), kDefaultLines);

    bool ok = false;
    const Bytes compiled = lib.compile(kDefaultLines, &ok);
    ASSERT_TRUE(ok);
    // The sizes must agree before the ranges below are formed, since they assume at least 16 bytes
    // on both sides.
    ASSERT_EQ(compiled.size(), token.size());
    // The same token but for the printed reals' rounding: the same text again.
    EXPECT_EQ(Bytes(compiled.begin(), compiled.begin() + 16), Bytes(token.begin(), token.begin() + 16));
    // Bytes from offset 16 on begin with the exposure and may differ by rounding, so the rest is
    // compared through its printed text.
    EXPECT_EQ(lib.print(lib.store(compiled)), kDefaultLines);
}

TEST_F(ImpastoCommands, LinesCompileToTheirTokens) {
    // Refused rows have no bytes. In the toggle rows, length 10 is the 8-byte header plus one
    // word, and a visible value of 5 is stored as 1.
    struct line_case {
        const char* text;
        bool ok;
        Bytes bytes;
    } cases[] = {
        {"impasto_toggle visible 1\n", true, {0x01, 0x2A, 0, 0, 0, 0, 0, 10, 0, 1}},
        {"impasto_toggle visible 5\n", true, {0x01, 0x2A, 0, 0, 0, 0, 0, 10, 0, 1}},
        {"impasto_toggle visible 0\n", true, {0x01, 0x2A, 0, 0, 0, 0, 0, 10, 0, 0}},
        {"impasto_toggle visible 1 more\n", false, {}},
        {"impasto_toggle\n", false, {}},
        {"clear_impasto\n", true, {0x01, 0x2B, 0, 0, 0, 0, 0, 8}},
        {"clear_impasto now\n", false, {}},
        // No light line after the header, a line that is not a light, no end line.
        {"impasto_lighting amount 100 picture 1 shine 1 refl 0 exposure 1 nlights 1\nend_impasto_lighting\n",
         false,
         {}},
        {"impasto_lighting amount 100 picture 1 shine 1 refl 0 exposure 1 nlights 1\n"
         "lamp brightness 1 conc 1 dir_x 0 dir_y 0 dir_z 1 red 1 green 1 blue 1\nend_impasto_lighting\n",
         false,
         {}},
        {"impasto_lighting amount 100 picture 1 shine 1 refl 0 exposure 1 nlights 1\n"
         "light brightness 1 conc 1 dir_x 0 dir_y 0 dir_z 1 red 1 green 1 blue 1\n",
         false,
         {}},
    };
    for (const line_case& c : cases) {
        // The flag starts as the opposite of what is expected, so a compile that never sets it
        // fails the check.
        bool ok = !c.ok;
        const Bytes bytes = lib.compile(c.text, &ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(bytes, c.bytes) << c.text;
        }
    }
    // nlights 0 compiles as 1, and one light line is then expected.
    bool ok = false;
    // Nearly every value here is out of range, and the printed text shows the limits: amount 300
    // becomes 200, picture 5000 becomes 4096, conc 300 becomes 255, dir_x -2 becomes -1 and blue 2
    // becomes 1.
    const Bytes one =
        lib.compile("impasto_lighting amount 300 picture 5000 shine 7 refl 9 exposure 3 nlights 0\n"
                    "light brightness 9 conc 300 dir_x -2 dir_y 0.5 dir_z 1 red 1 green 0 blue 2\n"
                    "end_impasto_lighting\n",
                    &ok);
    ASSERT_TRUE(ok);
    // One light gives 22 + 30 = 52 bytes. This is asserted because byte 21, the low byte of the
    // count, is read next.
    ASSERT_EQ(one.size(), 52u);
    EXPECT_EQ(one[21], 1) << "nlights";
    EXPECT_EQ(
        lib.print(lib.store(one)),
        "impasto_lighting amount 200 picture 4096 shine 7 refl 9 exposure  2.000 nlights 1\n"
        "light brightness  2.000 conc 255 dir_x -1.000 dir_y  0.500 dir_z  1.000 red  1.000 green  0.000 "
        "blue  1.000\n"
        "end_impasto_lighting\n");
}

TEST_F(ImpastoCommands, PlayingLightingMakesTheRecordAndLeavesTheDisplay) {
    document doc(make_document(12, 12));
    // The document must start without lighting, so that the record found after playing was made by
    // the command.
    ASSERT_EQ(doc.c->lighting, nullptr);
    SurfaceLighting wanted(SurfaceLighting::canvas_form{});
    wanted.amount = 50;
    wanted.refl = 20;
    wanted.exposure = 0.5f;
    wanted.lights[0] = surface_light{0, 3, 0.75f, 0.0f, 2.0f, 0.0f, 0.5f, 0.25f, 1.0f}; // not unit length
    wanted.lights[1] = surface_light{0, 0, 1.0f, 1, 0, 0, 1, 1, 1};
    const int16_t id = lib.store(lighting_token(wanted, 2, 2));
    ASSERT_TRUE(play(id, impasto_lighting_command));
    ASSERT_NE(doc.c->lighting, nullptr);
    EXPECT_EQ(doc.c->impasto_shown, 0);
    EXPECT_TRUE(database_is_valid(doc.c->extra_plane)) << "the lighting comes with a depth plane";
    const SurfaceLighting& l = *doc.c->lighting;
    EXPECT_EQ(l.light_count, 2);
    EXPECT_EQ(l.amount, 50);
    EXPECT_EQ(l.refl, 20);
    // Exact comparison works because 0.5 and 2.0 have exact float forms and the token carries the
    // raw bits.
    EXPECT_EQ(l.exposure, 0.5f);
    EXPECT_EQ(l.lights[0].dir_y, 2.0f) << "directions are kept as played";
    EXPECT_EQ(l.lights[0].conc, 3);
    EXPECT_FLOAT_EQ(l.ambient_red, 0.01f) << "the ambient light is not part of the command";
    EXPECT_TRUE(lighting_ready(&l));

    // The toggle switches the display and records nothing.
    const int16_t on = lib.store({0x01, 0x2A, 0, 0, 0, 0, 0, 10, 0, 1});
    // The toggle is played inside the recording, so anything it recorded would show up in the
    // returned bytes.
    const Bytes recorded = lib.record([&] { EXPECT_TRUE(play(on, impasto_toggle_command)); });
    EXPECT_EQ(doc.c->impasto_shown, 1);
    EXPECT_TRUE(recorded.empty());
    EXPECT_TRUE(play(lib.store({0x01, 0x2B, 0, 0, 0, 0, 0, 8}), clear_impasto_command));
    // The display was switched on just before, so a clear that hid it would be seen here.
    EXPECT_EQ(doc.c->impasto_shown, 1) << "clear_impasto plays without effect";
    EXPECT_EQ(doc.c->lighting->light_count, 2);
}

TEST_F(ImpastoCommands, DamagedLightingTokensChangeNothing) {
    document doc(make_document(8, 8));
    // This gives the document the default lighting: amount 100 and one light of brightness 1.2.
    // The damaged tokens carry 7 and 0.25 instead, so even a partly applied token would show.
    ASSERT_TRUE(ensure_lighting(doc.c));
    SurfaceLighting other(SurfaceLighting::canvas_form{});
    other.amount = 7;
    other.lights[0].brightness = 0.25f;
    struct damaged {
        const char* what;
        // Twenty lights is the most a token may hold, so 21 is one too many even with 20 carried.
        // The last two rows have a valid count but too few bytes behind it.
        int nlights, carried;
    } cases[] = {{"count 21", 21, 20},
                 {"count -1", -1, 0},
                 {"count 32767", 32767, 1},
                 {"fewer lights than counted", 3, 2},
                 {"none of the counted", 1, 0}};
    for (const damaged& d : cases) {
        Bytes token = lighting_token(other, d.nlights, d.carried);
        const int16_t id = lib.store(token);
        EXPECT_FALSE(play(id, impasto_lighting_command)) << d.what;
        EXPECT_EQ(doc.c->lighting->amount, 100) << d.what;
        EXPECT_EQ(doc.c->lighting->light_count, 1) << d.what;
        EXPECT_FLOAT_EQ(doc.c->lighting->lights[0].brightness, 1.2f) << d.what;
        // Printing must clear the flag itself, as it starts out true.
        bool complete = true;
        lib.print(id, &complete);
        EXPECT_FALSE(complete) << d.what;
    }
}

// Seeded mutations of lighting and toggle tokens: each is played and printed under the sanitizers; a
// refused token leaves the document's lighting and display as they were.
TEST_F(ImpastoCommands, MutatedTokensFailCleanly) {
    document doc(make_document(8, 8));
    ASSERT_TRUE(ensure_lighting(doc.c));
    SurfaceLighting three(SurfaceLighting::canvas_form{});
    three.lights[1] = three.lights[2] = three.lights[0];
    const Bytes lighting = lighting_token(three, 3, 3);
    const Bytes toggle = {0x01, 0x2A, 0, 0, 0, 0, 0, 10, 0, 1};
    // The fixed seed gives the same mutations on every run, so a round number in a failure message
    // identifies its token.
    uint32_t seed = 0xC0FFEEu;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so they are dropped.
        return seed >> 8;
    };
    for (int round = 0; round < 60; ++round) {
        // Rounds 0, 3, 6 and so on use the toggle token, 20 of the 60; the others use lighting.
        const bool is_lighting = round % 3 != 0;
        Bytes token = is_lighting ? lighting : toggle;
        // One to four bytes are overwritten, always past the first 8, so the opcode and length
        // stay intact. A byte may get the value it already had, so some tokens remain valid.
        const int flips = 1 + int(next() % 4);
        for (int k = 0; k < flips; ++k)
            token[8 + next() % (token.size() - 8)] = uint8_t(next());
        // The new length runs from 8 to one less than the full size, while the header still states
        // the old length. A toggle token of 10 bytes is left with 8 or 9.
        if (next() % 4 == 0) token.resize(8 + next() % (token.size() - 8)); // cut short
        // This is the count as the token now states it, or -1 if the cut removed it. A lighting
        // token that plays with -1 then fails the range check below.
        const int16_t count = static_cast<int16_t>(token.size() > 21 ? token[20] << 8 | token[21] : -1);
        const int16_t id = lib.store(token);
        bool complete = false;
        lib.print(id, &complete);
        // Accepted tokens change the document for later rounds, so the state to compare with is
        // taken anew each round.
        const int16_t lights_before = doc.c->lighting->light_count;
        const uint8_t shown_before = doc.c->impasto_shown;
        const bool played = play(id, is_lighting ? impasto_lighting_command : impasto_toggle_command);
        if (!played) {
            EXPECT_EQ(doc.c->lighting->light_count, lights_before) << round;
            EXPECT_EQ(doc.c->impasto_shown, shown_before) << round;
        } else if (is_lighting) {
            EXPECT_TRUE(count >= 0 && count <= 20) << round;
            EXPECT_EQ(doc.c->lighting->light_count, count) << round;
        }
    }
}

} // namespace
