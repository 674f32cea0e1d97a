// The formula engine: every opcode's arithmetic on edge values, loads and stores of channels, and formulas
// run over small pictures: only the written channel changes and only inside the area, a channel written is
// read back new, the errors of a run (13, 14) change nothing, the second picture's row never passes either
// width, and the position rows (column noise, angle, distance) hold their stated values.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Color/colour_formula.h"
#include "Color/colour_formula_engine.h"
#include "Color/current_colors.h"
#include "Color/hsl_colors.h"
#include "Controls/alerts.h"
#include "Controls/pixmap32.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "formula_token_lists.h"
#include "support/engine_test_setup.h"

namespace {

using namespace formula_test;

// One instruction over a row of three columns with its operand rows given.
struct OpcodeCase {
    const char* name;
    int16_t opcode;
    std::vector<int16_t> a, b, t;
    std::vector<int16_t> expected;
};

const OpcodeCase kOpcodeCases[] = {
    {"add saturates", 3, {32000, -32000, 1}, {1000, -1000, 2}, {}, {32767, -32768, 3}},
    {"subtract saturates", 4, {-32000, 32000, 5}, {1000, -1000, 7}, {}, {-32768, 32767, -2}},
    {"multiply rounds and limits", 5, {4096, 2048, -32768}, {2048, 2048, 32767}, {}, {2048, 1024, -32768}},
    {"multiply's large product", 5, {32767, 100, -3}, {32767, -2048, 4096}, {}, {32767, -50, -3}},
    {"divide, and by zero", 6, {2048, 100, -100}, {4096, 0, 0}, {}, {2048, 32767, -32768}},
    {"divide limits", 6, {32767, 0, 4096}, {1, 0, -4096}, {}, {32767, 32767, -4096}},
    {"mix: t = 1 gives a, t = 0 gives b",
     7,
     {4096, 4096, 1000},
     {0, 0, 3000},
     {4096, 0, 2048},
     {4096, 0, 2000}},
    {"minimum", 8, {1, -5, 7}, {2, -6, 7}, {}, {1, -6, 7}},
    {"maximum", 9, {1, -5, 7}, {2, -6, 7}, {}, {2, -5, 7}},
    {"square root", 11, {16384, -1, 0}, {}, {}, {8192, 0, 0}},
    {"power of a negative base, fractional exponent",
     12,
     {-4096, 8192, 4096},
     {2048, 8192, 0},
     {},
     {-32768, 16384, 4096}},
    {"power limits", 12, {32767, 0, 8192}, {8192, 8192, 12288}, {}, {32767, 0, 32767}},
    {"logarithm of 0 and below gives 0", 13, {0, -4096, 4096}, {}, {}, {0, 0, 0}},
    {"exponential, limited", 14, {0, 32767, -32768}, {}, {}, {4096, 32767, 1}},
    {"sine and cosine in radians", 15, {0, 6434, -6434}, {}, {}, {0, 4095, -4095}},
    {"cosine", 16, {0, 12868, 6434}, {}, {}, {4096, -4095, 0}},
    {"arc tangent of (x = b, y = a)", 17, {0, 4096, -4096}, {4096, 0, 0}, {}, {0, 6433, -6433}},
    {"sine wave, one period per 1.0", 18, {0, 1024, 3072}, {}, {}, {2048, 4096, 0}},
    {"cosine wave", 19, {0, 2048, 1024}, {}, {}, {4096, 0, 2048}},
    {"turn angle: 0 up to 1.0 for a full turn", 20, {0, 4096, -4096}, {4096, 0, 0}, {}, {0, 1024, 3072}},
    {"step", 25, {0, 5, -1}, {0, 6, -2}, {}, {4096, 0, 4096}},
    {"clamp", 26, {-1, 5000, 100}, {}, {}, {0, 4096, 100}},
    {"absolute value keeps -32768", 28, {-5, -32768, 5}, {}, {}, {5, -32768, 5}},
    {"fractional part", 29, {-1024, 5120, 4096}, {}, {}, {3072, 1024, 0}},
};

TEST(FormulaEngine, OpcodesComputeTheirRows) {
    for (const OpcodeCase& c : kOpcodeCases) {
        formula_context ctx;
        ctx.count = 3;
        std::vector<int16_t> rows[4] = {c.a, c.b, c.t, std::vector<int16_t>(3)};
        formula_instruction in;
        in.opcode = c.opcode;
        in.operand_count = int16_t(c.t.empty() ? (c.b.empty() ? 1 : 2) : 3);
        for (int i = 0; i < 3; ++i) {
            if (rows[i].empty()) continue;
            ctx.register_rows[i] = rows[i].data();
            ctx.defined[i] = 1;
            in.operands[i] = {kOperandRegister, uint8_t(i), 0, 0};
        }
        ctx.register_rows[3] = rows[3].data();
        in.destination = {kOperandRegister, 3, 0, 0};
        ASSERT_TRUE(execute_formula_instruction(&ctx, &in)) << c.name;
        EXPECT_EQ(rows[3], c.expected) << c.name;
        EXPECT_TRUE(ctx.defined[3]) << c.name;
    }
}

TEST(FormulaEngine, RowRemapAveragesTheCoveredInterval) {
    formula_context ctx;
    ctx.count = 4;
    std::vector<int16_t> values{1000, 2000, 3000, 4000}, positions{0, 1024, 2048, 3072},
        mirrored{4095, 3072, 2048, 1024}, out(4);
    ctx.register_rows[0] = values.data();
    ctx.register_rows[2] = out.data();
    ctx.defined[0] = ctx.defined[1] = 1;
    formula_instruction in;
    in.opcode = 27;
    in.operand_count = 2;
    in.operands[0] = {kOperandRegister, 0, 0, 0};
    in.operands[1] = {kOperandRegister, 1, 0, 0};
    in.destination = {kOperandRegister, 2, 0, 0};
    // Positions of the columns themselves give the row back; the last column's interval ends one step on.
    ctx.register_rows[1] = positions.data();
    ASSERT_TRUE(execute_formula_instruction(&ctx, &in));
    EXPECT_EQ(out, values);
    // Mirrored positions read the row backwards.
    ctx.register_rows[1] = mirrored.data();
    ASSERT_TRUE(execute_formula_instruction(&ctx, &in));
    EXPECT_EQ(out[1], 3000);
    EXPECT_EQ(out[2], 2000);
}

TEST(FormulaEngine, AnUndefinedRegisterFailsWithError14) {
    formula_context ctx;
    ctx.count = 1;
    std::vector<int16_t> row(1), out(1);
    ctx.register_rows[0] = row.data();
    ctx.register_rows[1] = out.data();
    formula_instruction in;
    in.opcode = 1;
    in.operand_count = 1;
    in.operands[0] = {kOperandRegister, 0, 0, 0};
    in.destination = {kOperandRegister, 1, 0, 0};
    const bool silenced = alerts_silenced();
    set_alerts_silenced(true);
    EXPECT_FALSE(execute_formula_instruction(&ctx, &in));
    set_alerts_silenced(silenced);
    EXPECT_EQ(formula_errors()[formula_error_count() - 1].error, formula_error_undefined_variable);
}

// A small picture whose pixel (x, y) is 0xTTRRGGBB = (0x80, 10 x, 20 y, 7); formulas run over an area of it.
class FormulaRun : public ::testing::Test {
  protected:
    static constexpr int16_t kWidth = 9, kHeight = 9;
    static uint32_t start(int x, int y) {
        return 0x80000000u | uint32_t(10 * x) << 16 | uint32_t(20 * y) << 8 | 7u;
    }
    static void SetUpTestSuite() {
        static bool started = false;
        if (!started) {
            ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("formula_run"));
        }
        started = true;
    }
    void SetUp() override {
        silenced_ = alerts_silenced();
        set_alerts_silenced(true);
        target_doc_ = new_canvas(kHeight, kWidth, nullptr, 0, false);
        second_doc_ = new_canvas(kHeight, kWidth, nullptr, 0, false);
        ASSERT_NE(target_doc_, nullptr);
        ASSERT_NE(second_doc_, nullptr);
        target_ = slot_database(target_doc_->image_plane);
        second_ = slot_database(second_doc_->image_plane);
        std::vector<uint32_t> row(kWidth);
        for (int16_t y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                row[size_t(x)] = start(x, y);
            target_->pb_put(y, 0, kWidth, row.data());
            for (int x = 0; x < kWidth; ++x)
                row[size_t(x)] = 0x00FF0000u | uint32_t(x + 1) << 8;
            second_->pb_put(y, 0, kWidth, row.data());
        }
        saved_primary_ = primary_color();
        saved_secondary_ = secondary_color();
    }
    void TearDown() override {
        set_primary_and_secondary_colors(saved_primary_, saved_secondary_);
        if (target_doc_) dispose_layer(target_doc_);
        if (second_doc_) dispose_layer(second_doc_);
        set_alerts_silenced(silenced_);
    }
    uint32_t at(int x, int y) {
        uint32_t p = 0;
        target_->pb_get(int16_t(y), int16_t(x), 1, &p);
        return p;
    }
    // Compiles and runs over the area (the whole picture by default).
    bool run(token_list& list, formula_area area = {}, const formula_area* second = nullptr) {
        const formula_instruction* code = nullptr;
        int16_t count = 0;
        if (!compile_formula(list.head(), &code, &count)) return false;
        if (!area.picture) area = make_formula_area(target_, 0, 0, kHeight, kWidth);
        return run_formula(&area, second, code, count);
    }
    canvas* target_doc_ = nullptr;
    canvas* second_doc_ = nullptr;
    IPictureDatabase* target_ = nullptr;
    IPictureDatabase* second_ = nullptr;
    bool silenced_ = false;
    uint32_t saved_primary_ = 0, saved_secondary_ = 0;
};

