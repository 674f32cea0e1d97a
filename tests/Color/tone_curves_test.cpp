// The tone curves and the brightness and contrast curve against their definitions (doubles here), the
// composition of the four curves into the channel tables, and the row mappers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "Base/current_document.h"
#include "Color/allocation_tables.h"
#include "Color/channel_luts.h"
#include "Color/colour_startup.h"
#include "Color/tone_curves.h"

namespace tone_curves_test {

// Some document must be current for the curves to reach the tables; the tables only look that it is.
class WithADocument : public ::testing::Test {
  protected:
    void SetUp() override {
        kept_ = current_canvas;
        // These 16 bytes are no real canvas: the pointer may be compared with null, but no field
        // may be read through it.
        current_canvas = reinterpret_cast<canvas*>(&stand_in_);
        reset_channel_luts();
    }
    void TearDown() override {
        // The channel tables are shared by the whole process, so they go back to the identity for
        // whichever test runs next.
        current_canvas = kept_;
        reset_channel_luts();
    }
    canvas* kept_ = nullptr;
    alignas(16) unsigned char stand_in_[16] = {};
};

struct curve_case {
    int brightness, contrast;
    int at[5]; // the byte curve at 0, 64, 128, 192, 255
};

// The expected bytes fit powers between 1/4 and 4. At brightness 0 the input 64 gives (64/255)^4 x
// 255 = 1.01, listed as 1; at brightness 100 the exponent is 1/4 and the result 180.
TEST(ToneCurve, ByteCurvesOfTheFourExtremes) {
    const curve_case cases[] = {
        {100, 50, {0, 180, 215, 238, 255}}, {0, 50, {0, 1, 16, 82, 255}},
        {50, 100, {0, 8, 129, 247, 255}},   {50, 0, {0, 107, 128, 148, 255}},
        {50, 50, {0, 64, 128, 192, 255}},
    };
    const int inputs[] = {0, 64, 128, 192, 255};
    for (const curve_case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.brightness << " " << k.contrast);
        tone_curve curve;
        curve.brightness = int16_t(k.brightness);
        curve.contrast = int16_t(k.contrast);
        build_tone_curve(&curve);
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(curve.byte_curve[inputs[j]], k.at[j]) << "input " << inputs[j];
        // Building reads the two settings and must leave them as they were.
        EXPECT_EQ(curve.brightness, k.brightness) << "the values are kept";
        EXPECT_EQ(curve.contrast, k.contrast);
    }
    // Only the contrast is set, so this case also relies on the brightness a new record starts
    // with.
    tone_curve steep;
    steep.contrast = 100;
    build_tone_curve(&steep);
    // Input 127 falls just below one half, on the lower branch: (2 x 127/255)^4 / 2 x 255 = 125.5,
    // rounded to 126. Its neighbour 128 gives 129 in the table above.
    EXPECT_EQ(steep.byte_curve[127], 126);
}

TEST(ToneCurve, TheNeutralCurveIsTheReset) {
    tone_curve curve;
    curve.brightness = 50;
    curve.contrast = 50;
    // No entry of a built curve is negative, so one that the build skipped would show.
    for (int i = 0; i < 256; ++i)
        curve.curve[i] = -1;
    build_tone_curve(&curve);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(curve.byte_curve[i], i);
        // This is i x 65536 / 255 rounded to the nearest: the quotient, plus 1 when twice the
        // remainder reaches 255. For i = 128 the quotient is 32896 and the remainder 128, so the
        // entry is 32897.
        EXPECT_EQ(curve.curve[i], int32_t(int64_t(i) * 65536 / 255 + (int64_t(i) * 65536 % 255 * 2 >= 255)))
            << i;
    }
    EXPECT_EQ(curve.curve[255], 0x10000);
}

// The 16.16 form and the byte form of every entry say the same curve.
TEST(ToneCurve, TheTwoFormsAgree) {
    for (int b : {0, 20, 50, 77, 100})
        for (int c : {0, 31, 50, 100}) {
            tone_curve curve;
            curve.brightness = int16_t(b);
            curve.contrast = int16_t(c);
            build_tone_curve(&curve);
            // The allowed gap is half a byte step for the rounding of the byte form plus one unit
            // of the 16.16 form, expressed in byte steps.
            for (int i = 0; i < 256; ++i)
                ASSERT_NEAR(curve.curve[i] / 65536.0 * 255.0, curve.byte_curve[i], 0.5 + 255.0 / 65536)
                    << b << " " << c << " " << i;
        }
}

