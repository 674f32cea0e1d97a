/*
 * Checks the helpers for strings that carry their length in the first byte: reading them as text,
 * turning them into C strings in place, and setting, copying and appending them. The tests run
 * tables of cases over local buffers and share no state. Bytes outside the expected result are
 * filled with marker values, so a write too far shows as a changed marker. Results are mostly read
 * back through pstring_text, which is why its own table comes first.
 */
#include "Platform/DAR32_14/dar_pstring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

TEST(DarPstring, TextTable) {
    // One length byte, 255 characters and one byte more. That last byte becomes 0, as 256 does not
    // fit in a byte, and it would show up in the result if the reader went one too far.
    unsigned char longest[257];
    longest[0] = 255;
    for (int i = 1; i <= 256; ++i)
        longest[i] = static_cast<unsigned char>(i); // byte 256 lies past the text
    std::string longest_text;
    for (int i = 1; i <= 255; ++i)
        longest_text += static_cast<char>(i);

    const unsigned char none[] = {0, 'x', 'y'};
    const unsigned char word[] = {3, 'a', 'b', 'c', 'd'};
    // The length byte decides where the text ends, so the zero counts as a character; the expected
    // string is built with an explicit length of 3 for the same reason.
    const unsigned char zero_inside[] = {3, 'a', 0, 'c'};
    const unsigned char high[] = {2, 0xFF, 0x80};
    const struct {
        const char* name;
        const unsigned char* p;
        std::string expected;
    } cases[] = {
        {"null", nullptr, ""},
        {"length 0", none, ""},
        {"length 3 of more bytes", word, "abc"},
        {"a zero inside", zero_inside, std::string("a\0c", 3)},
        {"high bytes", high, "\xFF\x80"},
        {"length 255", longest, longest_text},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pstring_text(c.p), c.expected) << c.name;
    EXPECT_EQ(pstring_text(longest).size(), 255u);
}

// In place: the characters move down one byte and a zero follows them; the buffer's later bytes stay.
TEST(DarPstring, ToZeroTerminatedInPlace) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"one character", "a"},
        {"a name", "Brush Opacity"},
        {"255 characters", std::string(255, 'z')},
    };
    for (const auto& c : cases) {
        // Room for the longest case: the length byte and 255 characters fill 0 to 255, and index
        // 256 is the guard. After the move the text lies in 0 to 254 and its zero in 255.
        unsigned char buffer[257];
        buffer[0] = static_cast<unsigned char>(c.text.size());
        std::copy(c.text.begin(), c.text.end(), buffer + 1);
        buffer[256] = 0x5A;
        char* out = pstring_to_cstring(buffer);
        EXPECT_EQ(out, reinterpret_cast<char*>(buffer)) << c.name;
        // Building a string from the pointer stops at the first zero, so this checks the
        // terminator as well as the moved characters.
        EXPECT_EQ(std::string(out), c.text) << c.name;
        EXPECT_EQ(buffer[256], 0x5A) << c.name;
    }
}

// Setting, copying and appending cut the text at 255 characters and at what the buffer holds (its size
// counts the length byte), and write nothing past that.
TEST(DarPstring, CutToTheBuffer) {
    const auto filled = [](unsigned char* buffer, size_t size) { std::fill(buffer, buffer + size, 0xEE); };
    const auto untouched_after = [](const unsigned char* buffer, size_t from, size_t size) {
        for (size_t i = from; i < size; ++i)
            if (buffer[i] != 0xEE) return false;
        return true;
    };
    const struct {
        // Kept is the smallest of the length, 255 and size - 1. A size of 33 leaves 32 characters
        // of 40, and a size of 1 has room for the length byte alone.
        size_t length, size, kept;
    } sets[] = {{10, 256, 10}, {300, 256, 255}, {63, 64, 63}, {64, 64, 63}, {40, 33, 32}, {5, 1, 0}};
    for (const auto& c : sets) {
        SCOPED_TRACE(std::to_string(c.length) + " in " + std::to_string(c.size));
        const std::string text(c.length, 'b');
        unsigned char buffer[256 + 16];
        filled(buffer, sizeof buffer);
        set_pstring(buffer, text, c.size);
        EXPECT_EQ(pstring_text(buffer), text.substr(0, c.kept));
        EXPECT_TRUE(untouched_after(buffer, 1 + c.kept, sizeof buffer));
        filled(buffer, sizeof buffer);
        set_pstring(buffer, text.c_str(), c.size);
        EXPECT_EQ(pstring_text(buffer), text.substr(0, c.kept));
        // A source string cannot hold more than 255 characters, so the 300 row ends before the
        // copy test.
        if (c.length > 255) continue;
        unsigned char source[256];
        set_pstring(source, text);
        filled(buffer, sizeof buffer);
        copy_pstring(buffer, source, c.size);
        EXPECT_EQ(pstring_text(buffer), text.substr(0, c.kept));
        EXPECT_TRUE(untouched_after(buffer, 1 + c.kept, sizeof buffer));
    }
    const struct {
        size_t have, add, size, length;
    } appends[] = {{5, 9, 256, 14}, {250, 9, 256, 255}, {60, 9, 64, 63}, {250, 9, 255, 254}, {70, 9, 64, 70}};
    for (const auto& c : appends) {
        SCOPED_TRACE(std::to_string(c.have) + " + " + std::to_string(c.add) + " in " +
                     std::to_string(c.size));
        unsigned char buffer[256 + 16], source[256];
        filled(buffer, sizeof buffer);
        set_pstring(buffer, std::string(c.have, 'a'));
        set_pstring(source, std::string(c.add, 'b'));
        append_pstring(buffer, source, c.size);
        EXPECT_EQ(pstring_text(buffer), std::string(c.have, 'a') + std::string(c.length - c.have, 'b'));
        EXPECT_TRUE(untouched_after(buffer, 1 + c.length, sizeof buffer));
    }
    unsigned char buffer[8] = {3, 'x', 'y', 'z'};
    // The cast picks the character pointer overload, since a bare nullptr does not say which one
    // is meant.
    set_pstring(buffer, static_cast<const char*>(nullptr));
    EXPECT_EQ(buffer[0], 0) << "no text sets the empty string";
    // A nonzero length goes back in first, otherwise the zero left by the call above would satisfy
    // the next check.
    buffer[0] = 3;
    copy_pstring(buffer, nullptr, sizeof buffer);
    EXPECT_EQ(buffer[0], 0) << "no text copies the empty string";
}

} // namespace