TEST_F(FormulaRun, AssigningRedFromGreenChangesOnlyRedInsideTheArea) {
    token_list list{{kRed}, {formula_assign}, {kGreen}};
    ASSERT_TRUE(run(list, make_formula_area(target_, 2, 3, 5, 7)));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool inside = y >= 2 && y < 5 && x >= 3 && x < 7;
            const uint32_t was = start(x, y);
            const uint32_t expected = inside ? (was & 0xFF00FFFFu) | ((was >> 8) & 0xFF) << 16 : was;
            EXPECT_EQ(at(x, y), expected) << x << "," << y;
        }
}

TEST_F(FormulaRun, AChannelWrittenIsReadBackNew) {
    // Red = 1.0, then blue = red: blue is 255 too, not the old red.
    token_list list{{kRed},  {formula_assign}, num(4096), {formula_statement_separator},
                    {kBlue}, {formula_assign}, {kRed}};
    ASSERT_TRUE(run(list));
    EXPECT_EQ(at(3, 4), 0x80FF50FFu);
}

TEST_F(FormulaRun, ReadingAnUnassignedVariableFailsAndChangesNothing) {
    token_list list{{kRed}, {formula_assign}, var("a")};
    EXPECT_FALSE(run(list));
    EXPECT_EQ(formula_errors()[formula_error_count() - 1].error, formula_error_undefined_variable);
    EXPECT_EQ(formula_errors()[formula_error_count() - 1].token_index, -1)
        << "a run error belongs to no token";
    EXPECT_EQ(at(0, 0), start(0, 0));
    EXPECT_EQ(at(4, 4), start(4, 4));
}

