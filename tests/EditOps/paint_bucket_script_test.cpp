// The paint bucket's and the Fill command's script lines compile, print as the engine prints them (values
// held to their ranges) and compile back to the same tokens; lines with a missing keyword, a bad number or
// more text are refused. Played, a token cut short or out of range changes nothing it should not and
// records nothing; a fill source outside 0..3, or the clone source without a clone document, fills with the
// colour; "opac_fill_3" fills at its opacity.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Brushes/clone_state.h"
#include "Color/current_colors.h"
#include "Controls/alerts.h"
#include "EditOps/fill_command.h"
#include "EditOps/fill_tool_settings.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Scripts/playback_state.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/saved_globals.h"
#include "support/stored_scripts.h"
#include "support/token_hex.h"
#include "support/undo_lists.h"

namespace paint_bucket_script_test {

constexpr int16_t kHeight = 30, kWidth = 40;

class PaintBucketScript : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("bucket_script")); }
    void SetUp() override {
        kept_.keep(current_canvas, g_paint_bucket, fill_kept, clone_source_document);
        set_alerts_silenced(true);
        reset_undo_pool_for_testing();
        scripts_.start("bucket_script");
        c_ = new_canvas(kHeight, kWidth, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(c_, nullptr);
        current_canvas = c_;
        clone_source_document = nullptr;
        set_primary_and_secondary_colors(0x00336699u, 0);
    }
    void TearDown() override {
        dispose_test_canvas(c_);
        reset_undo_pool_for_testing();
        scripts_.stop();
        set_alerts_silenced(false);
        kept_.put_back();
    }
    uint32_t pixel(int x, int y) {
        uint32_t v = 0;
        slot_database(c_->image_plane)->pb_get(int16_t(y), int16_t(x), 1, &v);
        return v;
    }
    std::vector<uint32_t> pixels() {
        std::vector<uint32_t> out;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                out.push_back(pixel(x, y));
        return out;
    }
    // Plays the stored script while a recorder takes what it records; the recorded bytes.
    std::vector<uint8_t> play_recorded(int16_t id, bool* played) {
        const int16_t recorded = scripts_.recorded([&] { *played = scripts_.play(id); });
        return scripts_.bytes_of(recorded);
    }
    canvas* c_ = nullptr;
    pictest::layer_scripts scripts_;
    saved_globals kept_;
};

TEST_F(PaintBucketScript, EachLineCompilesPrintsAndCompilesBack) {
    struct line_case {
        const char* text;
        const char* printed; // null: refused
    } cases[] = {
        {"paint_bucket_options_5 layer 0 with 1 tolerance 300 feather 4 antialias 1\n",
         "paint_bucket_options_5 layer 0 with 1 tolerance 255 feather 4 antialias 1\n"},
        {"paint_bucket_options_5 layer 0 with 1 tolerance -3 feather 256 antialias 2\n",
         "paint_bucket_options_5 layer 0 with 1 tolerance 0 feather 255 antialias 1\n"},
        {"paint_bucket_options_3 layer 1 with 1\n", "paint_bucket_options_3 layer 1 with 1\n"},
        {"paint_bucket_click_3 x 5 y -7\n", "paint_bucket_click_3 x 5 y -7\n"},
        {"paint_bucket_limit_rect top 1 left 2 bottom 30 right 40\n",
         "paint_bucket_limit_rect top 1 left 2 bottom 30 right 40\n"},
        {"paint_bucket_options what 4 with 3 direction 9\n", "paint_bucket_options what 4 with 3 direction 8\n"},
        {"paint_bucket_click x -12 y 3\n", "paint_bucket_click x -12 y 3\n"},
        {"fill with 3\n", "fill with 3\n"},
        {"fill\n", "fill with 0\n"},
        {"fill with 30\n", "fill with 20\n"},
        {"fill_3 with 2\n", "fill_3 with 2\n"},
        {"opac_fill_3 with 0 opacity 0.5\n", "opac_fill_3 with 0 opacity  0.50000\n"},
        {"opac_fill_3 with 1 opacity 3\n", "opac_fill_3 with 1 opacity  1.00000\n"},
        {"mask_threshold_slider 50 percent\n", "mask_threshold_slider 50 percent\n"},
        {"seed_fill_data hue min 10 max 20 saturation min 0 max 255 value min 5 max 6\n",
         "seed_fill_data hue min 10 max 20 saturation min 0 max 255 value min 5 max 6\n"},
        {"seed_fill_data hue min 10 max 20 wraps saturation min 1 max 2 value min 300 max 4 and more\n",
         "seed_fill_data hue min 10 max 20 wraps saturation min 1 max 2 value min 255 max 4\n"},
        {"seed_fill_data hue min 10 max 20\n", nullptr},
        {"mask_threshold_slider 50\n", nullptr},
        {"paint_bucket_options_5 layer 0 with 1 tolerance 3\n", nullptr},
        {"paint_bucket_click_3 x 5 y 7 more\n", nullptr},
        {"paint_bucket_limit_rect top 1 left 2 bottom 30\n", nullptr},
        {"fill_3\n", nullptr},
        {"opac_fill_3 with 1 opacity x\n", nullptr},
    };
    for (const line_case& k : cases) {
        SCOPED_TRACE(k.text);
        const int16_t id = scripts_.compile(k.text);
        if (k.printed == nullptr) {
            EXPECT_LT(id, 0);
            continue;
        }
        ASSERT_GE(id, 0);
        const std::vector<uint8_t> token = scripts_.bytes_of(id);
        EXPECT_EQ(scripts_.printed(id), k.printed);
        const int16_t again = scripts_.compile(k.printed);
        ASSERT_GE(again, 0);
        EXPECT_EQ(scripts_.bytes_of(again), token);
    }
}

