// Palette text through the kit's fonts: widths with kerning, tab stops and line ends in drawing, the
// bitmap path only for small whole sizes on whole rows, labels cut with an ellipsis within their field,
// and numbers typed into a slider's text box turned into its value by the value format.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Controls/custom_slider.h"
#include "DrawKit/font.h"
#include "DrawKit/pixmap.h"
#include "Palettes/palette_drawing.h"
#include "Palettes/palette_slider.h"
#include "Palettes/palette_text.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_string.h"

namespace {

std::vector<unsigned char> pstr(const std::string& s) {
    std::vector<unsigned char> p(256, 0);
    p[0] = uint8_t(s.size());
    std::memcpy(p.data() + 1, s.data(), s.size());
    return p;
}
class PaletteText : public ::testing::Test {
  protected:
    void SetUp() override {
        main_ref = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                           fsRdPerm);
        ASSERT_GT(main_ref, 0);
        ASSERT_TRUE(init_palette_drawing());
        ASSERT_NE(palette_font, nullptr);
        ASSERT_NE(map.data, nullptr);
        std::memset(map.data, 0, size_t(map.row_bytes) * size_t(map.height));
    }
    void TearDown() override { close_resource_file(main_ref); }
    int32_t advance(char c, int32_t size = kPaletteTextSize) {
        return advance_font_glyph(palette_font, uint8_t(c), size);
    }
    int32_t kern(char a, char b, int32_t size = kPaletteTextSize) {
        return int32_t(
            std::nearbyint(double(palette_font->GetKerning(uint8_t(a), uint8_t(b))) * size / 65536.0));
    }
    // The pen after drawing the text from (0, 20).
    int32_t pen_after(const char* text, int32_t size = kPaletteTextSize) {
        FixedPoint pen{0, 20 << 16};
        draw_font_text(map, palette_font, text, size, pen, 0, 0x10000, 0, false);
        return pen.h;
    }
    int32_t bitmaps() {
        int32_t uses, sizes, glyphs, caches, count, bytes;
        palette_font->GetCacheStats(uses, sizes, glyphs, caches, count, bytes);
        return count;
    }
    int16_t main_ref = -1;
    CPixmap map{LongRect{0, 0, 200, 40}, kPixelDepth32};
};

TEST_F(PaletteText, WidthsKerningTabsAndLineEnds) {
    EXPECT_EQ(measure_font_text(nullptr, TQXString31("AV"), kPaletteTextSize), 0);
    EXPECT_EQ(measure_font_text(palette_font, TQXString31("AV"), kPaletteTextSize),
              advance('A') + kern('A', 'V') + advance('V'));
    // A tab stop every 2.5 ems: 25 pixels at 10.
    const int32_t tab = 25 << 16;
    ASSERT_LT(advance('i'), tab);
    const struct {
        const char* text;
        int32_t pen;
    } rows[] = {
        {"", 0},
        {"\r\n", 0},
        {"\t", tab},
        {"\t\t", 2 * tab},
        {"i\t", tab},
        // The character after a tab gets no kerning with it.
        {"\tV", tab + advance('V')},
        {"AV", advance('A') + kern('A', 'V') + advance('V')},
        {"A\rV", advance('A') + advance('V')},
    };
    for (const auto& r : rows)
        EXPECT_EQ(pen_after(r.text), r.pen) << '"' << r.text << '"';
    // One pixel past a stop goes on to the next.
    FixedPoint pen{tab + 0x10000, 20 << 16};
    const int32_t start = pen.h;
    draw_font_text(map, palette_font, "\t", kPaletteTextSize, pen, 0, 0x10000, 0, false);
    EXPECT_EQ(pen.h, start + tab);

    const std::vector<unsigned char> label = pstr("Opacity");
    EXPECT_EQ(palette_text_width(label.data()),
              (measure_font_text(palette_font, TQXString31("Opacity"), kPaletteTextSize) + 0x8000) >> 16);
}

TEST_F(PaletteText, SmallWholeSizesOnWholeRowsUseTheBitmapCache) {
    const struct {
        int32_t size;
        int32_t pen_v;
        bool cached;
    } rows[] = {
        {10 << 16, 20 << 16, true},
        {0xA8000, 20 << 16, false},  // 10.5
        {10 << 16, 0x38000, false},  // a pen at 3.5
        {20 << 16, 20 << 16, false}, // not below 20
    };
    const char* texts[] = {"Kq", "Mw", "Zx", "Pb"};
    int i = 0;
    for (const auto& r : rows) {
        const int32_t before = bitmaps();
        FixedPoint pen{0, r.pen_v};
        draw_font_text(map, palette_font, texts[i++], r.size, pen, 0xFF0000, 0x10000, 0, false);
        EXPECT_EQ(bitmaps() > before, r.cached) << r.size << " at " << r.pen_v;
    }
    // Either way the text is drawn.
    bool inked = false;
    for (int32_t y = 0; y < map.height && !inked; ++y)
        for (int32_t x = 0; x < map.width && !inked; ++x)
            inked = (map.GetPixel(int16_t(x), int16_t(y)) & 0xFF0000u) != 0;
    EXPECT_TRUE(inked);
}

