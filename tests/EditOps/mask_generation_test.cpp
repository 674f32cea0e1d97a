// Generate mask: each source's value per pixel, inverted, limited to a selection of any shape, into a
// stored mask, a new mask or a layer's transparency; undo gives every byte back and redo repeats; a stop
// leaves nothing; the script lines compile, print, compile back and play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Color/current_colors.h"
#include "Controls/alerts.h"
#include "EditOps/mask_generation.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Libraries/paper_grain.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Selections/channel_entry.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"
#include "support/document_state.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/painted_document.h"
#include "support/saved_globals.h"
#include "support/stored_scripts.h"
#include "support/undo_lists.h"

namespace mask_generation_test {

constexpr int16_t kHeight = 20, kWidth = 26;
const Rect kSelected{3, 4, 11, 17};
const Rect kLayerRect{2, 5, 16, 21};
constexpr uint32_t kCurrentColour = 0x00406080u;

uint32_t canvas_colour(int x, int y) {
    return uint32_t(x * 9) << 16 | uint32_t(y * 11) << 8 | uint32_t((x * y * 7) & 0xFF);
}

uint32_t layer_colour(int x, int y) {
    return uint32_t((x * 13 + y) & 0xFF) << 24 | uint32_t(200 - y * 5) << 16 | uint32_t(x * 3) << 8 | 0x22u;
}

int channel(uint32_t p, int shift) {
    return int((p >> shift) & 0xFF);
}

// The value each source gives a pixel of colour p at canvas column x, row y, worked out here from the
// sources' formulas; without a clone source the clone sources count as the luminance.
uint8_t expected_value(int16_t source, uint32_t p, int x, int y) {
    const int lum = (30 * channel(p, 16) + 59 * channel(p, 8) + 11 * channel(p, 0)) / 100;
    switch (source) {
    case 1: {
        uint8_t grain = 0;
        get_grain_row(int16_t(y), int16_t(x), 1, &grain);
        return grain;
    }
    case 6: {
        const int d = std::abs(channel(p, 16) - channel(kCurrentColour, 16)) +
                      std::abs(channel(p, 8) - channel(kCurrentColour, 8)) +
                      std::abs(channel(p, 0) - channel(kCurrentColour, 0));
        return uint8_t(std::min(255, 10 * d));
    }
    default:
        return uint8_t(lum);
    }
}

uint8_t stored(uint8_t value, bool inverted) {
    return inverted ? uint8_t(255 - value) : value;
}

class MaskGeneration : public ::testing::Test {
  protected:
    void SetUp() override {
        kept_.keep(current_canvas, generate_source, generate_inverted, paint_colors.primary);
        set_alerts_silenced(true);
        ASSERT_NE(open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                          fsRdPerm),
                  -1);
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("mask_generation"));
        ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
        reset_undo_pool_for_testing();
        install_selection_undo_steps();
        ASSERT_TRUE(ensure_default_paper_grain());
        ASSERT_NO_FATAL_FAILURE(scripts_.start("mask_generation"));
        paint_colors.primary = kCurrentColour;
    }
    void TearDown() override {
        dispose_document();
        scripts_.stop();
        set_alerts_silenced(false);
        kept_.put_back();
    }
    void build(bool with_layer) {
        ASSERT_NO_FATAL_FAILURE(painted_document::build_canvas(kHeight, kWidth, canvas_colour, kSelected, doc_, mask_));
        if (with_layer) {
            ASSERT_NO_FATAL_FAILURE(painted_document::add_layer(doc_, kLayerRect, layer_colour, layer_));
        }
        mask_entry_ = find_channel_entry_of_mask(mask_);
        ASSERT_NE(mask_entry_, nullptr);
        discard_undo_lists(doc_);
    }
    void dispose_document() {
        if (doc_ == nullptr) return;
        dispose_test_canvas(doc_);
        reset_undo_pool_for_testing();
    }
    // Every value of the mask set to old.
    void fill_mask(mask_channel* m, uint8_t old) {
        std::vector<uint32_t> row(static_cast<size_t>(kWidth), uint32_t(old) << 24);
        for (int16_t y = 0; y < kHeight; ++y)
            slot_database(m->plane)->pb_put_mask(y, 0, kWidth, row.data(), 3, false);
    }
    // The canvas's selection becomes a mask of any shape: the pixels left of the falling diagonal.
    void select_below_diagonal() { painted_document::select_where(doc_, selected_at); }
    static bool selected_at(int x, int y) { return x < y + 3; }

    canvas* doc_ = nullptr;
    mask_channel* mask_ = nullptr;
    channel_entry* mask_entry_ = nullptr;
    picture* layer_ = nullptr;
    saved_globals kept_;
    pictest::layer_scripts scripts_;
};

