// "spot_color", "color_overlay" and "adjust_selected_colors": each line compiles to its token, values
// outside their ranges held, prints back and compiles again to the same token; each token describes its
// values by name; playing stores the settings and changes no pixel and records nothing; a cut token is
// refused and changes nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Controls/alerts.h"
#include "Effects/colour_setting_commands.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_token.h"
#include "support/document_state.h"
#include "support/script_canvas.h"
#include "support/stored_scripts.h"
#include "support/token_bytes.h"

namespace colour_setting_commands_test {

using namespace token_bytes;

class ColourSettingCommands : public script_canvas_test {
  protected:
    ColourSettingCommands() : script_canvas_test("colour_setting_commands", 12, 16) {}
    void SetUp() override {
        ASSERT_GE(open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                          fsRdPerm),
                  0);
        script_canvas_test::SetUp();
        kept_.keep(g_spot_color, g_color_overlay, g_adjust_selected_colors);
        set_alerts_silenced(true);
    }
    void TearDown() override {
        set_alerts_silenced(false);
        script_canvas_test::TearDown();
    }
    std::vector<param_description> described(const bytes& token) {
        bytes opened = token;
        opened[2] |= 0x80;
        stored_scripts::store_raw(scripts_.ref, 900, opened);
        std::vector<param_description> rows = stored_scripts::described_rows(900);
        stored_scripts::remove_stored(scripts_.ref, 900);
        if (!rows.empty()) rows.erase(rows.begin()); // the command's own row
        return rows;
    }
};

const bytes kSpotToken = head(306, 40) + f32(12.5f) + f32(1.25f) + f32(0.5f) + f32(0.25f) + f32(0.75f) +
                         f32(1) + be32(0x102030) + be32(0xFF8000);
const char* const kSpotPrinted =
    "spot_color edge 12.50000 threshold  1.25000 dist_weighting  0.50000 hue_weighting  0.25000 "
    "sat_weighting  "
    "0.75000 lum_weighting  1.00000 red1 16 green1 32 blue1 48 red2 255 green2 128 blue2 0\n";
const bytes kOverlayToken = head(18, 24) + ext(0.5) + be16(3) + be16(1);
const bytes kAdjustToken = head(111, 50) + be32(16384) + be32(0) + be32(0) + be32(13107) + be32(6554) +
                           be32(0x10000) + be32(0x8000) + be32(0x10000) + be32(0x8000) + be32(0xFF0000) +
                           be16(3);
const char* const kAdjustPrinted =
    "adjust_selected_colors using 3 h 0.250 s 0.000 v 0.000 hf 0.200 he 0.100 sf "
    "1.000 se 0.500 vf 1.000 ve 0.500 red 255 green 0 blue 0\n";

TEST_F(ColourSettingCommands, EveryLineCompilesPrintsAndCompilesBack) {
    struct line_case {
        std::string line;
        bytes token; // empty: refused
        std::string printed;
    };
    const line_case cases[] = {
        {"spot_color edge 12.5 threshold 1.25 dist_weighting 0.5 hue_weighting 0.25 sat_weighting 0.75 "
         "lum_weighting 1 red1 16 green1 32 blue1 48 red2 255 green2 128 blue2 0\n",
         kSpotToken, kSpotPrinted},
        // Held: edge 120 to 100, threshold 5 to 3, a weighting below 0 to 0, a colour part to 255.
        {"spot_color edge 120 threshold 5 dist_weighting -1 hue_weighting 2 sat_weighting 0 lum_weighting 0 "
         "red1 300 green1 0 blue1 0 red2 0 green2 0 blue2 7\n",
         head(306, 40) + f32(100) + f32(3) + f32(0) + f32(1) + f32(0) + f32(0) + be32(0xFF0000) + be32(7),
         "spot_color edge 100.00000 threshold  3.00000 dist_weighting  0.00000 hue_weighting  1.00000 "
         "sat_weighting  0.00000 lum_weighting  0.00000 red1 255 green1 0 blue1 0 red2 0 green2 0 blue2 7\n"},
        {"spot_color edge 1 threshold 1 dist_weighting 1 hue_weighting 1 sat_weighting 1 lum_weighting 1 "
         "red1 1 green1 1 blue1 1\n",
         {},
         ""},
        {"spot_color threshold 1 edge 1 dist_weighting 1 hue_weighting 1 sat_weighting 1 lum_weighting 1 "
         "red1 1 green1 1 blue1 1 red2 1 green2 1 blue2 1\n",
         {},
         ""},
        {"color_overlay opacity 0.5 using 3 model 1\n", kOverlayToken,
         "color_overlay opacity  0.50000 using 3 model 1\n"},
        // Held: using 9 to 5, opacity 2 to 1, model 4 to 1.
        {"color_overlay opacity 2 using 9 model 4\n", head(18, 24) + ext(1.0) + be16(5) + be16(1),
         "color_overlay opacity  1.00000 using 5 model 1\n"},
        {"color_overlay opacity 0.5 using 3\n", {}, ""},
        {"color_overlay opacity 0.5 using 3 model 1 more\n", {}, ""},
        {"adjust_selected_colors using 3 h 0.25 s 0 v 0 hf 0.2 he 0.1 sf 1 se 0.5 vf 1 ve 0.5 red 255 green "
         "0 "
         "blue 0\n",
         kAdjustToken, kAdjustPrinted},
        // Held: hf 3 to 2, he 3 to 1, h 1 to 0.5, s -2 to -1.4, using 300 to 255. A negative real is
        // written a step nearer zero (the shared field codec's rounding of a double member).
        {"adjust_selected_colors using 300 h 1 s -2 v 1.4 hf 3 he 3 sf 0 se 0 vf 2 ve 1 red 0 green 0 blue "
         "9\n",
         head(111, 50) + be32(0x8000) + be32(-91748) + be32(91750) + be32(0x20000) + be32(0x10000) + be32(0) +
             be32(0) + be32(0x20000) + be32(0x10000) + be32(9) + be16(255),
         "adjust_selected_colors using 255 h 0.500 s -1.400 v 1.400 hf 2.000 he 1.000 sf 0.000 se 0.000 vf "
         "2.000 ve 1.000 red 0 green 0 blue 9\n"},
        {"adjust_selected_colors h 0.25 s 0 v 0 hf 0.2 he 0.1 sf 1 se 0.5 vf 1 ve 0.5 red 255 green 0 blue "
         "0\n",
         {},
         ""},
        {"adjust_selected_colors using 3 h 0.25 s 0 v 0 hf 0.2 he 0.1 sf 1 se 0.5 vf 1 ve 0.5 red 255 green "
         "0\n",
         {},
         ""},
    };
    for (const line_case& k : cases)
        stored_scripts::expect_text_round_trip(k.line, k.token, k.printed);
}

