// The Info palette's read-out texts: lengths in every display unit (worked out here from the unit's
// definition), colour components in every colour mode, the dropper's hue, saturation and lightness, the
// document's size rows with their pixel rows, and which tools show the rectangle's values.
#include "Palettes/info_element_procs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Base/number_text.h"
#include "Color/current_colors.h"
#include "Color/hsl_colors.h"
#include "support/dialog_fixture.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

// "%6.2f" of a value without its leading blanks and with the system's decimal separator.
std::string two_places(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    std::string out(text);
    for (char& c : out)
        if (c == '.') c = decimal_separator();
    return out;
}

TEST(InfoReadouts, LengthsInEveryUnit) {
    // 72 pixels at 72 pixels an inch.
    const struct {
        int16_t unit;
        std::string want;
    } rows[] = {
        {1, "72"},
        {2, two_places(1.0)},    // one inch
        {3, two_places(2.54)},   // 2.54 cm
        {4, two_places(72.27)},  // 72.27 points to the inch
        {5, two_places(6.0225)}, // 6.0225 picas to the inch
        {6, two_places(0.5)},    // half a unit of two inches
        {7, two_places(100.0)},  // the length is its own reference
    };
    for (const auto& r : rows)
        EXPECT_EQ(info_measure_text(72, r.unit, 72.0), r.want) << "unit " << r.unit;
    EXPECT_EQ(info_measure_text(-5, 1, 72.0), "-5");
    EXPECT_EQ(info_measure_text(300, 2, 150.0), two_places(2.0));
    EXPECT_EQ(info_measure_text(1234567, 7, 72.0), two_places(100.0)) << "percent always reads 100";
}

