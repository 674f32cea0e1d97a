// How a stored script's header form is told from its first bytes: a script in the current form may begin
// with a command of any opcode, also one of 256 or more whose first byte is 1, and still reads, prints and
// plays; old scripts with compact headers read as before; a damaged first header is refused.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "script_test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;

// Writes the current 8-byte header, high byte first: opcode, extra, then a 32-bit length that
// counts the header itself. Opcode 288 with no payload gives 1, 32, 0, 0, 0, 0, 0, 8, so its first
// byte alone looks like opcode 1 of a compact header.
Bytes full_header(uint16_t opcode, uint16_t extra, int32_t length) {
    return {uint8_t(opcode >> 8),
            uint8_t(opcode),
            uint8_t(extra >> 8),
            uint8_t(extra),
            uint8_t(uint32_t(length) >> 24),
            uint8_t(length >> 16),
            uint8_t(length >> 8),
            uint8_t(length)};
}

Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The label token "x": a string command.
const Bytes kLabelX = joined({full_header(kLabelOpcode, 0, 10), {1, 'x'}});

// A test command registered at an opcode of 256 or more that no command of the program uses.
int16_t g_high_opcode = -1;

// Refuses to compile, so a script holding this command has to be stored as raw bytes. Execution
// records the opcode found in the token, which shows that the whole 16-bit value arrived and not
// just one of its bytes.
bool high_handler(int16_t mode, script_session*, script_token* token, void* context, int32_t) {
    switch (mode) {
    case script_mode_compile:
        return false;
    case script_mode_print:
        print_script_line("high\n");
        return true;
    case script_mode_execute:
        executed_commands().push_back("high " + std::to_string(token->opcode) + "\n");
        return true;
    default:
        (void)context;
        return true;
    }
}

// Gives each test raw or compiled scripts to open, print and play, and one opcode of 256 or more
// whose handler the tests own.
class FirstOpcode : public ScriptLibraryTest {
  protected:
    void SetUp() override {
        ScriptLibraryTest::SetUp();
        // The global outlives a test, and the search below runs only while it is negative.
        g_high_opcode = -1;
        // The first opcode above 255 that is not reserved, freed of the program's command.
        for (int32_t op = 256; op < kScriptOpcodeCount && g_high_opcode < 0; ++op) {
            const script_opcode_entry* e = script_opcode_entry_of(op);
            if (e && !(e->flags & opcode_reserved)) g_high_opcode = int16_t(op);
        }
        // Stops the setup if no opcode qualified, before -1 could be withdrawn and registered.
        ASSERT_GE(g_high_opcode, 256);
        withdraw_program_commands({g_high_opcode}, {}, {});
        register_script_opcode(g_high_opcode, high_handler, 0);
    }
    // The bytes go in unchecked, and opening does not reject a damaged first header; that shows at
    // the first read. A session that opens is the caller's to close.
    script_session* open_raw(const Bytes& bytes) {
        const int16_t id = next_id_++;
        store_raw_script(id, bytes);
        return open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
    }
    int16_t store(const Bytes& bytes) {
        const int16_t id = next_id_++;
        store_raw_script(id, bytes);
        return id;
    }
    std::string printed(int16_t id) {
        script_session* s = open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
        EXPECT_NE(s, nullptr);
        if (!s) return "";
        FILE* f = tmpfile();
        EXPECT_NE(f, nullptr);
        print_session_as_text(s, f);
        release_session_data(s);
        EXPECT_EQ(dispose_session(s), noErr);
        std::string out;
        std::rewind(f);
        // The int keeps a byte of 255 distinct from EOF.
        for (int c = 0; (c = std::fgetc(f)) != EOF;)
            out += char(c);
        std::fclose(f);
        return out;
    }
    void play(int16_t id) {
        ASSERT_TRUE(start_playback(id, chain_kind_script));
        // The limit of 100 steps keeps a script that never finishes from hanging the test; the
        // playback stack is then still there and the check below fails.
        for (int steps = 0; playing && steps < 100; ++steps)
            if (!play_script_step(playback_stack, false)) end_playback(true);
        EXPECT_EQ(playback_stack, nullptr);
    }
    static void close(script_session* s) {
        release_session_data(s);
        EXPECT_EQ(dispose_session(s), noErr);
    }
    int16_t next_id_ = 60;
};

// Each row puts a label behind the first token. Reading header, skip, header, skip, end proves
// that the first length was taken correctly, since a wrong one would miss the label.
TEST_F(FirstOpcode, CurrentScriptsReadWhateverTheirFirstOpcode) {
    struct row {
        uint16_t opcode, extra;
        Bytes payload;
    };
    // With opcode 288 and extra 4 the first four bytes are 1, 32, 0, 4, which also form a
    // well-formed compact header of length 4; the script must still count as current. The row of
    // 70000 bytes needs more than 16 bits of length.
    const row rows[] = {
        {1, 0, {}},
        {255, 0, {}},
        {256, 0, {}},
        {288, 1, {0, 1, 0, 2, 0, 3, 0, 4}},
        {288, 4, {}},
        {339, 0x8000, {}},
        {256, 0, Bytes(70000 - 8, 0)},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.opcode);
        const int32_t length = int32_t(8 + r.payload.size());
        script_session* s = open_raw(joined({full_header(r.opcode, r.extra, length), r.payload, kLabelX}));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->flags & session_old_headers, 0);
        script_token token{};
        ASSERT_EQ(session_get_bytes(s, &token, 8, script_data_token), session_read_ok);
        EXPECT_EQ(token.opcode, r.opcode);
        EXPECT_EQ(token.extra, r.extra);
        EXPECT_EQ(token.length, length);
        EXPECT_TRUE(skip_token_payload(s, &token));
        ASSERT_EQ(session_get_bytes(s, &token, 8, script_data_token), session_read_ok);
        EXPECT_EQ(token.opcode, kLabelOpcode);
        EXPECT_TRUE(skip_token_payload(s, &token));
        EXPECT_EQ(session_get_bytes(s, &token, 8, script_data_token), session_read_end);
        close(s);
    }
}