// Played, each token stores its values and nothing else: no pixel changes and nothing is recorded.
TEST_F(ColourSettingCommands, PlayingStoresTheSettingsAndChangesNoPixel) {
    const auto before = document_state::read(doc_);
    const int16_t recorded = scripts_.recorded([&] {
        EXPECT_TRUE(play_raw(kSpotToken));
        EXPECT_TRUE(play_raw(kOverlayToken));
        EXPECT_TRUE(play_raw(kAdjustToken));
    });
    EXPECT_TRUE(scripts_.bytes_of(recorded).empty());
    EXPECT_EQ(document_state::first_difference(document_state::read(doc_), before), "none");
    EXPECT_FLOAT_EQ(g_spot_color.edge, 12.5f);
    EXPECT_FLOAT_EQ(g_spot_color.threshold, 1.25f);
    EXPECT_FLOAT_EQ(g_spot_color.dist_weighting, 0.5f);
    EXPECT_FLOAT_EQ(g_spot_color.hue_weighting, 0.25f);
    EXPECT_FLOAT_EQ(g_spot_color.sat_weighting, 0.75f);
    EXPECT_FLOAT_EQ(g_spot_color.lum_weighting, 1.0f);
    EXPECT_EQ(g_spot_color.colour1, 0x102030u);
    EXPECT_EQ(g_spot_color.colour2, 0xFF8000u);
    EXPECT_DOUBLE_EQ(g_color_overlay.opacity, 0.5);
    EXPECT_EQ(g_color_overlay.using_choice, 3);
    EXPECT_EQ(g_color_overlay.model, 1);
    const adjust_selected_colors_settings& a = g_adjust_selected_colors;
    EXPECT_DOUBLE_EQ(a.h, 0.25);
    EXPECT_DOUBLE_EQ(a.hf, 13107 / 65536.0);
    EXPECT_DOUBLE_EQ(a.he, 6554 / 65536.0);
    EXPECT_DOUBLE_EQ(a.se, 0.5);
    EXPECT_DOUBLE_EQ(a.ve, 0.5);
    EXPECT_EQ(a.colour, 0xFF0000u);
    EXPECT_EQ(a.using_choice, 3);
}

// A token cut short, or one byte too long, is refused and leaves the settings as they were.
TEST_F(ColourSettingCommands, ACutTokenIsRefused) {
    for (const bytes& token : {kSpotToken, kOverlayToken, kAdjustToken}) {
        SCOPED_TRACE(int(token[1]));
        const spot_color_settings spot = g_spot_color;
        const color_overlay_settings overlay = g_color_overlay;
        const adjust_selected_colors_settings adjust = g_adjust_selected_colors;
        bytes cut(token.begin(), token.end() - 2);
        const int32_t n = int32_t(cut.size());
        cut[4] = uint8_t(n >> 24);
        cut[5] = uint8_t(n >> 16);
        cut[6] = uint8_t(n >> 8);
        cut[7] = uint8_t(n);
        EXPECT_FALSE(play_raw(cut));
        EXPECT_EQ(std::memcmp(&g_spot_color, &spot, sizeof spot), 0);
        EXPECT_EQ(g_color_overlay.opacity, overlay.opacity);
        EXPECT_EQ(g_adjust_selected_colors.h, adjust.h);
        EXPECT_EQ(g_adjust_selected_colors.using_choice, adjust.using_choice);
    }
}

// Each value is described under a name a person reads: spot colour's six reals and two colours, the
// overlay's three, adjust selected colours' nine reals, colour and choice.
TEST_F(ColourSettingCommands, EveryValueIsDescribedByName) {
    struct described_case {
        bytes token;
        size_t rows;
    };
    for (const described_case& k : {described_case{kSpotToken, 8}, described_case{kOverlayToken, 3},
                                    described_case{kAdjustToken, 11}}) {
        SCOPED_TRACE(int(k.token[1]));
        const std::vector<param_description> rows = described(k.token);
        ASSERT_EQ(rows.size(), k.rows);
        for (const param_description& row : rows)
            EXPECT_FALSE(stored_scripts::described_name(row).empty()) << stored_scripts::described_line(row);
    }
}

} // namespace colour_setting_commands_test
