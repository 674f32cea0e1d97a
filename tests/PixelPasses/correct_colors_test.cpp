// Correct colours: the table lines round-trip through compile and print, take any number of pairs a line
// and refuse a table that runs long or a pair that is not hexadecimal; a played token maps every pixel
// through its four tables with one undo step and records itself; a stop records nothing; the master curve
// of brightness and contrast is written with no step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/user_abort.h"
#include "Color/channel_luts.h"
#include "Color/colour_startup.h"
#include "Color/tone_curves.h"
#include "PixelPasses/correct_colors.h"
#include "Scripts/script_hex_lines.h"
#include "Scripts/script_text_args.h"
#include "support/dialog_input.h"
#include "tone_fixture.h"

namespace correct_colors_test {

using tone_fixture::pixels_of;

// 40 rows by 48 columns, the whole tone document.
constexpr Rect kAll{0, 0, 40, 48};

// These four functions describe the test tables without touching channel_luts, so expected values
// stay available after a run has reset it. Each mapping differs, so tables stored or applied in
// the wrong order are noticed.
uint8_t red_of(int i) {
    return uint8_t(255 - i);
}
uint8_t green_of(int i) {
    return uint8_t(i / 2);
}
uint8_t blue_of(int i) {
    return uint8_t((i * 7) & 0xFF);
}
uint8_t top_of(int i) {
    return uint8_t(i ^ 0x5A);
}

// Upper-case digits, high half first: 0x5A gives "5A". The case matters because printed text is
// compared byte for byte.
std::string hex_of(uint8_t b) {
    static const char kDigits[] = "0123456789ABCDEF";
    return std::string{kDigits[b >> 4], kDigits[b & 0xF]};
}

// A table as lines of the given numbers of bytes, each pair followed by `gap`, lines ended by end.
std::string table_lines(uint8_t (*f)(int), std::vector<int> per_line, const std::string& gap,
                        const char* end) {
    std::string text;
    // Runs on across the lines, so a table continues where the previous line stopped. It is masked
    // when used, so a table longer than 256 repeats from the start: the 257th pair is f(0) again.
    int i = 0;
    for (int n : per_line) {
        text += "  hex_data  ";
        for (int k = 0; k < n; ++k, ++i)
            text += hex_of(f(i & 0xFF)) + gap;
        text += end;
    }
    return text;
}

// The exact text the printer must produce: four tables of 8 lines with 32 pairs each, in the order
// red, green, blue, top. The name line ends in "\n" and the table lines in "\r", and the
// comparison includes that difference.
std::string printed_form() {
    std::string text = "correct_colors\n";
    for (auto f : {red_of, green_of, blue_of, top_of})
        text += table_lines(f, std::vector<int>(8, 32), "", "\r");
    return text;
}

class CorrectColors : public tone_fixture::ToneDocument {
  protected:
    void TearDown() override {
        reset_channel_luts();
        set_user_abort_latched(false);
        ToneDocument::TearDown();
    }
};

TEST_F(CorrectColors, TheTextRoundTripsByteForByte) {
    const std::string text = printed_form();
    const int16_t id = scripts_.compile(text);
    ASSERT_GE(id, 0);
    const std::vector<uint8_t> bytes = scripts_.bytes_of(id);
    // 8 leading bytes and four tables of 256: 8 + 1024 = 1032.
    ASSERT_EQ(bytes.size(), 1032u);
    EXPECT_EQ(bytes[8], red_of(0));
    // The green table starts at 8 + 256, so this is its entry 10, with value 5. The next check
    // reads the very last byte, 1031, which is 255 ^ 0x5A = 0xA5.
    EXPECT_EQ(bytes[8 + 256 + 10], green_of(10));
    EXPECT_EQ(bytes[8 + 3 * 256 + 255], top_of(255));
    EXPECT_EQ(scripts_.printed(id), text);
    const int16_t again = scripts_.compile(scripts_.printed(id));
    ASSERT_GE(again, 0);
    EXPECT_EQ(scripts_.bytes_of(again), bytes);
}

// Lines carry any number of pairs, with blanks or without; the count is the table's, not the line's.
TEST_F(CorrectColors, LinesOfAnyLength) {
    // The line lengths differ, yet each table adds up to 256 pairs, for example 1 + 120 + 120 + 15
    // for green. The longest line has 12 characters before its pairs and 240 of digits, 252 in
    // all.
    std::string text = "correct_colors\n";
    // Lines within the compiler's 256 characters.
    text += table_lines(red_of, {60, 60, 60, 60, 16}, " ", "\n");
    text += table_lines(green_of, {1, 120, 120, 15}, "", "\n");
    text += table_lines(blue_of, {40, 40, 40, 40, 40, 40, 16}, "  ", "\n");
    text += table_lines(top_of, std::vector<int>(8, 32), "", "\n");
    const int16_t id = scripts_.compile(text);
    ASSERT_GE(id, 0);
    // The line breaks of the source are not kept: whatever the layout, printing gives 32 pairs a
    // line.
    EXPECT_EQ(scripts_.printed(id), printed_form());
}

struct refused_case {
    const char* why;
    std::string text;
    // Where the value is 0, the test checks that the text is refused but not which error is
    // reported.
    uint16_t error; // 0: any
};

TEST_F(CorrectColors, RefusedTexts) {
    const std::string rest = table_lines(green_of, std::vector<int>(8, 32), "", "\n") +
                             table_lines(blue_of, std::vector<int>(8, 32), "", "\n") +
                             table_lines(top_of, std::vector<int>(8, 32), "", "\n");
    const std::string red = table_lines(red_of, std::vector<int>(8, 32), "", "\n");
    std::string bad_pair = red;
    // Adding 10 skips "hex_data" and its two blanks, and 6 skips three pairs, so the fourth pair,
    // FC, becomes G1 with the line length unchanged.
    bad_pair.replace(bad_pair.find("hex_data  ") + 10 + 6, 2, "G1");
    // Each text differs from an accepted one in a single way. The first red table has 7 x 32 + 40
    // = 264 pairs, 8 too many and all of them on its last line; the short one stops at 7 x 32 =
    // 224 and nothing follows it.
    const refused_case cases[] = {
        // A line that brings a table past its 256 bytes is refused, nothing written past the table.
        {"a line past the table's end",
         "correct_colors\n" + table_lines(red_of, {32, 32, 32, 32, 32, 32, 32, 40}, "", "\n") + rest, 0},
        {"300 bytes", "correct_colors\n" + table_lines(red_of, {120, 120, 60}, "", "\n") + rest, 0},
        {"a pair that is not hexadecimal", "correct_colors\n" + bad_pair + rest, kCompileBadHexPair},
        {"a table short of lines",
         "correct_colors\n" + table_lines(red_of, std::vector<int>(7, 32), "", "\n"), 0},
        {"text after the name", "correct_colors now\n" + red + rest, 0},
        {"another command where a table line goes", "correct_colors\n" + red + "  hex_date  00\n" + rest, 0},
    };
    for (const refused_case& k : cases) {
        SCOPED_TRACE(k.why);
        // A refused text gives a negative result in place of a script id.
        EXPECT_LT(scripts_.compile(k.text), 0);
        if (k.error != 0) {
            EXPECT_EQ(compile_error, k.error);
        }
    }
}

// Built from the functions above and not from channel_luts, which is back at identity once the
// command has ended. The top byte is kept, so the fourth table has no effect on canvas pixels.
std::vector<uint32_t> mapped(const std::vector<uint32_t>& before) {
    std::vector<uint32_t> out = before;
    for (uint32_t& p : out)
        p = (p & 0xFF000000u) | uint32_t(red_of((p >> 16) & 0xFF)) << 16 |
            uint32_t(green_of((p >> 8) & 0xFF)) << 8 | blue_of(p & 0xFF);
    return out;
}

TEST_F(CorrectColors, APlayedTokenMapsEveryPixelAndRecordsItself) {
    const std::vector<uint32_t> before = pixels_of(c_, kAll);
    const int16_t id = scripts_.compile(printed_form());
    ASSERT_GE(id, 0);
    const size_t steps = undo_step_count(c_);
    const int16_t recorded = scripts_.recorded([&] { EXPECT_TRUE(scripts_.play(id)); });
    EXPECT_EQ(pixels_of(c_, kAll), mapped(before));
    EXPECT_EQ(undo_step_count(c_), steps + 1);
    // All 1032 bytes are compared, so the fourth table must be recorded too, although the canvas
    // pixels do not show it.
    EXPECT_EQ(scripts_.bytes_of(recorded), scripts_.bytes_of(id)) << "the tables applied, recorded once";
    EXPECT_TRUE(channel_luts.identity) << "the display shows the picture as it is";
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(pixels_of(c_, kAll), before);
}

TEST_F(CorrectColors, AStopRecordsNothingAndShowsThePictureAsItIs) {
    const std::vector<uint32_t> before = pixels_of(c_, kAll);
    const int16_t id = scripts_.compile(printed_form());
    ASSERT_GE(id, 0);
    const size_t steps = undo_step_count(c_);
    // Plays the token with a stop; the checks below expect no recording, no step and unchanged
    // pixels.
    const int16_t recorded = play_stopped(id);
    EXPECT_TRUE(scripts_.bytes_of(recorded).empty());
    EXPECT_EQ(undo_step_count(c_), steps);
    EXPECT_EQ(pixels_of(c_, kAll), before);
    EXPECT_TRUE(channel_luts.identity);
}

TEST_F(CorrectColors, TheMasterCurveIsWrittenWithNoStep) {
    const std::vector<uint32_t> before = pixels_of(c_, kAll);
    const size_t steps = undo_step_count(c_);
    // 50 and 50 are the neutral settings, so the pixels must come out equal. The second call can
    // therefore be compared with the same copy.
    apply_brightness_contrast(50, 50);
    EXPECT_EQ(pixels_of(c_, kAll), before);
    tone_curve curve;
    curve.brightness = 100;
    curve.contrast = 30;
    // The expected curve is built by build_tone_curve from the same two settings. The test
    // therefore checks how the curve is applied, the same for all three colours and with the top
    // byte kept, and not the curve's shape.
    build_tone_curve(&curve);
    apply_brightness_contrast(100, 30);
    // Counted after both calls, so neither the neutral one nor the one that changes pixels may add
    // a step.
    EXPECT_EQ(undo_step_count(c_), steps);
    const std::vector<uint32_t> after = pixels_of(c_, kAll);
    for (size_t i = 0; i < after.size(); ++i) {
        const uint32_t p = before[i];
        const uint32_t want = (p & 0xFF000000u) | uint32_t(curve.byte_curve[(p >> 16) & 0xFF]) << 16 |
                              uint32_t(curve.byte_curve[(p >> 8) & 0xFF]) << 8 |
                              uint32_t(curve.byte_curve[p & 0xFF]);
        ASSERT_EQ(after[i], want) << i;
    }
    EXPECT_TRUE(channel_luts.identity);
}

} // namespace correct_colors_test
