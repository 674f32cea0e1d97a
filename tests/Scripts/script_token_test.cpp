/*
 * Checks the script stream format byte by byte, in both directions. Writing tests pass a callback
 * to write_script, which runs it on a new session, disposes of that session and compares what was
 * stored with arrays spelled out by hand. Reading tests hand raw bytes to open_raw, pull tokens
 * and payloads from the session in stream order, and end with close. The typed round trip joins
 * both paths by feeding the output of write_script to open_raw. The two real number conversions
 * are tested directly, without a session.
 */
#include <array>
#include <cmath>
#include <limits>

#include "script_test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Fixture for the tests that need a stored script. GoogleTest builds a new one for each test, so
// next_raw_id_ starts at 50 every time.
class ScriptTokens : public ScriptLibraryTest {
  protected:
    // Writes through fn into a new script and returns the stored bytes.
    template <typename F> Bytes write_script(F fn) {
        script_session* s = create_session(session_kind_resource_chain, chain_kind_script);
        EXPECT_NE(s, nullptr);
        // EXPECT_NE does not stop the function, and ASSERT_NE cannot be used in one that returns a
        // value, so null needs its own exit. The caller then compares against an empty vector and
        // fails there.
        if (!s) return {};
        // The id is copied while the session still exists, because it is needed after
        // dispose_session to find the stored bytes.
        int16_t id = s->next_id;
        fn(s);
        EXPECT_EQ(dispose_session(s), noErr);
        return read_all(id);
    }
    // Opens raw bytes stored as a script for reading.
    script_session* open_raw(const Bytes& bytes, bool old_format = false) {
        int16_t id = next_raw_id_++;
        store_raw_script(id, bytes);
        script_session* s = open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
        EXPECT_NE(s, nullptr);
        if (s) {
            // The header format is already settled when the session opens, before any token is
            // read. Callers with a compact stream must pass true.
            EXPECT_EQ((s->flags & session_old_headers) != 0, old_format);
        }
        return s;
    }
    int16_t next_raw_id_ = 50;
    // Ends a session from open_raw. The session's data is released first, as dispose_session takes
    // the session itself.
    void close(script_session* s) {
        release_session_data(s);
        EXPECT_EQ(dispose_session(s), noErr);
    }
};