// The tokens of the field-row commands, byte for byte as they have always been written, and their lines.
TEST_F(PaintBucketScript, TheFieldRowCommandsWriteTheirTokensAsEver) {
    struct Case {
        const char* text;
        const char* token;
        const char* printed;
    };
    // Values are held to the ranges compile gives them; a number past 16 bits is held to 16 bits, where
    // the lines once wrapped it (a line no print gives).
    const Case cases[] = {
        {"paint_bucket_options_3 layer 300 with -2\n", "00 74 00 00 00 00 00 0c 00 ff 00 00",
         "paint_bucket_options_3 layer 255 with 0\n"},
        {"paint_bucket_click_3 x -32768 y 7\n", "00 75 00 00 00 00 00 0c 80 01 00 07",
         "paint_bucket_click_3 x -32767 y 7\n"},
        {"paint_bucket_options_5 layer 1 with 2 tolerance 300 feather -1 antialias 5\n",
         "01 0a 00 00 00 00 00 12 00 01 00 02 00 ff 00 00 00 01",
         "paint_bucket_options_5 layer 1 with 2 tolerance 255 feather 0 antialias 1\n"},
        {"paint_bucket_limit_rect top -1 left 2 bottom 30 right 40000\n",
         "00 58 00 00 00 00 00 10 ff ff 00 02 00 1e 7f ff",
         "paint_bucket_limit_rect top -1 left 2 bottom 30 right 32767\n"},
        {"paint_bucket_options what 21 with 3 direction 9\n", "00 33 00 00 00 00 00 0e 00 14 00 03 00 08",
         "paint_bucket_options what 20 with 3 direction 8\n"},
        {"paint_bucket_click x -12 y 40000\n", "00 34 00 00 00 00 00 0c ff f4 7f ff",
         "paint_bucket_click x -12 y 32767\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const int16_t id = scripts_.compile(c.text);
        ASSERT_GE(id, 0);
        EXPECT_EQ(token_hex(scripts_.bytes_of(id)), c.token);
        EXPECT_EQ(scripts_.printed(id), c.printed);
    }
}

// A token cut short, or whose length disagrees with its form, is refused: the settings and the document
// stay, nothing is recorded.
TEST_F(PaintBucketScript, ATokenCutShortChangesNothingAndRecordsNothing) {
    const char* lines[] = {
        "paint_bucket_options_5 layer 1 with 1 tolerance 9 feather 4 antialias 0\n",
        "paint_bucket_click_3 x 5 y 7\n",
        "paint_bucket_limit_rect top 1 left 2 bottom 30 right 40\n",
        "paint_bucket_options what 1 with 2 direction 3\n",
        "fill_3 with 0\n",
        "opac_fill_3 with 0 opacity 0.5\n",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        const int16_t id = scripts_.compile(line);
        ASSERT_GE(id, 0);
        std::vector<uint8_t> token = scripts_.bytes_of(id);
        ASSERT_GT(token.size(), 9u);
        // Two bytes fewer, the length field told so: the last field is missing.
        token.resize(token.size() - 2);
        token[6] = uint8_t(token.size() >> 8);
        token[7] = uint8_t(token.size());
        // Stored past the compiled script's id: the next compile takes the id after the highest.
        const int16_t raw_id = int16_t(id + 100);
        stored_scripts::store_raw(scripts_.ref, raw_id, token);

        const paint_bucket_settings settings = g_paint_bucket;
        const std::vector<uint32_t> before = pixels();
        const size_t steps_before = undo_step_count(c_);
        bool played = true;
        const std::vector<uint8_t> recorded = play_recorded(raw_id, &played);
        EXPECT_FALSE(played);
        EXPECT_TRUE(recorded.empty());
        EXPECT_EQ(std::memcmp(&settings, &g_paint_bucket, sizeof settings), 0);
        EXPECT_EQ(pixels(), before);
        EXPECT_EQ(undo_step_count(c_), steps_before);
    }
}

// Played tokens hold compile's ranges, and a source the fills cannot paint fills with the colour.
TEST_F(PaintBucketScript, PlayedTokensKeepTheirRangesAndUnknownSourcesFillWithTheColour) {
    // A token written with tolerance 300 and feather -4, as compile never writes it.
    int16_t id = scripts_.compile("paint_bucket_options_5 layer 0 with 0 tolerance 10 feather 4 antialias 0\n");
    ASSERT_GE(id, 0);
    std::vector<uint8_t> token = scripts_.bytes_of(id);
    ASSERT_EQ(token.size(), 18u);
    token[12] = 0x01, token[13] = 0x2C; // 300
    token[14] = 0xFF, token[15] = 0xFC; // -4
    stored_scripts::store_raw(scripts_.ref, int16_t(id + 100), token);
    ASSERT_TRUE(scripts_.play(int16_t(id + 100)));
    EXPECT_EQ(g_paint_bucket.tolerance_whole, 255);
    EXPECT_EQ(g_paint_bucket.feather_whole, 0);
    EXPECT_EQ(g_paint_bucket.tolerance, 255 << 16);

    struct source_case {
        const char* script;
        uint32_t want; // the colour at (3, 3) afterwards
    } cases[] = {
        {"paint_bucket_options_5 layer 0 with 7 tolerance 0 feather 0 antialias 0\npaint_bucket_click_3 x 3 y 3\n",
         0x00336699u},
        {"paint_bucket_options_5 layer 0 with 2 tolerance 0 feather 0 antialias 0\npaint_bucket_click_3 x 3 y 3\n",
         0x00336699u},
        {"fill with 9\n", 0x00336699u},
        {"opac_fill_3 with 2 opacity 1\n", 0x00336699u},
        {"opac_fill_3 with 0 opacity 0.5\n", 0x00999999u + 0x00000000u},
    };
    for (const source_case& k : cases) {
        SCOPED_TRACE(k.script);
        // White paper again, the last case's step left behind.
        discard_undo_lists(c_);
        std::vector<uint32_t> row(kWidth, 0xFFFFFFFFu);
        for (int16_t y = 0; y < kHeight; ++y)
            slot_database(c_->image_plane)->pb_put(y, 0, kWidth, row.data());
        const int16_t played = scripts_.compile(k.script);
        ASSERT_GE(played, 0);
        ASSERT_TRUE(scripts_.play(played));
        const uint32_t got = pixel(3, 3) & 0x00FFFFFFu;
        if (std::string(k.script).find("0.5") != std::string::npos) {
            // Halfway from white toward 0x336699, channel by channel.
            EXPECT_NEAR(int((got >> 16) & 0xFF), (0xFF + 0x33) / 2, 1);
            EXPECT_NEAR(int(got & 0xFF), (0xFF + 0x99) / 2, 1);
        } else {
            EXPECT_EQ(got, k.want);
        }
        EXPECT_EQ(pixel(3, 3) >> 24, 0xFFu) << "the selection byte stays";
        EXPECT_EQ(undo_step_count(c_), 1u);
    }
}

// A click played by the script player fills where it was recorded, unless the script plays into a selection,
// which maps it onto it: here twice as far, into the other side of a dark line.
TEST_F(PaintBucketScript, APlayedClickIsMappedOnlyIntoASelection) {
    const int16_t id = scripts_.compile("paint_bucket_options_5 layer 0 with 0 tolerance 0 feather 0 "
                                        "antialias 0\npaint_bucket_click_3 x 6 y 3\n");
    ASSERT_GE(id, 0);
    for (const uint8_t map : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(int(map));
        discard_undo_lists(c_);
        std::vector<uint32_t> row(kWidth, 0xFFFFFFFFu);
        row[10] = 0xFF000000u;
        for (int16_t y = 0; y < kHeight; ++y)
            slot_database(c_->image_plane)->pb_put(y, 0, kWidth, row.data());
        playback_node node{};
        node.map_to_selection = map;
        node.scale_h = node.scale_v = 2 << 16;
        ASSERT_TRUE(scripts_.play(id, &node));
        EXPECT_EQ(pixel(map ? 30 : 3, 3) & 0x00FFFFFFu, 0x00336699u) << "the side clicked is filled";
        EXPECT_EQ(pixel(map ? 3 : 30, 3) & 0x00FFFFFFu, 0x00FFFFFFu) << "the other side is not";
    }
}

// The options dialog's threshold slot sets the threshold; the hue table of seed_fill_data is the range
// (or, with wraps, what lies outside it) and playing the line changes nothing; the unnamed clear of old
// scripts clears a rectangle, or only its selected part, as one step that undo gives back.
TEST_F(PaintBucketScript, ThresholdSeedFillDataAndTheOldClearPlay) {
    bool played = false;
    play_recorded(scripts_.compile("mask_threshold_slider 50 percent\n"), &played);
    EXPECT_TRUE(played);
    EXPECT_EQ(g_paint_bucket.threshold_fixed, 0x8000);
    EXPECT_EQ(g_paint_bucket.threshold, 0x8000 / 257);

    struct table_case {
        const char* line;
        int set;                 // table entries set
        int first_set, last_set; // an entry set and one past it that is not (-1: none)
    } tables[] = {
        {"seed_fill_data hue min 10 max 20 saturation min 0 max 255 value min 0 max 255\n", 11, 10, 21},
        {"seed_fill_data hue min 10 max 20 wraps saturation min 0 max 255 value min 0 max 255\n", 246, 9, 10},
        {"seed_fill_data hue min 20 max 10 saturation min 0 max 255 value min 0 max 255\n", 0, -1, -1},
    };
    for (const table_case& k : tables) {
        SCOPED_TRACE(k.line);
        const int16_t id = scripts_.compile(k.line);
        ASSERT_GE(id, 0);
        const std::vector<uint8_t> token = scripts_.bytes_of(id);
        ASSERT_EQ(token.size(), 278u) << "the fields and a pad byte to an even length";
        int set = 0;
        for (size_t i = 21; i < 21 + 256; ++i)
            set += token[i];
        EXPECT_EQ(set, k.set);
        if (k.first_set >= 0) {
            EXPECT_EQ(token[size_t(21 + k.first_set)], 1);
            EXPECT_EQ(token[size_t(21 + k.last_set)], 0);
        }
        const paint_bucket_settings before = g_paint_bucket;
        const std::vector<uint32_t> pixels_before = pixels();
        EXPECT_TRUE(scripts_.play(id));
        EXPECT_EQ(scripts_.printed(id).substr(0, 15), "seed_fill_data ") << "the token was read whole";
        EXPECT_EQ(pixels(), pixels_before);
        EXPECT_EQ(std::memcmp(&before.limit_rect, &g_paint_bucket.limit_rect, sizeof before.limit_rect), 0);
        EXPECT_EQ(undo_step_count(c_), 0u);
    }

    // Opcode 14: a 32-bit value, then the rectangle; extra 1 clears through the selection.
    for (uint8_t extra : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(int(extra));
        const std::vector<uint32_t> before = pixels();
        const std::vector<uint8_t> token = {0, 14, 0, extra, 0, 0, 0, 20, 0, 0x12, 0x34, 0x56, 0, 2, 0, 3, 0, 12, 0, 13};
        stored_scripts::store_raw(scripts_.ref, int16_t(9100 + extra), token);
        EXPECT_TRUE(scripts_.play(int16_t(9100 + extra)));
        const uint32_t inside = pixel(5, 5), outside = pixel(20, 20);
        EXPECT_EQ(outside, before[size_t(20 * kWidth + 20)]);
        if (extra == 0) {
            EXPECT_EQ(inside & 0x00FFFFFFu, 0x123456u);
        }
        EXPECT_EQ(undo_step_count(c_), 1u);
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(pixels(), before);
        discard_undo_lists(c_);
    }
}

// Opened in the script list, "opac_fill_3" shows its source as a choice of the four sources (their texts
// follow the source's name in the parameter names) and its opacity as a real of 0..1.
TEST_F(PaintBucketScript, OpacFillDescribesItsSourceAndOpacity) {
    const int16_t id = scripts_.compile("opac_fill_3 with 2 opacity 0.5\n");
    ASSERT_GE(id, 0);
    std::vector<uint8_t> token = scripts_.bytes_of(id);
    token[2] |= uint8_t(token_row_opened >> 8);
    stored_scripts::store_raw(scripts_.ref, int16_t(id + 100), token);
    const std::vector<param_description> rows = stored_scripts::described_rows(int16_t(id + 100));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].kind, param_kind_choice);
    EXPECT_EQ(rows[1].ref, 99);
    EXPECT_EQ(rows[1].ref2, 4);
    EXPECT_EQ(rows[2].kind, param_kind_real_range);
    EXPECT_EQ(rows[2].ref, 108);
    EXPECT_EQ(rows[2].low, 0);
    EXPECT_EQ(rows[2].high, 0x10000);
}

} // namespace paint_bucket_script_test