TEST_F(FormulaRun, TheSecondPictureWithoutASecondAreaIsError13) {
    token_list list{{kRed}, {formula_assign}, {kSecondRed}};
    EXPECT_FALSE(run(list));
    EXPECT_EQ(formula_errors()[formula_error_count() - 1].error, formula_error_no_second_picture);
    EXPECT_EQ(at(2, 2), start(2, 2));
}

TEST_F(FormulaRun, TheSecondRowReadsTheShorterWidth) {
    // Green = the second picture's green. A second area wider than the target reads only the target's
    // width; a narrower one reads its own width and the columns past it read 0.
    token_list list{{kGreen}, {formula_assign}, {formula_second_channels + 1}};
    const formula_area wide = make_formula_area(second_, 0, 0, kHeight, kWidth);
    ASSERT_TRUE(run(list, make_formula_area(target_, 0, 0, kHeight, 4), &wide));
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ((at(x, 1) >> 8) & 0xFF, uint32_t(x + 1)) << x;
    EXPECT_EQ(at(4, 1), start(4, 1));

    token_list again{{kGreen}, {formula_assign}, {formula_second_channels + 1}};
    const formula_area narrow = make_formula_area(second_, 0, 2, 3, 4); // three rows, two columns
    ASSERT_TRUE(run(again, make_formula_area(target_, 0, 0, kHeight, kWidth), &narrow));
    EXPECT_EQ((at(0, 0) >> 8) & 0xFF, 3u);
    EXPECT_EQ((at(1, 0) >> 8) & 0xFF, 4u);
    EXPECT_EQ((at(2, 0) >> 8) & 0xFF, 0u);
    EXPECT_EQ((at(0, 5) >> 8) & 0xFF, 0u); // the second area has no row there
}

