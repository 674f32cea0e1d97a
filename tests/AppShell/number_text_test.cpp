/*
 * Checks how numbers become text for labels and dialog items, as Pascal strings, C strings and
 * item handles. The expected texts for reals are built with decimal_separator() at run time, so
 * the tests hold whichever separator it returns. The trimming functions edit their buffers in
 * place.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Base/number_text.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"

namespace {

TEST(NumberText, ShortPStrings) {
    unsigned char out[256];
    struct {
        // Zero adds the percent sign, the opposite sense of the percent flag in RealLabels.
        // Padding fills the number to three characters without counting the sign: 7 becomes "
        // 7%", while -999 is already four wide and stays as it is.
        int16_t n;
        int16_t no_percent;
        const char* plain;
        const char* padded;
    } cases[] = {
        {-5, 1, "-5", " -5"},   {7, 0, "7%", "  7%"},   {0, 1, "0", "  0"},         {42, 1, "42", " 42"},
        {999, 1, "999", "999"}, {1000, 1, "1000", "1000"}, {-42, 1, "-42", "-42"}, {-999, 1, "-999", "-999"},
        {9999, 1, "9999", "9999"}, {-9999, 0, "-9999%", "-9999%"},
    };
    for (auto c : cases) {
        format_short_pstring(c.n, out, c.no_percent);
        EXPECT_EQ(pstring_text(out), c.plain) << c.n;
        format_short_pstring_padded(c.n, out, c.no_percent);
        EXPECT_EQ(pstring_text(out), c.padded) << c.n;
    }
}

TEST(NumberText, RealLabels) {
    char sep = decimal_separator();
    // Takes its string by value, so the table's literals stay untouched while the points are
    // swapped.
    auto localised = [&](std::string s) {
        for (char& ch : s)
            if (ch == '.') ch = sep;
        return s;
    };
    struct {
        double x;
        bool percent;
        const char* expected;
    } cases[] = {
        {12.5, false, "12.5"}, {100.0, false, "100"}, {1600.0, true, "1600%"}, {3.0, false, "3"},
        {0.0, false, "0"},     {12.25, true, "12.25%"}, {-2.5, false, "-2.5"},
    };
    for (auto c : cases) {
        char out[64];
        format_real_label(c.x, out, c.percent);
        EXPECT_EQ(std::string(out), localised(c.expected)) << c.x;
    }
}

TEST(NumberText, TrimAndStrip) {
    char a[] = "12.50", b[] = "3.00", c[] = "0.00", d[] = "   7";
    std::string sep(1, decimal_separator());
    // The separator must be in place before trimming; 3.00 then loses its separator along with the
    // zeros, and 0.00 keeps one digit.
    for (char* t : {a, b, c})
        for (char* p = t; *p; ++p)
            if (*p == '.') *p = sep[0];
    trim_trailing_zeros(a);
    trim_trailing_zeros(b);
    trim_trailing_zeros(c);
    EXPECT_EQ(std::string(a), "12" + sep + "5");
    EXPECT_STREQ(b, "3");
    EXPECT_STREQ(c, "0");
    strip_leading_blanks(d);
    EXPECT_STREQ(d, "7");
}

TEST(NumberText, DialogItemSetters) {
    // One handle, empty at first, serves all four setters, so each must replace the text before
    // it: "2.50" is shorter than "123456".
    Handle item = NewHandle(0);
    ASSERT_NE(item, nullptr);
    unsigned char text[256];
    set_item_text_short(item, -12);
    get_item_text(item, text);
    EXPECT_EQ(pstring_text(text), "-12");
    set_item_text_long(item, 123456);
    get_item_text(item, text);
    EXPECT_EQ(pstring_text(text), "123456");
    set_item_text_real(item, 2.5, 2);
    get_item_text(item, text);
    EXPECT_EQ(pstring_text(text), std::string("2") + decimal_separator() + "50");
    // 10.25 is exact in binary, so one decimal is a tie, and 10.2 is expected rather than 10.3.
    set_item_text_real1(item, 10.25);
    get_item_text(item, text);
    EXPECT_EQ(pstring_text(text), std::string("10") + decimal_separator() + "2");
    free_handle(item);
}

} // namespace