// Into the current stored mask over the selected rectangle: each source's value of each pixel, inverted
// or not; the values outside keep theirs. Undo gives every byte back, redo repeats the values.
TEST_F(MaskGeneration, EachSourceGivesItsValueToEverySelectedPixel) {
    for (int16_t source = 1; source <= 6; ++source) {
        for (bool inverted : {false, true}) {
            SCOPED_TRACE("source " + std::to_string(source) + (inverted ? ", inverted" : ""));
            ASSERT_NO_FATAL_FAILURE(build(false));
            fill_mask(mask_, 77);
            set_current_channel(doc_, mask_entry_);
            const auto before = document_state::read(doc_);
            generate_source = source;
            generate_inverted = inverted;
            run_generate_mask(true);
            const std::vector<uint8_t> values = document_state::values_of(mask_);
            ASSERT_EQ(values.size(), size_t(kHeight * kWidth));
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    const bool inside = y >= kSelected.top && y < kSelected.bottom && x >= kSelected.left &&
                                        x < kSelected.right;
                    const uint8_t want =
                        inside ? stored(expected_value(source, canvas_colour(x, y), x, y), inverted) : 77;
                    ASSERT_EQ(values[size_t(y * kWidth + x)], want) << "at " << x << ", " << y;
                }
            }
            const auto after = document_state::read(doc_);
            ASSERT_TRUE(perform_undo(false));
            EXPECT_EQ(document_state::first_difference(document_state::read(doc_), before), "none");
            ASSERT_TRUE(perform_redo());
            EXPECT_EQ(document_state::first_difference(document_state::read(doc_), after), "none");
            dispose_document();
        }
    }
}

// A selection that is not a rectangle limits the values to its selected pixels, in a stored mask and in a
// layer's transparency; the unselected pixels keep their values and the layer its colours.
TEST_F(MaskGeneration, ASelectionOfAnyShapeKeepsTheUnselectedValues) {
    {
        SCOPED_TRACE("stored mask");
        ASSERT_NO_FATAL_FAILURE(build(false));
        fill_mask(mask_, 77);
        select_below_diagonal();
        set_current_channel(doc_, mask_entry_);
        generate_source = 4;
        generate_inverted = false;
        run_generate_mask(true);
        EXPECT_TRUE(generate_limit_to_selection);
        const std::vector<uint8_t> values = document_state::values_of(mask_);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                ASSERT_EQ(values[size_t(y * kWidth + x)],
                          selected_at(x, y) ? expected_value(4, canvas_colour(x, y), x, y) : 77)
                    << "at " << x << ", " << y;
        dispose_document();
    }
    {
        SCOPED_TRACE("layer transparency");
        ASSERT_NO_FATAL_FAILURE(build(true));
        select_below_diagonal();
        channel_entry transparency{};
        transparency.kind = channel_transparency;
        transparency.layer = layer_;
        doc_->current_channel = &transparency;
        const auto before = document_state::read(doc_);
        generate_source = 6;
        generate_inverted = true;
        run_generate_mask(true);
        const auto pixels = document_state::layer_pixels_of(layer_);
        const int16_t w = int16_t(kLayerRect.right - kLayerRect.left);
        for (int y = 0; y < kLayerRect.bottom - kLayerRect.top; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint32_t old = layer_colour(x, y);
                const int cx = kLayerRect.left + x, cy = kLayerRect.top + y;
                const uint32_t want = selected_at(cx, cy)
                                          ? (old & 0x00FFFFFFu) | uint32_t(stored(expected_value(6, old, cx, cy), true)) << 24
                                          : old;
                ASSERT_EQ(pixels[size_t(y * w + x)], want) << "at " << x << ", " << y;
            }
        }
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(document_state::first_difference(document_state::read(doc_), before), "none");
        doc_->current_channel = nullptr;
        dispose_document();
    }
}

