/*
 * Checks that family names turn into font numbers, that numbers choose faces, and that measuring
 * and drawing agree on the face chosen. Texts travel as length-prefixed strings: pstr builds the
 * bytes and p gives a view of them, so the string must outlive the view. Tests that need real
 * faces ask fonts_installed first and skip without them. Measuring goes through width_in, which
 * puts the port's font and size back and can therefore be mixed with drawing.
 */
#include <gtest/gtest.h>

#include <string>

#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_font_numbers.h"
#include "Platform/DAR32_14/dar_text.h"
#include "Platform/Tollix/tollix_face_cache.h"
#include "support/port_window_fixture.h"

namespace {

// The length is a single byte, so a text may hold at most 255 characters; "Geneva" becomes the
// byte 6 followed by its six letters.
std::string pstr(const std::string& s) {
    return std::string(1, char(s.size())) + s;
}
// Points into the string's own buffer, so the result is good only while that string lives
// unchanged.
ConstStringPtr p(const std::string& s) {
    return reinterpret_cast<ConstStringPtr>(s.c_str());
}

// Width of a text in a font number at 12 pixels, leaving the port's font as it was.
int16_t width_in(int16_t font, const std::string& text) {
    // Both values are read before either is set, since font and size are state of the port that
    // later calls would see.
    const int16_t saved = get_text_font(), saved_size = get_text_size();
    text_font(font);
    set_text_size(12);
    const std::string s = pstr(text);
    const int16_t w = get_pstring_width(p(s));
    text_font(saved);
    set_text_size(saved_size);
    return w;
}

bool fonts_installed() {
    TQXFaceInfo info;
    return TQXFaceCache::MatchPattern("sans-serif", info) && TQXFaceCache::MatchPattern("monospace", info);
}

TEST(FontNumbers, TableNamesGiveTheirNumbersAndOthersAreUnknown) {
    struct row {
        const char* name;
        bool known;
        int16_t number;
    };
    const row rows[] = {
        {"Geneva", true, 3},  {"Monaco", true, 4},  {"Times", true, 20}, {"New York", true, 2},
        {"Symbol", true, 23}, {"geneva", false, 0}, {"", false, 0},      {"No Such Family Qzx", false, 0}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string s = pstr(r.name);
        // No row expects -7, so a failed lookup must really write 0 rather than leave the variable
        // alone.
        int16_t number = -7;
        EXPECT_EQ(get_font_number(p(s), &number), r.known);
        EXPECT_EQ(number, r.number);
    }
    int16_t number = -7;
    EXPECT_FALSE(get_font_number(nullptr, &number));
    EXPECT_EQ(number, 0);
}

TEST(FontNumbers, NumbersOfDifferentFamiliesMeasureDifferently) {
    if (!fonts_installed()) GTEST_SKIP() << "Fontconfig finds no sans-serif and monospace faces";
    // Monaco stands for a monospaced family, Geneva for a proportional one: narrow letters differ.
    EXPECT_NE(font_number_face(3), font_number_face(4));
    EXPECT_NE(width_in(3, "iiiiiiii"), width_in(4, "iiiiiiii"));
    // Eight narrow letters can only be as wide as eight wide ones if both letters have the same
    // advance.
    EXPECT_EQ(width_in(4, "iiiiiiii"), width_in(4, "WWWWWWWW"));
    // The application font is the table's Geneva.
    EXPECT_EQ(font_number_face(application_font), font_number_face(3));
}

TEST(FontNumbers, AnInstalledFamilyByNameGetsANumberOfItsOwn) {
    TQXFaceInfo mono;
    if (!fonts_installed() || !TQXFaceCache::MatchPattern("monospace", mono))
        GTEST_SKIP() << "Fontconfig finds no monospace face";
    const std::string s = pstr(mono.family);
    int16_t number = 0;
    ASSERT_TRUE(get_font_number(p(s), &number)) << mono.family;
    // The table's names above give numbers from 2 to 23; a family found by name has to start at
    // 1024, clear of them.
    EXPECT_GE(number, 1024);
    EXPECT_EQ(width_in(number, "iiiiiiii"), width_in(4, "iiiiiiii"));
    // Asked again, in another letter case, it keeps its number.
    std::string upper = mono.family;
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    const std::string su = pstr(upper);
    int16_t again = 0;
    ASSERT_TRUE(get_font_number(p(su), &again));
    EXPECT_EQ(again, number);
}

TEST(FontNumbers, AnUnknownNumberFallsBackToTheInterfaceFace) {
    if (!fonts_installed()) GTEST_SKIP() << "Fontconfig finds no faces";
    // 999 and 1023 lie just below the range of families found by name, 30000 far inside it without
    // having been given out, and -5 is negative.
    for (int16_t unknown : {int16_t(7), int16_t(999), int16_t(1023), int16_t(30000), int16_t(-5)}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(font_number_face(unknown), font_number_face(system_font));
        EXPECT_EQ(width_in(unknown, "Wide text"), width_in(system_font, "Wide text"));
    }
}

class FontNumberDrawing : public PortWindowTest {};

TEST_F(FontNumberDrawing, TextIsDrawnInItsFontsFace) {
    if (!fonts_installed()) GTEST_SKIP() << "Fontconfig finds no faces";
    const std::string s = pstr("iiiiii");
    auto drawn_right_edge = [&](int16_t font) {
        clear();
        text_font(font);
        set_text_size(12);
        move_to(5, 30);
        draw_string(p(s));
        Point pen;
        get_pen_position(&pen);
        // Stays -1 if nothing was drawn. Columns are scanned from left to right, so the last hit
        // is the rightmost inked one.
        int right = -1;
        for (int x = 0; x < 150; ++x)
            for (int y = 10; y < 40; ++y)
                if (at(x, y) != 0xFFFFFFu) right = x;
        return std::make_pair(int(pen.h), right);
    };
    const auto sans = drawn_right_edge(3), mono = drawn_right_edge(4);
    text_font(system_font);
    // The pen starts at 5, so it must end at 5 plus the measured width: drawing and measuring have
    // to use the same advances.
    EXPECT_EQ(sans.first, 5 + width_in(3, "iiiiii"));
    EXPECT_EQ(mono.first, 5 + width_in(4, "iiiiii"));
    EXPECT_NE(sans.second, mono.second);
    EXPECT_GT(sans.second, 5);
}

} // namespace