TEST(ExtendedReal, StoredFormsOfKnownValues) {
    struct row {
        double value;
        std::array<uint8_t, 12> stored;
    };
    // The sign and exponent word is stored twice, then eight mantissa bytes with an explicit
    // leading one. For example 0.75 is 1.5 times 2 to the -1, so the exponent is 16383 - 1 =
    // 0x3FFE and the mantissa starts with 0xC0. Negative zero is stored without its sign; the
    // comparison after reading still holds because 0.0 == -0.0.
    const row rows[] = {
        {1.0, {0x3F, 0xFF, 0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0}},
        {-2.0, {0xC0, 0x00, 0xC0, 0x00, 0x80, 0, 0, 0, 0, 0, 0, 0}},
        {0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {-0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {0.75, {0x3F, 0xFE, 0x3F, 0xFE, 0xC0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const row& r : rows) {
        std::array<uint8_t, 12> out{};
        double_to_extended(r.value, out.data());
        EXPECT_EQ(out, r.stored) << r.value;
        // Starts at a value no row holds, so a reader that leaves its output untouched fails, even
        // for the zero rows.
        double back = 1234.0;
        extended_to_double(r.stored.data(), &back);
        EXPECT_EQ(back, r.value) << r.value;
    }
}

TEST(ExtendedReal, ExponentWordZeroReadsZeroWhateverTheMantissa) {
    // The first word alone decides: the second copy holds 0x1234 and the mantissa is all ones, yet
    // the result is zero.
    const uint8_t stored[12] = {0, 0, 0x12, 0x34, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    double out = 5.0;
    extended_to_double(stored, &out);
    EXPECT_EQ(out, 0.0);
}

TEST(ExtendedReal, NormalDoublesRoundTripExactly) {
    // A double's 53 significant bits fit in the 64-bit mantissa, so exact equality is required.
    // The last value is the smallest normal double; smaller ones are not covered.
    const double values[] = {3.141592653589793, -1e-300, 1e300,
                             65536.0 + 1.0 / 3, -0.1,    2.2250738585072014e-308};
    for (double v : values) {
        uint8_t stored[12];
        double_to_extended(v, stored);
        double back = 0;
        extended_to_double(stored, &back);
        EXPECT_EQ(back, v);
    }
}

TEST_F(ScriptTokens, StringCommandsArePaddedToAnEvenLength) {
    struct row {
        const char* text;
        Bytes stored;
    };
    // The length counts the 8-byte header, the count byte, the characters and the pad. "ab" takes
    // 8 + 1 + 2 = 11 and is padded to 12, while "abc" reaches 12 without a pad.
    const row rows[] = {
        {"abc", {0, 77, 0, 0, 0, 0, 0, 12, 3, 'a', 'b', 'c'}},
        {"ab", {0, 77, 0, 0, 0, 0, 0, 12, 2, 'a', 'b', 0}},
        {"", {0, 77, 0, 0, 0, 0, 0, 10, 0, 0}},
    };
    for (const row& r : rows) {
        Bytes text = pstring_of(r.text);
        // For "ab" and "" this byte lies where a pad would be copied from, so 0x5A would show up
        // in place of the expected 0. The index is one past the last character, so the buffer must
        // be longer than the string.
        text[text[0] + 1] = 0x5A; // the writer must not depend on what follows the string
        Bytes stored =
            write_script([&](script_session* s) { session_put_pstring_command(s, 77, text.data()); });
        EXPECT_EQ(stored, r.stored) << r.text;
    }
}

TEST_F(ScriptTokens, WritersGiveTheStandardShapes) {
    Bytes stored = write_script([](script_session* s) {
        session_put_long_value(s, 12, 0x00018000);
        session_put_short_value(s, 3, -2);
        session_put_command(s, 57);
        session_put_command_with_extra(s, 9, 2);
    });
    // A header is opcode, extra and a 32-bit length, all big-endian. The value commands put the
    // slot in the extra word and the value in the payload, hence lengths of 8 + 4 and 8 + 2.
    const Bytes expected = {0, 5,  0, 12, 0, 0, 0, 12, 0,    1,    0x80, 0, // long value
                            0, 6,  0, 3,  0, 0, 0, 10, 0xFF, 0xFE,          // short value
                            0, 57, 0, 0,  0, 0, 0, 8,                       // plain command
                            0, 9,  0, 2,  0, 0, 0, 8};                      // command with extra
    EXPECT_EQ(stored, expected);
}

TEST_F(ScriptTokens, EveryTypedKindReadsBackAsWritten) {
    const Bytes raw = {0, 2, 3, 4, 5}; // a first byte of zero marks a current stream
    const int16_t shorts[3] = {1, -2, 0x1234};
    const uint32_t longs[2] = {0xDEADBEEF, 7};
    const int32_t fixeds[2] = {-65536, 0x18000};
    const float floats[2] = {1.5f, -0.125f};
    const double real = -1234.5678;
    // Both limits are at their edge: opcode 340 and length 0x01000000 are refused in the damaged
    // header test, so these are the highest opcode and even length that pass.
    const script_token header{339, 0xC001, 0x00FFFFFE};
    extended_block block{};
    block.word = 99; // written as 0
    for (int i = 0; i < kExtendedBlockDoubles; ++i)
        block.values[i] = i * 1.25 - 7;

    Bytes stored = write_script([&](script_session* s) {
        session_put_bytes(s, raw.data(), 5, script_data_raw);
        session_put_bytes(s, shorts, 6, script_data_short);
        session_put_bytes(s, longs, 8, script_data_long);
        session_put_bytes(s, fixeds, 8, script_data_fixed);
        session_put_bytes(s, floats, 8, script_data_float);
        // The count is the size in the stream, 12 bytes, not the 8 of a double in memory. The
        // block below passes 0, as its 400 bytes do not depend on the count.
        session_put_bytes(s, &real, 12, script_data_extended);
        session_put_bytes(s, &header, 8, script_data_token);
        session_put_bytes(s, &block, 0, script_data_extended_block);
    });
    ASSERT_EQ(stored.size(), 5u + 6 + 8 + 8 + 8 + 12 + 8 + 400);
    EXPECT_EQ(stored[5], 0x00);
    EXPECT_EQ(stored[6], 0x01); // big-endian in the stream

    // The stream holds no type marks between the items, so the reads below must repeat the kinds,
    // sizes and order of the writes.
    script_session* s = open_raw(stored);
    ASSERT_NE(s, nullptr);
    Bytes raw_back(5);
    int16_t shorts_back[3];
    uint32_t longs_back[2];
    int32_t fixeds_back[2];
    float floats_back[2];
    double real_back = 0;
    script_token header_back{};
    extended_block block_back{};
    EXPECT_EQ(session_get_bytes(s, raw_back.data(), 5, script_data_raw), 0);
    EXPECT_EQ(session_get_bytes(s, shorts_back, 6, script_data_short), 0);
    EXPECT_EQ(session_get_bytes(s, longs_back, 8, script_data_long), 0);
    EXPECT_EQ(session_get_bytes(s, fixeds_back, 8, script_data_fixed), 0);
    EXPECT_EQ(session_get_bytes(s, floats_back, 8, script_data_float), 0);
    EXPECT_EQ(session_get_bytes(s, &real_back, 12, script_data_extended), 0);
    EXPECT_EQ(session_get_bytes(s, &header_back, 8, script_data_token), 0);
    EXPECT_EQ(session_get_bytes(s, &block_back, 0, script_data_extended_block), 0);
    // The end is reached here only if the reads above took exactly the 455 bytes written.
    EXPECT_EQ(session_get_bytes(s, nullptr, 1, script_data_raw), session_read_end);
    close(s);

    EXPECT_EQ(raw_back, raw);
    EXPECT_EQ(0, std::memcmp(shorts_back, shorts, sizeof shorts));
    EXPECT_EQ(0, std::memcmp(longs_back, longs, sizeof longs));
    EXPECT_EQ(0, std::memcmp(fixeds_back, fixeds, sizeof fixeds));
    EXPECT_EQ(0, std::memcmp(floats_back, floats, sizeof floats));
    EXPECT_EQ(real_back, real);
    EXPECT_EQ(header_back.opcode, header.opcode);
    EXPECT_EQ(header_back.extra, header.extra);
    EXPECT_EQ(header_back.length, header.length);
    EXPECT_EQ(block_back.word, 0);
    for (int i = 0; i < kExtendedBlockDoubles; ++i)
        EXPECT_EQ(block_back.values[i], block.values[i]);
}

TEST_F(ScriptTokens, TheCallersArrayIsLeftAsItWas) {
    // Swapping bytes in place would turn 1 into 0x0100 and 0x0102 into 0x0201. The -1 looks the
    // same either way and could not reveal it.
    int16_t values[4] = {1, 2, 0x0102, -1};
    const int16_t copy[4] = {1, 2, 0x0102, -1};
    write_script([&](script_session* s) { session_put_bytes(s, values, sizeof values, script_data_short); });
    EXPECT_EQ(0, std::memcmp(values, copy, sizeof values));
}

TEST_F(ScriptTokens, DamagedHeadersAreRefusedWithAMessage) {
    struct row {
        Bytes header;
        const char* message;
    };
    const row rows[] = {
        {{0, 7, 0, 0, 0, 0, 0, 9}, "session_get_bytes: bad token length"},             // odd
        {{0, 7, 0, 0, 1, 0, 0, 0}, "session_get_bytes: bad token length"},             // 16 MiB
        {{0, 7, 0, 0, 0xFF, 0xFF, 0xFF, 0xFE}, "session_get_bytes: bad token length"}, // negative
        {{0, 7, 0, 0, 0, 0, 0, 4}, "session_get_bytes: bad token length"}, // shorter than the header
        {{0, 7, 0, 0, 0, 0, 0, 0}, "session_get_bytes: bad token length"},
        {{1, 0x54, 0, 0, 0, 0, 0, 8}, "session_get_bytes: bad token type"}, // opcode 340
        {{0xFF, 0xFF, 0, 0, 0, 0, 0, 8}, "session_get_bytes: bad token type"},
    };
    for (const row& r : rows) {
        // A good token first, so that the stream is read with full headers whatever the bad one holds.
        Bytes bytes = {0, 7, 0, 0, 0, 0, 0, 8};
        bytes.insert(bytes.end(), r.header.begin(), r.header.end());
        script_session* s = open_raw(bytes);
        ASSERT_NE(s, nullptr);
        script_token token{};
        ASSERT_EQ(session_get_bytes(s, &token, 8, script_data_token), 0);
        // Counted after the good token, so the difference of one belongs to the bad header alone.
        int before = message_boxes();
        EXPECT_EQ(session_get_bytes(s, &token, 8, script_data_token), session_read_bad_header);
        EXPECT_EQ(message_boxes(), before + 1);
        EXPECT_EQ(last_message(), r.message);
        close(s);
    }
}

TEST_F(ScriptTokens, CompactHeadersOfOldStreams) {
    struct row {
        Bytes stream;
        uint16_t opcode, extra;
        int32_t length;
    };
    // A compact header is one byte of opcode, one of extra and a 16-bit length. The reader reports
    // the length plus 4, as if the header had its full 8 bytes: 8 becomes 12. A length of 0xFFFF
    // means that a 32-bit length follows, here 0x10000, which becomes 0x10004.
    const row rows[] = {
        {{7, 1, 0, 8}, 7, 1, 12},
        {{7, 1, 0xFF, 0xFF, 0, 1, 0, 0}, 7, 1, 0x10004},
    };
    for (const row& r : rows) {
        script_session* s = open_raw(r.stream, true);
        ASSERT_NE(s, nullptr);
        script_token token{};
        EXPECT_EQ(session_get_bytes(s, &token, 8, script_data_token), 0);
        EXPECT_EQ(token.opcode, r.opcode);
        EXPECT_EQ(token.extra, r.extra);
        EXPECT_EQ(token.length, r.length);
        close(s);
    }
    // A compact length that would end before the header is refused.
    script_session* s = open_raw({7, 1, 0xFF, 0xFE}, true);
    // Taken as signed, 0xFFFE is -2, and adding 4 gives 2, less than the 8 bytes of a full header.
    ASSERT_NE(s, nullptr);
    script_token token{};
    EXPECT_EQ(session_get_bytes(s, &token, 8, script_data_token), session_read_bad_header);
    close(s);
}

TEST_F(ScriptTokens, PayloadReadsStayInsideTheirBuffer) {
    // Two tokens: length 16 leaves a payload of 8 bytes, length 10 leaves 2.
    script_session* s =
        open_raw({0, 9, 0, 0, 0, 0, 0, 16, 1, 2, 3, 4, 5, 6, 7, 8, 0, 9, 0, 0, 0, 0, 0, 10, 1, 2});
    ASSERT_NE(s, nullptr);
    script_token token{};
    ASSERT_EQ(session_get_bytes(s, &token, 8, script_data_token), 0);
    uint8_t small[4];
    // The refused read must not move the stream, since the next call still has to deliver all
    // eight bytes, ending in 8.
    EXPECT_EQ(session_get_payload(s, &token, small, sizeof small), session_read_bad_header);
    uint8_t enough[8];
    EXPECT_EQ(session_get_payload(s, &token, enough, sizeof enough), 0);
    EXPECT_EQ(enough[7], 8);
    ASSERT_EQ(session_get_bytes(s, &token, 8, script_data_token), 0);
    // Skipping must pass over exactly the 2 payload bytes, so that the next read meets the end and
    // not a partial header.
    EXPECT_TRUE(skip_token_payload(s, &token));
    EXPECT_EQ(session_get_bytes(s, &token, 8, script_data_token), session_read_end);
    close(s);
}

} // namespace