// With the selection as the current channel a new canvas mask is made, current and shown, holding the
// values; undo takes the mask and its entry away with every byte as before, redo brings it back.
TEST_F(MaskGeneration, TheSelectionChannelGetsANewMaskOfItsOwn) {
    ASSERT_NO_FATAL_FAILURE(build(false));
    set_current_channel(doc_, get_channel_entry_at(doc_, 0));
    const auto before = document_state::read(doc_);
    const int16_t entries = count_channel_entries(doc_);
    generate_source = 4;
    generate_inverted = false;
    run_generate_mask(true);
    ASSERT_EQ(count_mask_channels(doc_), 2);
    auto* made = static_cast<channel_entry*>(doc_->current_channel);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->kind, channel_canvas_mask);
    ASSERT_NE(made->mask, mask_);
    EXPECT_TRUE(is_channel_visible(made));
    EXPECT_EQ(doc_->selection_active, 0) << "the selection is cleared";
    const std::vector<uint8_t> values = document_state::values_of(made->mask);
    ASSERT_EQ(values.size(), size_t(kHeight * kWidth));
    for (int y = kSelected.top; y < kSelected.bottom; ++y)
        for (int x = kSelected.left; x < kSelected.right; ++x)
            ASSERT_EQ(values[size_t(y * kWidth + x)], expected_value(4, canvas_colour(x, y), x, y));
    const auto after = document_state::read(doc_);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(count_mask_channels(doc_), 1);
    EXPECT_EQ(count_channel_entries(doc_), entries);
    EXPECT_EQ(document_state::first_difference(document_state::read(doc_), before), "none");
    ASSERT_TRUE(perform_redo());
    EXPECT_EQ(count_mask_channels(doc_), 2);
    EXPECT_EQ(document_state::first_difference(document_state::read(doc_), after), "none");
}

// Escape waiting when the rows start stops the run: the new mask and its entry are gone, a stored mask
// keeps its values, no step stays and no token is recorded.
TEST_F(MaskGeneration, AStopLeavesNothingBehind) {
    for (bool new_mask : {true, false}) {
        SCOPED_TRACE(new_mask ? "new mask" : "stored mask");
        ASSERT_NO_FATAL_FAILURE(build(false));
        fill_mask(mask_, 77);
        set_current_channel(doc_, new_mask ? get_channel_entry_at(doc_, 0) : mask_entry_);
        const auto before = document_state::read(doc_);
        const int16_t entries = count_channel_entries(doc_);
        generate_source = 4;
        const int16_t id = scripts_.recorded([] {
            post_event(key_down_event, uintptr_t(0x1B) | (uintptr_t(0x35) << 8));
            run_generate_mask(true);
        });
        EXPECT_EQ(count_mask_channels(doc_), 1);
        EXPECT_EQ(count_channel_entries(doc_), entries);
        EXPECT_EQ(document_state::first_difference(document_state::read(doc_), before), "none");
        EXPECT_EQ(newest_undo_record(), nullptr);
        const auto recorded = scripts_.bytes_of(id);
        EXPECT_TRUE(recorded.size() < 12 || recorded[1] != 104) << "a token recorded";
        flush_events(every_event);
        dispose_document();
    }
}