TEST_F(FormulaRun, ChannelStoresClampAndHueWraps) {
    struct store_case {
        const char* name;
        int16_t code;
        int16_t value;
        uint32_t mask;
        uint32_t expected;
    };
    const store_case cases[] = {
        {"red 1.0", kRed, 4096, 0x00FF0000, 0x00FF0000},
        {"red above 1.0 is limited", kRed, 9000, 0x00FF0000, 0x00FF0000},
        {"green below 0 is limited", kGreen, -100, 0x0000FF00, 0},
        {"top byte", kTop, 1024, 0xFF000000, 0x40000000},
        {"255 minus blue", formula_target_channels + 6, 4096, 0x000000FF, 0},
        {"255 minus red", formula_target_channels + 4, 0, 0x00FF0000, 0x00FF0000},
    };
    for (const store_case& c : cases) {
        token_list list{{c.code}, {formula_assign}, num(c.value)};
        ASSERT_TRUE(run(list)) << c.name;
        EXPECT_EQ(at(5, 5) & c.mask, c.expected) << c.name;
    }
    // Hue 1.0 stores 255, just above 1.0 wraps to 0 and -9 to 255; saturation above 1.0 is limited to 255.
    const struct {
        int16_t value;
        int expected_hue;
    } hues[] = {{4096, 255}, {4105, 0}, {-9, 255}, {2048, 128}};
    for (const auto& h : hues) {
        token_list list{{kSat}, {formula_assign}, num(9000),   {formula_statement_separator},
                        {kHue}, {formula_assign}, num(h.value)};
        const uint32_t top = at(6, 2) >> 24;
        ASSERT_TRUE(run(list));
        const uint32_t p = at(6, 2);
        EXPECT_EQ(p >> 24, top) << "the top byte goes round with the pixel";
        const int hue = int(rgb_to_hsl(p & 0xFFFFFF) >> 24);
        const int off = (hue - h.expected_hue + 256) % 256;
        EXPECT_TRUE(off <= 2 || off >= 254) << h.value << " gave hue " << hue;
        EXPECT_GE((rgb_to_hsl(p & 0xFFFFFF) >> 16) & 0xFF, 250u);
    }
}

TEST_F(FormulaRun, ColourComponentsReadTimesSixteen) {
    set_primary_and_secondary_colors(0x00FF0000, 0x000000FF);
    // The current colour's red of 255 reads as 4080, which stores as 254; the background's blue likewise.
    token_list list{{kRed},  {formula_assign}, {formula_color_components},     {formula_statement_separator},
                    {kBlue}, {formula_assign}, {formula_color_components + 12}};
    ASSERT_TRUE(run(list));
    EXPECT_EQ((at(1, 1) >> 16) & 0xFF, 254u);
    EXPECT_EQ(at(1, 1) & 0xFF, 254u);
}

TEST_F(FormulaRun, NoiseRowsAndPositions) {
    // Column noise is the same in every row; pixel noise differs between rows.
    token_list columns{{kRed}, {formula_assign}, {formula_column_noise}};
    ASSERT_TRUE(run(columns));
    for (int x = 0; x < kWidth; ++x)
        for (int y = 1; y < kHeight; ++y)
            EXPECT_EQ((at(x, y) >> 16) & 0xFF, (at(x, 0) >> 16) & 0xFF);
    token_list pixels{{kRed}, {formula_assign}, {formula_pixel_noise}};
    ASSERT_TRUE(run(pixels));
    int differing = 0;
    for (int x = 0; x < kWidth; ++x)
        differing += ((at(x, 1) ^ at(x, 0)) >> 16 & 0xFF) != 0;
    EXPECT_GT(differing, 0);

    // The angle is 0 right of the centre (4, 4) and 0.25 below it; the distance is 1.0 at half the larger
    // side (4 pixels).
    token_list angle{{kRed},   {formula_assign}, {formula_centre_angle},   {formula_statement_separator},
                     {kGreen}, {formula_assign}, {formula_centre_distance}};
    ASSERT_TRUE(run(angle));
    EXPECT_EQ((at(8, 4) >> 16) & 0xFF, 0u);
    EXPECT_EQ((at(4, 8) >> 16) & 0xFF, 64u);
    EXPECT_NEAR(double((at(8, 4) >> 8) & 0xFF), 255.0, 1.0);
    EXPECT_NEAR(double((at(4, 6) >> 8) & 0xFF), 128.0, 1.0);
    EXPECT_EQ((at(4, 4) >> 8) & 0xFF, 0u);

    // x runs 0 to just below 1.0 along the row, y down the area.
    token_list xy{{kRed},   {formula_assign}, {formula_column_position}, {formula_statement_separator},
                  {kGreen}, {formula_assign}, {formula_row_position}};
    ASSERT_TRUE(run(xy));
    EXPECT_EQ((at(0, 3) >> 16) & 0xFF, 0u);
    EXPECT_NEAR(double((at(8, 3) >> 16) & 0xFF), 255.0 * 8 / 9, 1.0);
    EXPECT_NEAR(double((at(2, 3) >> 8) & 0xFF), 255.0 * 3 / 9, 1.0);
}

