#include "Platform/DAR32_14/dar_pstring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

TEST(DarPstring, TextTable) {
    unsigned char longest[257];
    longest[0] = 255;
    for (int i = 1; i <= 256; ++i)
        longest[i] = static_cast<unsigned char>(i); // byte 256 lies past the text
    std::string longest_text;
    for (int i = 1; i <= 255; ++i)
        longest_text += static_cast<char>(i);

    const unsigned char none[] = {0, 'x', 'y'};
    const unsigned char word[] = {3, 'a', 'b', 'c', 'd'};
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
        unsigned char buffer[257];
        buffer[0] = static_cast<unsigned char>(c.text.size());
        std::copy(c.text.begin(), c.text.end(), buffer + 1);
        buffer[256] = 0x5A;
        char* out = pstring_to_cstring(buffer);
        EXPECT_EQ(out, reinterpret_cast<char*>(buffer)) << c.name;
        EXPECT_EQ(std::string(out), c.text) << c.name;
        EXPECT_EQ(buffer[256], 0x5A) << c.name;
    }
}

} // namespace