// The master curve acts after each colour curve and alone on the top byte.
TEST_F(WithADocument, TheMasterCurveActsAfterEachColourCurve) {
    tone_curve red, green, blue, master;
    tone_curve* records[] = {&red, &green, &blue, &master};
    for (int i = 0; i < 4; ++i)
        tone_curves[i] = records[i];
    // The reset reaches the records through the global pointers, so these have to be set first.
    reset_tone_curves();
    for (int i = 0; i < 256; ++i) {
        // The curves are chosen so that the order of composition matters. For k = 100 red gives
        // 155 and the master then 255; the master first would give 200 and red then 55.
        red.byte_curve[i] = int16_t(255 - i);
        green.byte_curve[i] = int16_t(i / 2);
        blue.byte_curve[i] = int16_t((i * 7) & 0xFF);
        master.byte_curve[i] = int16_t(i < 128 ? i * 2 : 255);
    }
    build_channel_luts_from_curves(0, 255);
    for (int k = 0; k < 256; ++k) {
        EXPECT_EQ(channel_luts.red[k], master.byte_curve[red.byte_curve[k]]);
        EXPECT_EQ(channel_luts.green[k], master.byte_curve[green.byte_curve[k]]);
        EXPECT_EQ(channel_luts.blue[k], master.byte_curve[blue.byte_curve[k]]);
        EXPECT_EQ(channel_luts.top[k], master.byte_curve[k]);
    }
    // Only the entries asked for change.
    reset_channel_luts();
    // Both ends of the range are included: 10 to 12 are rebuilt, while 9 and 13 keep the identity
    // of the reset.
    build_channel_luts_from_curves(10, 12);
    EXPECT_EQ(channel_luts.red[9], 9);
    EXPECT_EQ(channel_luts.red[10], master.byte_curve[245]);
    EXPECT_EQ(channel_luts.red[13], 13);
    // The records are locals of this test, so the global pointers must not outlive them.
    for (tone_curve*& p : tone_curves)
        p = nullptr;
}

TEST(ToneCurve, NoDocumentNoTables) {
    canvas* kept = current_canvas;
    current_canvas = nullptr;
    tone_curve master;
    for (int i = 0; i < 256; ++i)
        master.byte_curve[i] = 0;
    // One all-zero curve fills all four places, so a build that went ahead would leave 0 in every
    // table; 200 at entry 200 shows that none did.
    tone_curve* records[] = {&master, &master, &master, &master};
    for (int i = 0; i < 4; ++i)
        tone_curves[i] = records[i];
    reset_channel_luts();
    build_channel_luts_from_curves(0, 255);
    EXPECT_EQ(channel_luts.red[200], 200);
    for (tone_curve*& p : tone_curves)
        p = nullptr;
    current_canvas = kept;
}

// The curve in doubles: the gamma x^B, then the S-curve of exponent A about one half.
double reference_curve(double x, double brightness, double contrast) {
    // The exponentials turn a setting of 0 into an exponent of 1, which changes nothing, and
    // opposite settings into reciprocal exponents.
    const double a = std::exp(contrast), b = std::exp(-brightness);
    const double p = std::pow(x, b);
    // Both halves give one half at p = 0.5, so the curve has no jump there.
    return p < 0.5 ? std::pow(2 * p, a) / 2 : 1 - std::pow(2 - 2 * p, a) / 2;
}

TEST(BrightnessContrastCurve, MatchesItsDefinitionOverTheSlidersRange) {
    // The outermost values are about 1.386, whose exponential is just under 4, so the exponents
    // run from about 1/4 to 4.
    const double values[] = {-90832 / 65536.0, -0.7, -0.25, 0, 0.02, 0.5, 1.0, 90832 / 65536.0};
    for (double b : values)
        for (double c : values) {
            // The reference below gets these rounded values back as doubles, so the rounding to
            // 16.16 is not counted as an error of the tables.
            const int32_t b16 = int32_t(std::lround(b * 65536)), c16 = int32_t(std::lround(c * 65536));
            brightness_contrast_luts(b16, c16);
            SCOPED_TRACE(testing::Message() << b << " " << c);
            // The flag asks for both settings to be exactly 0; even 0.02, which hardly bends the
            // curve, must clear it.
            EXPECT_EQ(channel_luts.identity, b16 == 0 && c16 == 0);
            EXPECT_EQ(channel_luts.top[0], 0);
            EXPECT_EQ(channel_luts.top[255], 255);
            for (int i = 0; i < 256; ++i) {
                const double want = reference_curve(i / 255.0, b16 / 65536.0, c16 / 65536.0) * 255;
                // The tables may be about one byte step off the exact curve, so they need not
                // round to the nearest.
                ASSERT_NEAR(channel_luts.top[i], want, 1.01) << "entry " << i;
                ASSERT_EQ(channel_luts.red[i], channel_luts.top[i]);
                ASSERT_EQ(channel_luts.green[i], channel_luts.top[i]);
                ASSERT_EQ(channel_luts.blue[i], channel_luts.top[i]);
            }
        }
    reset_channel_luts();
}