TEST_F(PaletteText, LabelsEndInAnEllipsisWithinTheirField) {
    std::vector<unsigned char> fits = pstr("Grain");
    EXPECT_FALSE(fit_text_with_ellipsis(fits.data(), 200, 32));
    EXPECT_EQ(pstring_text(fits.data()), "Grain");

    std::vector<unsigned char> wide = pstr("Brush Loading and Bleed");
    const int16_t room = int16_t(palette_text_width(wide.data()) / 2);
    EXPECT_TRUE(fit_text_with_ellipsis(wide.data(), room, 32));
    const std::string cut = pstring_text(wide.data());
    ASSERT_GE(cut.size(), 4u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    EXPECT_EQ(std::string("Brush Loading and Bleed").rfind(cut.substr(0, cut.size() - 3), 0), 0u);
    EXPECT_LE(palette_text_width(wide.data()), room);

    // A name that fills its 31-character field, one pixel too wide: the ellipsis still fits the field.
    std::vector<unsigned char> full = pstr(std::string(31, 'i'));
    EXPECT_TRUE(fit_text_with_ellipsis(full.data(), int16_t(palette_text_width(full.data()) - 1), 32));
    EXPECT_LE(full[0], 31);
    EXPECT_EQ(pstring_text(full.data()).substr(full[0] - 3), "...");

    // One character is kept before the ellipsis however narrow the room.
    std::vector<unsigned char> one = pstr("WW");
    EXPECT_TRUE(fit_text_with_ellipsis(one.data(), 1, 32));
    EXPECT_EQ(pstring_text(one.data()), "W...");
}

TEST(TypedSliderValues, EachFormatTurnsTheNumberIntoTheValue) {
    const struct {
        int16_t format;
        double typed;
        bool taken;
        int32_t value;
    } rows[] = {
        {1, 180, true, 205887},                     // degrees to radians
        // A diameter gives the logarithm of its radius: the box shows 2 e^v, the number typed.
        {2, 2, true, 0},          {2, 0, false, 0}, // no logarithm of 0
        {2, 10, true, 105476},    {2, 40, true, 196328},
        {2, 100, true, 256378},   {2, 1, true, -45425}, // ln 0.5 truncated toward zero
        {2, -3, false, 0},        {3, 1.5, true, 0x18000},
        {4, -0.25, true, -16383}, // truncated toward zero after adding a half
        {6, 2.7, true, 0x20000},  {11, 3.9, true, 0x30000},
        {7, 50, true, 0x8000},    {10, 50, true, 0x18000},
        {8, 1, true, 0},          {9, 0, false, 0},
        {9, -1, false, 0},        {8, 1e300, true, int32_t(std::log(1e300) * 65536 + 0.5)},
        {3, 1e300, false, 0}, // too large for a value
        {3, INFINITY, false, 0},  {3, NAN, false, 0},
        {0, 5, false, 0},         {-1, 5, false, 0},
    };
    for (const auto& r : rows) {
        int32_t v = 12345;
        EXPECT_EQ(typed_slider_value(r.typed, r.format, &v), r.taken) << r.format << " " << r.typed;
        EXPECT_EQ(v, r.taken ? r.value : 12345) << r.format << " " << r.typed;
    }
    // A typed size comes back as the diameter the box shows, whatever it was.
    for (double typed : {1.5, 6.3, 10.0, 37.4, 40.0, 100.0, 750.0}) {
        int32_t v = 0;
        ASSERT_TRUE(typed_slider_value(typed, 2, &v));
        EXPECT_NEAR(2.0 * std::exp(v / 65536.0), typed, 0.0005 * typed) << typed;
    }
}

TEST(TypedSliderValues, TheTextBoxSetsTheControlSilentlyOrLeavesIt) {
    slider_object s;
    s.value_type = 7;
    int32_t bound = 0x4000;
    const Rect r{0, 0, 12, 100};
    s.slider = new_slider(&r, 0, 0x10000, &bound, nullptr, nullptr, nullptr, nullptr, 655, false);
    ASSERT_NE(s.slider, nullptr);
    const struct {
        int16_t format;
        const char* typed;
        int32_t value;
    } rows[] = {
        {7, "50", 0x8000},   {7, "", 0x8000}, // empty text keeps the value
        {7, "abc", 0x8000},                   // not a number
        {7, "250", 0x10000},                  // clamped to the control's range
        {9, "0", 0x10000},                    // no logarithm: kept
        {-1, "10", 0x10000},                  // takes no typed values
        {10, "-50", 0x8000},
    };
    for (const auto& row : rows) {
        s.value_type = row.format;
        apply_slider_text(pstr(row.typed).data(), &s);
        EXPECT_EQ(bound, row.value) << row.format << " \"" << row.typed << '"';
    }
    list_remove_and_free(reinterpret_cast<list_node*>(s.slider));
    s.slider = nullptr;
}

} // namespace