// The lines compile to the token, print back and compile again to the same token; a source outside 1..6
// is clamped into it.
TEST_F(MaskGeneration, TheLinesCompilePrintAndCompileBack) {
    using bytes = std::vector<uint8_t>;
    struct line_case {
        const char* line;
        bytes token; // empty: refused
        const char* printed;
    } cases[] = {
        {"generate_mask 4\n", {0, 104, 0, 1, 0, 0, 0, 12, 0, 4, 0, 0}, "generate_mask 4\n"},
        {"generate_mask 6 inverted\n", {0, 104, 0, 1, 0, 0, 0, 12, 0, 6, 0, 1}, "generate_mask 6 inverted\n"},
        {"generate_selection 1\n", {0, 104, 0, 0, 0, 0, 0, 12, 0, 1, 0, 0}, "generate_selection 1\n"},
        {"generate_selection 2 inverted\n", {0, 104, 0, 0, 0, 0, 0, 12, 0, 2, 0, 1},
         "generate_selection 2 inverted\n"},
        {"generate_mask 9\n", {0, 104, 0, 1, 0, 0, 0, 12, 0, 6, 0, 0}, "generate_mask 6\n"},
        {"generate_mask 0 inverted\n", {0, 104, 0, 1, 0, 0, 0, 12, 0, 1, 0, 1}, "generate_mask 1 inverted\n"},
        {"generate_mask 4 sideways\n", {}, nullptr},
    };
    for (const line_case& k : cases)
        stored_scripts::expect_text_round_trip(k.line, k.token, k.printed != nullptr ? k.printed : "");
}

// Played, "generate_selection" only sets the source and the flag (a stored source outside 1..6 taken into
// the range); "generate_mask" runs as the menu's OK does and records the same token.
TEST_F(MaskGeneration, PlayedTokensSetOrRun) {
    ASSERT_NO_FATAL_FAILURE(build(false));
    set_current_channel(doc_, mask_entry_);
    const auto before = document_state::read(doc_);
    struct setting_case {
        std::vector<uint8_t> token;
        int16_t source;
        bool inverted;
    } settings[] = {
        {{0, 104, 0, 0, 0, 0, 0, 12, 0, 6, 0, 1}, 6, true},
        {{0, 104, 0, 0, 0, 0, 0, 12, 0, 2, 0, 0}, 2, false},
        {{0, 104, 0, 0, 0, 0, 0, 12, 0, 40, 0, 7}, 6, true},
        {{0, 104, 0, 0, 0, 0, 0, 12, 0xff, 0xfd, 0, 0}, 1, false},
    };
    int16_t id = 9000;
    for (const setting_case& k : settings) {
        SCOPED_TRACE(int(k.token[9]));
        generate_source = 4;
        generate_inverted = !k.inverted;
        ASSERT_NO_FATAL_FAILURE(stored_scripts::store_raw(scripts_.ref, id, k.token));
        EXPECT_TRUE(scripts_.play(id++));
        EXPECT_EQ(generate_source, k.source);
        EXPECT_EQ(generate_inverted, k.inverted);
        EXPECT_EQ(document_state::first_difference(document_state::read(doc_), before), "none");
        EXPECT_EQ(newest_undo_record(), nullptr);
    }
    const int16_t played = scripts_.compile("generate_mask 4 inverted\n");
    ASSERT_GE(played, 0);
    const int16_t recorded = scripts_.recorded([&] { EXPECT_TRUE(scripts_.play(played)); });
    const std::vector<uint8_t> values = document_state::values_of(mask_);
    for (int y = kSelected.top; y < kSelected.bottom; ++y)
        for (int x = kSelected.left; x < kSelected.right; ++x)
            ASSERT_EQ(values[size_t(y * kWidth + x)], stored(expected_value(4, canvas_colour(x, y), x, y), true));
    const std::vector<uint8_t> tokens = scripts_.bytes_of(recorded);
    const std::vector<uint8_t> want{0, 104, 0, 1, 0, 0, 0, 12, 0, 4, 0, 1};
    ASSERT_GE(tokens.size(), want.size());
    EXPECT_TRUE(std::equal(want.begin(), want.end(), tokens.end() - std::ptrdiff_t(want.size())));
}

} // namespace mask_generation_test