TEST(BrightnessContrastCurve, WhichWayEachValueBends) {
    brightness_contrast_luts(0, 0);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(channel_luts.top[i], i);
    EXPECT_TRUE(channel_luts.identity);
    // 0x8000 is 0.5 in 16.16. The exponent e^-0.5 is about 0.61 and lifts entry 128 to about 168.
    brightness_contrast_luts(0x8000, 0);
    EXPECT_GT(channel_luts.top[128], 128) << "brighter midtones";
    brightness_contrast_luts(-0x8000, 0);
    EXPECT_LT(channel_luts.top[128], 128);
    // Here the exponent is e^0.5, about 1.65, which takes entry 64 down to about 41.
    brightness_contrast_luts(0, 0x8000);
    EXPECT_LT(channel_luts.top[64], 64) << "steeper about one half";
    EXPECT_GT(channel_luts.top[192], 192);
    brightness_contrast_luts(0, -0x8000);
    EXPECT_GT(channel_luts.top[64], 64);
    EXPECT_LT(channel_luts.top[192], 192);
    // Beyond the sliders (a script's values are not held to them) the ends still hold.
    brightness_contrast_luts(5 * 65536, -4 * 65536);
    // 0 and 1 stay put under any positive exponent, however extreme the settings.
    EXPECT_EQ(channel_luts.top[0], 0);
    EXPECT_EQ(channel_luts.top[255], 255);
    reset_channel_luts();
}

TEST(ChannelLuts, RowMappersAndStartUp) {
    ASSERT_TRUE(alloc_channel_luts());
    EXPECT_TRUE(channel_luts.identity);
    // The tables are written directly and the identity flag stays set, so the row mappers must go
    // by the entries and not by the flag.
    for (int i = 0; i < 256; ++i) {
        channel_luts.red[i] = uint8_t(255 - i);
        channel_luts.green[i] = uint8_t(i / 2);
        channel_luts.blue[i] = uint8_t((i * 7) & 0xFF);
        channel_luts.top[i] = uint8_t(i ^ 0x5A);
    }
    std::vector<uint32_t> row;
    for (uint32_t i = 0; i < 300; ++i)
        row.push_back(i * 0x01030507u);
    // The fill makes a pixel that the mapper left out stand out.
    std::vector<uint32_t> out(row.size(), 0xDEADBEEF);
    apply_channel_luts_row(row.data(), out.data(), int32_t(row.size()));
    for (size_t i = 0; i < row.size(); ++i) {
        const uint32_t p = row[i];
        // The top byte passes through unchanged. Pixel 0x01030507 becomes 0x01FC0231: 3 to 252, 5
        // to 2, 7 to 49.
        EXPECT_EQ(out[i], (p & 0xFF000000u) | uint32_t(255 - ((p >> 16) & 0xFF)) << 16 |
                              uint32_t(((p >> 8) & 0xFF) / 2) << 8 | uint32_t(((p & 0xFF) * 7) & 0xFF));
    }
    std::vector<uint32_t> alpha(row.size(), 0);
    // The counterpart maps the top byte alone and copies the rest: 0x01030507 becomes 0x5B030507.
    apply_alpha_lut_row(row.data(), alpha.data(), int32_t(row.size()));
    for (size_t i = 0; i < row.size(); ++i)
        EXPECT_EQ(alpha[i], (row[i] & 0x00FFFFFFu) | uint32_t((row[i] >> 24) ^ 0x5A) << 24);
    // In place, and nothing for a count of 0 or less.
    std::vector<uint32_t> same = row;
    // Source and destination are the same buffer here, so each pixel must be read before it is
    // overwritten.
    apply_channel_luts_row(same.data(), same.data(), int32_t(same.size()));
    EXPECT_EQ(same, out);
    std::vector<uint32_t> untouched = row;
    apply_channel_luts_row(row.data(), untouched.data(), 0);
    apply_channel_luts_row(row.data(), untouched.data(), -5);
    apply_alpha_lut_row(row.data(), untouched.data(), -1);
    EXPECT_EQ(untouched, row);
    // A second allocation must succeed as well and bring the identity back, which also clears this
    // test's entries away for later tests.
    ASSERT_TRUE(alloc_channel_luts());
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(channel_luts.blue[i], i);
}

} // namespace tone_curves_test
