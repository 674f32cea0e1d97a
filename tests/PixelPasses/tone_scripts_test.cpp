// The script commands of the tone passes, distort, the wet paint and the settings-only commands, as one
// table: each line compiles to its token, prints as its line, compiles back to the same token and is
// described as the parameter walk shows it; playing the settings commands stores their settings. Bad
// input: every token cut at every length is refused with nothing changed, and played values outside the
// compile ranges are held to them, or refused where no range mends them (black not below white, a real
// that is no number).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Color/current_colors.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_token.h"
#include "tone_fixture.h"

namespace tone_scripts_test {

using tone_fixture::pixels_of;

struct script_row {
    const char* line;
    const char* printed;                // null: the line itself
    int payload;                        // bytes after the header
    std::vector<std::string> described; // each described row's kind and name
};

const std::string kDistortLine =
    "distort top 8 left 6 bottom 24 right 30 oversampled\n"
    "quad1 p0X 10 p0Y 6 p1X 28 p1Y 9 p2X 34 p2Y 27 p3X 3 p3Y 22\n"
    "quad2 p01X 19 p01Y 7.5 p12X 31 p12Y 18 p23X 18.5 p23Y 24.5 p30X 6.5 p30Y 14\n";
const std::string kDistortPrinted = "distort top 8 left 6 bottom 24 right 30 oversampled\n"
                                    "quad1 p0X   10.000 p0Y    6.000 p1X   28.000 p1Y    9.000 p2X   34.000 "
                                    "p2Y   27.000 p3X    3.000 p3Y   22.000\n"
                                    "quad2 p01X   19.000 p01Y    7.500 p12X   31.000 p12Y   18.000 p23X   "
                                    "18.500 p23Y   24.500 p30X    6.500 p30Y   14.000\n";

const script_row kRows[] = {
    {"equalize black_point 12 white_point 240 gamma 60 gamma_width 178\n",
     nullptr,
     10,
     {"2 Entire Image", "5 Black Point", "5 White Point", "5 Gamma", "5 Gamma Width"}},
    {"equalize black_point 0 white_point 255 gamma 89 gamma_width 178 entire_image\n", nullptr, 10, {}},
    {"equalize black_point -5 white_point 300 gamma 400 gamma_width 10\n",
     "equalize black_point 0 white_point 255 gamma 300 gamma_width 50\n",
     10,
     {}},
    {"fade 30\n", nullptr, 2, {"5 Amount"}},
    {"fade 130\n", "fade 100\n", 2, {}},
    {"variable_blur_concentration maximum 12.5 minimum 2 using 3\n",
     "variable_blur_concentration maximum   12.500 minimum    2.000 using 3\n",
     10,
     {"6 Maximum", "6 Minimum", "4 Concentration Source"}},
    {"variable_blur_concentration maximum 250 minimum -3 using 0\n",
     "variable_blur_concentration maximum  250.000 minimum   -3.000 using 1\n",
     10,
     {}},
    {"variable_blur_concentration maximum 1 minimum 1 using 9\n",
     "variable_blur_concentration maximum    1.000 minimum    1.000 using 8\n",
     10,
     {}},
    {"distress edge_size 12 edge_amount 150 smoothing 3 variance 0.6 threshold 0.5 using 3\n",
     "distress edge_size 12.00000 edge_amount 100.00000 smoothing  3.00000 variance  0.60000 threshold  "
     "0.50000 using 2\n",
     22,
     {"13 Edge Size", "13 Edge Amount", "13 Smoothing", "13 Variance", "13 Threshold", "4 Distress Source"}},
    {"dry\n", nullptr, 0, {}},
    {"diffuse\n", nullptr, 0, {}},
};

class ToneScripts : public tone_fixture::ToneDocument {};

// The described rows of the token's values (the command's own row left out), its row opened as the
// script list opens it: kind and name.
std::vector<std::string> described_values(pictest::layer_scripts& scripts, int16_t id) {
    std::vector<uint8_t> bytes = scripts.bytes_of(id);
    bytes[2] |= uint8_t(token_row_opened >> 8);
    constexpr int16_t kOpened = 899;
    stored_scripts::remove_stored(scripts.ref, kOpened);
    stored_scripts::store_raw(scripts.ref, kOpened, bytes);
    std::vector<std::string> out;
    for (const param_description& row : stored_scripts::described_rows(kOpened))
        if (row.kind != param_kind_command)
            out.push_back(std::to_string(row.kind) + " " + stored_scripts::described_name(row));
    return out;
}

TEST_F(ToneScripts, EveryLineCompilesPrintsAndCompilesBack) {
    for (const script_row& row : kRows) {
        SCOPED_TRACE(row.line);
        const int16_t id = scripts_.compile(row.line);
        ASSERT_GE(id, 0);
        const std::vector<uint8_t> token = scripts_.bytes_of(id);
        ASSERT_EQ(token.size(), size_t(kScriptTokenHeaderSize + row.payload));
        const std::string printed = scripts_.printed(id);
        EXPECT_EQ(printed, row.printed ? row.printed : row.line);
        const int16_t again = scripts_.compile(printed);
        ASSERT_GE(again, 0);
        EXPECT_EQ(scripts_.bytes_of(again), token);
        if (!row.described.empty()) {
            EXPECT_EQ(described_values(scripts_, id), row.described);
        }
    }
    const int16_t id = scripts_.compile(kDistortLine);
    ASSERT_GE(id, 0);
    EXPECT_EQ(scripts_.bytes_of(id).size(), 418u);
    EXPECT_EQ(scripts_.printed(id), kDistortPrinted);
    const int16_t again = scripts_.compile(kDistortPrinted);
    ASSERT_GE(again, 0);
    EXPECT_EQ(scripts_.bytes_of(again), scripts_.bytes_of(id));
    const std::vector<std::string> distort = described_values(scripts_, id);
    ASSERT_EQ(distort.size(), 13u);
    EXPECT_EQ(distort[0], "14 p0X");
    EXPECT_EQ(distort[7], "14 p3Y");
    EXPECT_EQ(distort[8], "5 Top");
    EXPECT_EQ(distort[12], "2 Oversampled");
}

// Lines missing a keyword, or the distort's later lines, are refused.
TEST_F(ToneScripts, BrokenLinesAreRefused) {
    for (const char* line : {"equalize black_point 1 white_point 2 gamma 3\n", "equalize white_point 2\n",
                             "fade\n", "fade 20 30\n", "variable_blur_concentration maximum 1 minimum 2\n",
                             "distress edge_size 1 edge_amount 1 smoothing 1 variance 1 threshold 1\n",
                             "distort top 1 left 2 bottom 3 right 4\nquad1 p0X 1\n",
                             "distort top 1 left 2 bottom 3 right 4\n", "dry extra\n", "diffuse 1\n"}) {
        SCOPED_TRACE(line);
        EXPECT_LT(scripts_.compile(line), 0);
    }
}

// Played, the settings commands store their values; a distress token cut after its third value
// changes those three and fails.
TEST_F(ToneScripts, TheSettingsCommandsStoreTheirValues) {
    ASSERT_TRUE(play("variable_blur_concentration maximum 12.5 minimum 2 using 3\n"));
    EXPECT_EQ(variable_blur_concentration_settings.maximum, 12.5);
    EXPECT_EQ(variable_blur_concentration_settings.minimum, 2.0);
    EXPECT_EQ(variable_blur_concentration_settings.using_source, 3);
    ASSERT_TRUE(
        play("distress edge_size 20 edge_amount 0.25 smoothing 4 variance 1.5 threshold 2 using 2\n"));
    EXPECT_EQ(distress_settings.edge_size, 20.0f);
    EXPECT_EQ(distress_settings.edge_amount, 0.25f);
    EXPECT_EQ(distress_settings.threshold, 2.0f);
    EXPECT_EQ(distress_settings.using_source, 2);
    const int16_t id =
        scripts_.compile("distress edge_size 1 edge_amount 2 smoothing 3 variance 0 threshold 0 using 1\n");
    std::vector<uint8_t> token = scripts_.bytes_of(id);
    token.resize(8 + 12);
    stored_scripts::store_raw(scripts_.ref, 901, token);
    EXPECT_FALSE(scripts_.play(901));
    EXPECT_EQ(distress_settings.edge_size, 1.0f);
    EXPECT_EQ(distress_settings.smoothing, 3.0f);
    EXPECT_EQ(distress_settings.variance, 1.5f) << "the values after the cut are kept";
}

// Every command's token cut at every length: refused, the document, the undo list and the settings as
// they were (distress aside: it stores what it read, as it reads).
TEST_F(ToneScripts, TokensCutAtEveryLengthAreRefused) {
    set_primary_and_secondary_colors(0x00FF0000u, 0);
    ASSERT_TRUE(play("opac_fill_3 with 0 opacity 1\n"));
    const std::vector<std::string> lines = {
        "equalize black_point 12 white_point 240 gamma 60 gamma_width 178\n", "fade 30\n",
        "variable_blur_concentration maximum 12.5 minimum 2 using 3\n", kDistortLine};
    const std::vector<uint32_t> before = pixels_of(c_, Rect{0, 0, kHeight, kWidth});
    const size_t steps = undo_step_count(c_);
    const variable_blur_concentration_settings_record blur = variable_blur_concentration_settings;
    const equalize_params equalize = equalize_settings;
    const fade_params fade = fade_kept;
    std::vector<std::vector<uint8_t>> tokens;
    for (const std::string& line : lines)
        tokens.push_back(scripts_.bytes_of(scripts_.compile(line)));
    int16_t next = 2000;
    for (const std::vector<uint8_t>& token : tokens) {
        SCOPED_TRACE(token.size());
        ASSERT_GT(token.size(), 8u);
        for (size_t n = 1; n < token.size(); ++n) {
            SCOPED_TRACE(n);
            const int16_t id = next++;
            stored_scripts::store_raw(scripts_.ref, id,
                                      std::vector<uint8_t>(token.begin(), token.begin() + long(n)));
            // Without a whole header there is no token to play; with one, its values run out.
            EXPECT_EQ(scripts_.play(id), n < size_t(kScriptTokenHeaderSize));
            stored_scripts::remove_stored(scripts_.ref, id);
        }
    }
    EXPECT_EQ(pixels_of(c_, Rect{0, 0, kHeight, kWidth}), before);
    EXPECT_EQ(undo_step_count(c_), steps);
    EXPECT_EQ(variable_blur_concentration_settings.maximum, blur.maximum);
    EXPECT_EQ(std::memcmp(&equalize_settings, &equalize, sizeof equalize), 0);
    EXPECT_EQ(fade_kept.amount, fade.amount);
}

// A token's bytes with a 16-bit value put at offset (big-endian).
std::vector<uint8_t> with_short(std::vector<uint8_t> token, size_t at, int16_t v) {
    token[at] = uint8_t(uint16_t(v) >> 8);
    token[at + 1] = uint8_t(v);
    return token;
}

// Played values beyond the compile ranges: held to them where that mends them, refused where it cannot.
TEST_F(ToneScripts, PlayedValuesTakeTheCompileRanges) {
    const std::vector<uint32_t> start = pixels_of(c_, Rect{0, 0, kHeight, kWidth});
    const std::vector<uint8_t> equalize = scripts_.bytes_of(
        scripts_.compile("equalize black_point 12 white_point 240 gamma 60 gamma_width 178\n"));
    struct played {
        std::vector<uint8_t> token;
        bool plays;
        const char* why;
    };
    const played cases[] = {
        {with_short(equalize, 10, 200), true, "black 200 below white 240"},
        {with_short(with_short(equalize, 10, 250), 12, 240), false, "black not below white"},
        {with_short(with_short(equalize, 10, -40), 12, 900), true, "both held to 0..255"},
        {with_short(with_short(equalize, 10, 255), 12, 900), false, "white held to 255 is black's"},
        {with_short(equalize, 14, 2000), true, "gamma held to 300"},
        {with_short(equalize, 16, 3), true, "gamma width held to 50"},
    };
    int16_t id = 960;
    for (const played& k : cases) {
        SCOPED_TRACE(k.why);
        stored_scripts::store_raw(scripts_.ref, id, k.token);
        const std::vector<uint32_t> before = pixels_of(c_, Rect{0, 0, kHeight, kWidth});
        EXPECT_EQ(scripts_.play(id), k.plays);
        EXPECT_EQ(pixels_of(c_, Rect{0, 0, kHeight, kWidth}) != before, k.plays);
        EXPECT_GE(equalize_settings.black_point, 0);
        EXPECT_LE(equalize_settings.white_point, 255);
        EXPECT_GE(equalize_settings.gamma_width, 50);
        EXPECT_LE(equalize_settings.gamma, 300);
        ++id;
    }
    // A fade of 500 plays as 100: the state before the fill exactly.
    while (undo_step_count(c_) > 0)
        ASSERT_TRUE(perform_undo(false));
    ASSERT_EQ(pixels_of(c_, Rect{0, 0, kHeight, kWidth}), start);
    set_primary_and_secondary_colors(0x00FF0000u, 0);
    ASSERT_TRUE(play("opac_fill_3 with 0 opacity 1\n"));
    const std::vector<uint8_t> fade = scripts_.bytes_of(scripts_.compile("fade 1\n"));
    stored_scripts::store_raw(scripts_.ref, 980, with_short(fade, 8, 500));
    EXPECT_TRUE(scripts_.play(980));
    EXPECT_EQ(fade_kept.amount, 100);
    EXPECT_EQ(pixels_of(c_, Rect{0, 0, kHeight, kWidth}), start);
}

// A distort whose reals are no numbers changes nothing and records nothing.
TEST_F(ToneScripts, ADistortOfNoNumbersIsRefused) {
    picture* layer = add_layer(Rect{8, 6, 24, 30}, [](int x, int) { return uint32_t(x * 9); });
    ASSERT_NE(layer, nullptr);
    const int16_t id = scripts_.compile(kDistortLine);
    std::vector<uint8_t> token = scripts_.bytes_of(id);
    // The first corner's x as a NaN: the stored exponent that becomes the double's all ones, a mantissa
    // not zero.
    const uint8_t nan[12] = {0x43, 0xFF, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0};
    std::memcpy(token.data() + 12, nan, sizeof nan);
    stored_scripts::store_raw(scripts_.ref, 990, token);
    const size_t steps = undo_step_count(c_);
    const int16_t recorded = scripts_.recorded([&] { (void)scripts_.play(990); });
    EXPECT_TRUE(scripts_.bytes_of(recorded).empty());
    EXPECT_EQ(undo_step_count(c_), steps);
    EXPECT_EQ(c_->current_layer, layer);
}

} // namespace tone_scripts_test