TEST(InfoReadouts, ColourComponentsInEveryMode) {
    const struct {
        int16_t mode;
        uint8_t component;
        const char* want;
    } rows[] = {
        {0, 255, "255"}, {0, 0, "0"},    {0, 10, "10"}, {1, 255, "100%"}, {1, 128, "50%"},
        {1, 2, "0%"},    {2, 255, "FF"}, {2, 10, "A"},  {2, 0, "0"},      {9, 7, "7"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(format_color_component(r.mode, r.component), r.want)
            << "mode " << r.mode << " component " << int(r.component);
}

// The dropper's lines from the packed HSL value: the hue byte out of 256 (blue 0, red 85, green 170),
// saturation and lightness out of 255.
TEST(InfoReadouts, TheDroppersHueSaturationAndLightness) {
    const struct {
        const char* what;
        uint32_t hsl;
        const char* hue;
        const char* saturation;
        const char* lightness;
    } rows[] = {
        {"blue", 0x00FF8000, "0%", "100%", "50%"},
        {"magenta", 0x2AFF8000, "16%", "100%", "50%"},
        {"red", 0x55FF8000, "33%", "100%", "50%"},
        {"yellow", 0x80FF8000, "50%", "100%", "50%"},
        {"green", 0xAAFF8000, "66%", "100%", "50%"},
        {"cyan", 0xD5FF8000, "83%", "100%", "50%"},
        {"hue 255", 0xFFFF8000, "99%", "100%", "50%"},
        {"white", 0x0000FF00, "0%", "0%", "100%"},
        {"black", 0x00000000, "0%", "0%", "0%"},
        {"a grey keeps its hue", 0x55008000, "33%", "0%", "50%"},
        {"the top byte is not read", 0x550180FF, "33%", "0%", "50%"},
    };
    for (const auto& r : rows) {
        const std::vector<std::string> texts = info_hsl_texts(r.hsl);
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[0], r.hue) << r.what;
        EXPECT_EQ(texts[1], r.saturation) << r.what;
        EXPECT_EQ(texts[2], r.lightness) << r.what;
    }
    // The pure colours' hues are those the conversion gives.
    for (const auto& [rgb, hue] :
         {std::pair{0x0000FFu, "0%"}, std::pair{0xFF0000u, "33%"}, std::pair{0x00FF00u, "66%"}})
        EXPECT_EQ(info_hsl_texts(rgb_to_hsl(rgb))[0], hue) << std::hex << rgb;
}

// The current colour's own HSL form is read, not the one its RGB value converts to: after a drag to pure
// red (which comes back as 0xFF0101, saturation 254) the line reads 100%, and a grey keeps its hue.
TEST(InfoReadouts, TheCurrentColoursOwnHslForm) {
    const paint_color_state kept = paint_colors;
    paint_colors.primary_hsl = 0x55FF8000;
    paint_colors.primary = hsl_to_rgb(paint_colors.primary_hsl) & 0xFFFFFF;
    ASSERT_EQ(rgb_to_hsl(paint_colors.primary) >> 16 & 0xFF, 254u);
    EXPECT_EQ(current_color_hsl_texts(), (std::vector<std::string>{"33%", "100%", "50%"}));
    paint_colors.primary_hsl = 0xAA004000;
    paint_colors.primary = hsl_to_rgb(paint_colors.primary_hsl) & 0xFFFFFF;
    EXPECT_EQ(current_color_hsl_texts(), (std::vector<std::string>{"66%", "0%", "25%"}));
    paint_colors = kept;
}

TEST(InfoReadouts, OnlyTheRectangleToolsShowItsValues) {
    for (int16_t kind = 1; kind <= 28; ++kind) {
        const bool want =
            kind == 2 || kind == 3 || kind == 4 || kind == 7 || kind == 8 || kind == 14 || kind == 15;
        EXPECT_EQ(info_rect_tool(kind), want) << kind;
    }
}

TEST(InfoReadouts, ThePreviewKeepsTheDocumentsProportions) {
    canvas wide{}, tall{};
    wide.bounds = Rect{0, 0, 100, 400};
    tall.bounds = Rect{0, 0, 300, 100};
    const Rect area{10, 20, 110, 220}; // 100 high, 200 wide
    const struct {
        const canvas* document;
        Rect want;
    } rows[] = {
        {&wide, Rect{35, 20, 85, 220}},   // 200 x 50, centred down
        {&tall, Rect{10, 103, 110, 136}}, // 33 x 100, centred across: (200 - 33) / 2 = 83
        {nullptr, area},
    };
    for (const auto& r : rows) {
        const Rect got = info_preview_place(r.document, area);
        EXPECT_EQ(std::memcmp(&got, &r.want, sizeof(Rect)), 0)
            << got.top << " " << got.left << " " << got.bottom << " " << got.right;
    }
}

struct InfoDocument : DialogFixture {
    int16_t file = -1;
    void SetUp() override {
        DialogFixture::SetUp();
        file = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                       fsRdPerm);
        ASSERT_GE(file, 0);
    }
    void TearDown() override {
        close_resource_file(file);
        DialogFixture::TearDown();
    }
};

TEST_F(InfoDocument, SizeRowsFollowTheUnitWithTheirPixelRows) {
    canvas document{};
    document.bounds = Rect{0, 0, 150, 300};
    document.canvas_resolution = 150.0f;
    document.canvas_resolution_unit = 1;
    const std::vector<std::string> pixels = info_docinfo_rows(&document, 1);
    const std::vector<std::string> want_pixels = {"Width:",
                                                  "300 pixels",
                                                  "",
                                                  "Height:",
                                                  "150 pixels",
                                                  "",
                                                  "Resolution:",
                                                  two_places(150.0).substr(0, two_places(150.0).size() - 1) +
                                                      " pixels/inch"};
    EXPECT_EQ(pixels, want_pixels);
    const std::vector<std::string> inches = info_docinfo_rows(&document, 2);
    const std::vector<std::string> want_inches = {"Width:",      two_places(2.0) + " inches", "(300 pixels)",
                                                  "Height:",     two_places(1.0) + " inches", "(150 pixels)",
                                                  "Resolution:", want_pixels.back()};
    EXPECT_EQ(inches, want_inches);
    document.canvas_resolution_unit = 2;
    document.canvas_resolution = 254.0f;
    EXPECT_EQ(info_docinfo_rows(&document, 7)[1], two_places(100.0) + " percent");
    EXPECT_EQ(info_docinfo_rows(&document, 7).back(),
              two_places(100.0).substr(0, two_places(100.0).size() - 1) + " pixels/cm");
    EXPECT_TRUE(info_docinfo_rows(nullptr, 1).empty());
}

} // namespace