TEST_F(FormulaRun, PaperGrainReadsTheInstalledRows) {
    // The grain the shell installs (the paper's rows) reads through the byte table; none reads 0.
    const formula_grain_row_proc installed = formula_grain_row();
    set_formula_grain_row([](int16_t, int16_t column, int16_t count, uint8_t* out) {
        for (int16_t i = 0; i < count; ++i)
            out[i] = uint8_t((column + i) * 20);
    });
    token_list list{{kRed}, {formula_assign}, {formula_paper_grain}};
    ASSERT_TRUE(run(list, make_formula_area(target_, 0, 2, kHeight, kWidth)));
    EXPECT_EQ((at(2, 3) >> 16) & 0xFF, 40u);
    EXPECT_EQ((at(5, 0) >> 16) & 0xFF, 100u);
    set_formula_grain_row(nullptr);
    token_list again{{kRed}, {formula_assign}, {formula_paper_grain}};
    ASSERT_TRUE(run(again));
    EXPECT_EQ((at(5, 0) >> 16) & 0xFF, 0u);
    set_formula_grain_row(installed);
}

TEST_F(FormulaRun, ASeparationFormulaWithoutTablesFails) {
    // Separation channels need the separation tables; with none to load the run ends with nothing changed.
    token_list list{{kRed}, {formula_assign}, {formula_target_channels + 10}};
    EXPECT_FALSE(run(list));
    EXPECT_EQ(at(1, 1), start(1, 1));
}

TEST_F(FormulaRun, APreviewWritesOnlyItsMapClippedToIt) {
    // A map smaller than the picture, marked so that untouched pixels show.
    pixmap32* map = new_pixmap32(4, 6);
    ASSERT_NE(map, nullptr);
    uint32_t* pixels = pixmap32_pixels(map);
    std::fill(pixels, pixels + 24, 0x12345678u);
    token_list list{{kRed}, {formula_assign}, num(4096)};
    const formula_instruction* code = nullptr;
    int16_t count = 0;
    ASSERT_TRUE(compile_formula(list.head(), &code, &count));
    // An area from row 2, column 3, five rows by six columns: its rows land at rows 2 and 3 of the map
    // from column 0; the rest of the area lies past the map.
    const formula_area area = make_formula_area(target_, 2, 3, 7, 9);
    ASSERT_TRUE(run_formula_preview(&area, nullptr, code, count, map));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            EXPECT_EQ(at(x, y), start(x, y)) << "the picture is not changed";
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            const uint32_t p = pixels[y * 6 + x];
            if (y < 2)
                EXPECT_EQ(p, 0x12345678u) << x << "," << y;
            else
                EXPECT_EQ(p, start(x + 3, y) | 0x00FF0000u) << x << "," << y;
        }

    // A formula that only reads and assigns user variables changes no row of the map.
    std::fill(pixels, pixels + 24, 0x12345678u);
    token_list reads{var("a"), {formula_assign}, {kRed}, {formula_add}, {kGreen}};
    ASSERT_TRUE(compile_formula(reads.head(), &code, &count));
    const formula_area whole = make_formula_area(target_, 0, 0, kHeight, kWidth);
    ASSERT_TRUE(run_formula_preview(&whole, nullptr, code, count, map));
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(pixels[i], 0x12345678u);
    free_offscreen_pixmap(map);
}

} // namespace