// A compact header has one byte each for opcode and extra and a 16-bit length that counts its own
// 4 bytes. The session hands it out widened to 8 bytes, so the reported length is 4 more: a stored
// 8 reads as 12. A length of 0xFFFF means that a 32-bit length follows, here 12, reported as 16.
TEST_F(FirstOpcode, OldScriptsKeepTheirCompactHeaders) {
    struct row {
        const char* what;
        Bytes stream;
        std::vector<script_token> tokens;
    };
    // The rows starting with 1 are the ambiguous ones. Taken as a current header, 1, 0, 0, 4, 2,
    // 0, 0, 8 would be opcode 256 with a length of 33554440, far beyond the 16 bytes stored.
    const row rows[] = {
        {"opcode 7", {7, 1, 0, 8, 0, 0, 0, 0}, {{7, 1, 12}}},
        {"a 32-bit length", joined({{7, 1, 0xFF, 0xFF, 0, 0, 0, 12}, Bytes(8, 0)}), {{7, 1, 16}}},
        {"opcode 255", {255, 0, 0, 4, 2, 0, 0, 4}, {{255, 0, 8}, {2, 0, 8}}},
        {"stroke_start first",
         {1, 0, 0, 4, 2, 0, 0, 8, 1, 2, 3, 4, 3, 0, 0, 4},
         {{1, 0, 8}, {2, 0, 12}, {3, 0, 8}}},
        {"stroke_start alone", {1, 0, 0, 4}, {{1, 0, 8}}},
        {"opcode 1 with an extra", {1, 9, 0, 4, 7, 0, 0, 4}, {{1, 9, 8}, {7, 0, 8}}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        script_session* s = open_raw(r.stream);
        ASSERT_NE(s, nullptr);
        EXPECT_NE(s->flags & session_old_headers, 0);
        for (const script_token& want : r.tokens) {
            script_token token{};
            ASSERT_EQ(session_get_bytes(s, &token, 8, script_data_token), session_read_ok);
            EXPECT_EQ(token.opcode, want.opcode);
            EXPECT_EQ(token.extra, want.extra);
            EXPECT_EQ(token.length, want.length);
            EXPECT_TRUE(skip_token_payload(s, &token));
        }
        script_token token{};
        EXPECT_EQ(session_get_bytes(s, &token, 8, script_data_token), session_read_end);
        close(s);
    }
}

// The session still opens; the first header read fails with session_read_bad_header and shows
// exactly one message.
TEST_F(FirstOpcode, DamagedFirstHeadersAreRefusedWithAMessage) {
    struct row {
        const char* what;
        Bytes stream;
        const char* message;
    };
    // For opcode 755 the extra field is 0, so the compact reading gives a length of 0 + 4 = 4,
    // less than the 8 bytes of a header.
    const row rows[] = {
        // Opcodes of 340 or more begin with 1 or more; read as compact headers, their length is that of
        // the extra field plus 4.
        {"opcode 755", joined({full_header(755, 0, 8), kLabelX}), "session_get_bytes: bad token length"},
        {"opcode 340", joined({full_header(340, 0, 8), kLabelX}), "session_get_bytes: bad token length"},
        {"opcode 288 with an odd length", full_header(288, 0, 9), "session_get_bytes: bad token length"},
        {"opcode 288 cut short", {1, 32, 0, 0}, "session_get_bytes: bad token length"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        script_session* s = open_raw(r.stream);
        ASSERT_NE(s, nullptr);
        const int before = message_boxes();
        script_token token{};
        EXPECT_EQ(session_get_bytes(s, &token, 8, script_data_token), session_read_bad_header);
        EXPECT_EQ(message_boxes(), before + 1);
        EXPECT_EQ(last_message(), r.message);
        close(s);
    }
}

TEST_F(FirstOpcode, AScriptBeginningWithALargeOpcodePrintsAndPlays) {
    // Compiled from text: the program's own command of opcode 288 first.
    const std::string text = "create_floater x 10 y 10 width 5 height 5\nlabel \"after\"\n";
    bool ok = false;
    const int16_t compiled = compile_text(text, &ok);
    ASSERT_TRUE(ok);
    const Bytes stored = read_all(compiled);
    ASSERT_GE(stored.size(), 2u);
    // 288 is 1 * 256 + 32, so the compiled script really starts with the ambiguous byte 1.
    EXPECT_EQ(stored[0], 1);
    EXPECT_EQ(stored[1], 32);
    EXPECT_EQ(printed(compiled), text);

    // Stored raw because the test handler does not compile. The label behind it shows that
    // printing and playing both go on past the large opcode.
    const int16_t high = store(joined({full_header(uint16_t(g_high_opcode), 0, 8), kLabelX}));
    EXPECT_EQ(printed(high), "high\nlabel \"x\"\n");
    play(high);
    EXPECT_EQ(executed_commands(), (Lines{"high " + std::to_string(g_high_opcode) + "\n", "label \"x\"\n"}));
}

} // namespace
