#include "Platform/DAR32_14/dar_pstring.h"

#include <gtest/gtest.h>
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

} // namespace
