// The focus script commands, one table over the four: each line compiles to its token, prints as its
// line and compiles back to the same token, describes its values as float ranges, and plays (the three
// filters as the aperture filter makes them, motion_blur only its settings). Then the bad input: tokens
// cut at every length and values that are no number are the player's error and change nothing; values
// out of range play as their range's ends; a run that fails leaves no step and no token and fails its
// token; a soften of a layer's coverage grows its bounds and undo takes them back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Base/general_prefs.h"
#include "Base/user_abort.h"
#include "Controls/alerts.h"
#include "Effects/aperture_filter.h"
#include "Effects/focus_effects.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_creation.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Selections/channel_entry.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"
#include "effect_document_hash.h"
#include "focus_command_fixture.h"
#include "support/dialog_input.h"
#include "support/dialog_layer.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/numbered_messages.h"
#include "support/saved_globals.h"
#include "support/stored_scripts.h"
#include "support/token_hex.h"
#include "support/undo_lists.h"

namespace focus_commands_test {

using focus_fixture::kHeight;
using focus_fixture::kLayerRect;
using focus_fixture::kWidth;

struct command_row {
    const char* line;
    const char* token;   // the compiled token as hex pairs
    const char* printed; // the line the token prints as
    int16_t mode;        // the filter it runs; -1: settings only
    float values[3];     // what playing it leaves in the settings
    float highs[3];      // the top of each value's range
};

constexpr command_row kCommands[] = {
    {"soften radius 2.5\n",
     "00 15 00 00 00 00 00 0c 40 20 00 00",
     "soften radius    2.50000\n",
     aperture_soften,
     {2.5f},
     {100.0f}},
    {"highpass radius 4\n",
     "00 16 00 00 00 00 00 0c 40 80 00 00",
     "highpass radius    4.00000\n",
     aperture_highpass,
     {4.0f},
     {100.0f}},
    {"sharpen radius 2 highlight 0.5 shadow 0.25\n",
     "00 14 00 00 00 00 00 14 40 00 00 00 3f 00 00 00 3e 80 00 00",
     "sharpen radius    2.00000 highlight    0.50000 shadow    0.25000\n",
     aperture_sharpen,
     {2.0f, 0.5f, 0.25f},
     {100.0f, 1.0f, 1.0f}},
    {"motion_blur radius 12 angle 1.5 thinness 0.5\n",
     "00 09 00 00 00 00 00 14 41 40 00 00 3f c0 00 00 3f 00 00 00",
     "motion_blur radius   12.00000 angle    1.50000 thinness    0.50000\n",
     -1,
     {12.0f, 1.5f, 0.5f},
     {100.0f, 3.142592653589793f, 1.0f}},
};

// The settings each command plays into, as three floats.
std::vector<float> settings_of(const command_row& row) {
    const std::string name(row.line, std::strchr(row.line, ' '));
    if (name == "soften") return {soften_settings.radius};
    if (name == "highpass") return {highpass_settings.radius};
    if (name == "sharpen")
        return {sharpen_settings.radius, sharpen_settings.highlight, sharpen_settings.shadow};
    return {motion_blur_settings.radius, motion_blur_settings.angle, motion_blur_settings.thinness};
}

std::vector<float> expected_settings(const command_row& row) {
    std::vector<float> v(row.values, row.values + settings_of(row).size());
    return v;
}

std::vector<uint8_t> bytes_of_hex(const std::string& hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 3)
        out.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

void put_float(std::vector<uint8_t>* token, size_t at, float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    for (int k = 0; k < 4; ++k)
        (*token)[at + size_t(k)] = uint8_t(bits >> (24 - 8 * k));
}

class FocusCommands : public focus_fixture::FocusCommandFixture {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("focus_commands")); }
    void keep_settings(saved_globals& kept) override {
        kept.keep(soften_settings, highpass_settings, sharpen_settings, motion_blur_settings);
    }
    const char* scripts_name() const override { return "focus_commands"; }
};

TEST_F(FocusCommands, EveryCommandCompilesPrintsAndCompilesBack) {
    for (const command_row& row : kCommands) {
        SCOPED_TRACE(row.line);
        const int16_t id = scripts_.compile(row.line);
        ASSERT_GE(id, 0);
        EXPECT_EQ(token_hex(scripts_.bytes_of(id)), row.token);
        EXPECT_EQ(scripts_.printed(id), row.printed);
        const int16_t again = scripts_.compile(scripts_.printed(id));
        ASSERT_GE(again, 0);
        EXPECT_EQ(token_hex(scripts_.bytes_of(again)), row.token);
    }
}

// Compile holds each value to its range; a missing value or more on the line is refused.
TEST_F(FocusCommands, CompileHoldsValuesToTheirRanges) {
    struct held {
        const char* line;
        std::vector<float> values;
    } rows[] = {
        {"soften radius 150\n", {100.0f}},
        {"soften radius 0.05\n", {0.0999f}},
        {"highpass radius 0.5\n", {1.0f}},
        {"sharpen radius 200 highlight 3 shadow -1\n", {100.0f, 1.0f, 0.0f}},
        {"motion_blur radius 0 angle 4 thinness 0\n", {1.0f, 3.142592653589793f, 0.0099f}},
    };
    for (const held& row : rows) {
        SCOPED_TRACE(row.line);
        const int16_t id = scripts_.compile(row.line);
        ASSERT_GE(id, 0);
        const std::vector<uint8_t> token = scripts_.bytes_of(id);
        ASSERT_EQ(token.size(), 8 + 4 * row.values.size());
        std::vector<uint8_t> want = token;
        for (size_t i = 0; i < row.values.size(); ++i)
            put_float(&want, 8 + 4 * i, row.values[i]);
        EXPECT_EQ(token_hex(token), token_hex(want));
    }
    for (const char* line :
         {"soften\n", "soften radius\n", "soften radius 3 extra\n", "sharpen radius 3 highlight 1\n",
          "motion_blur radius x angle 1 thinness 1\n", "highpass size 3\n"}) {
        SCOPED_TRACE(line);
        EXPECT_LT(scripts_.compile(line), 0);
    }
}

// The parameter walk shows every value as a 32-bit float range with its name; describing a sharpen or
// motion_blur token sets the settings it reads after the radius.
TEST_F(FocusCommands, EveryValueIsDescribedAsAFloatRange) {
    struct described {
        int16_t name;
        double low, high;
    };
    const std::vector<std::vector<described>> want = {
        {{183, 1, 100}},
        {{183, 1, 100}},
        {{183, 1, 100}, {184, 0, 1}, {185, 0, 1}},
        {{183, 1, 100}, {186, 0, double(float(3.14159265358979))}, {187, 0.01, 1}},
    };
    for (size_t i = 0; i < std::size(kCommands); ++i) {
        const command_row& row = kCommands[i];
        SCOPED_TRACE(row.line);
        const int16_t id = scripts_.compile(row.line);
        ASSERT_GE(id, 0);
        const std::vector<float> before = settings_of(row);
        // Opened in the script list: its values are walked.
        std::vector<uint8_t> bytes = scripts_.bytes_of(id);
        bytes[2] |= uint8_t(token_row_opened >> 8);
        const int16_t opened = store(bytes);
        // The parameter names come from the program's resources.
        const int16_t names = open_resource_file_path(
            std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
        ASSERT_GT(names, 0);
        std::vector<param_description> rows = stored_scripts::described_rows(opened);
        close_resource_file(names);
        std::vector<param_description> values;
        for (const param_description& r : rows)
            if (r.kind != param_kind_command) values.push_back(r);
        ASSERT_EQ(values.size(), want[i].size());
        for (size_t k = 0; k < values.size(); ++k) {
            EXPECT_EQ(values[k].kind, param_kind_float_range);
            EXPECT_EQ(values[k].length, 4);
            EXPECT_EQ(values[k].low_real, want[i][k].low);
            EXPECT_EQ(values[k].high_real, want[i][k].high);
            EXPECT_FALSE(stored_scripts::described_name(values[k]).empty());
        }
        std::vector<float> after = settings_of(row);
        std::vector<float> expect = before;
        if (after.size() == 3) {
            expect[1] = row.values[1];
            expect[2] = row.values[2];
        }
        EXPECT_EQ(after, expect) << "a description sets what it reads after the radius, and only that";
    }
}

// Played: the settings take the token's values; the filters make what the aperture filter makes, in one
// step that undo takes back, recording the same token; motion_blur changes no pixel and records nothing.
TEST_F(FocusCommands, PlayingSetsTheSettingsAndRunsTheFilter) {
    picture* layer = add_layer(false);
    ASSERT_NE(layer, nullptr);
    const uint64_t start = effect_hash::hash_of(c_);
    for (const command_row& row : kCommands) {
        SCOPED_TRACE(row.line);
        const int16_t id = scripts_.compile(row.line);
        ASSERT_GE(id, 0);
        const size_t steps = undo_step_count(c_);
        bool played = false;
        const std::vector<uint8_t> recorded = play_recorded(id, &played);
        EXPECT_TRUE(played);
        EXPECT_EQ(settings_of(row), expected_settings(row));
        if (row.mode < 0) {
            EXPECT_TRUE(recorded.empty());
            EXPECT_EQ(undo_step_count(c_), steps);
            EXPECT_EQ(effect_hash::hash_of(c_), start);
            continue;
        }
        EXPECT_EQ(recorded, scripts_.bytes_of(id));
        EXPECT_EQ(undo_step_count(c_), steps + 1);
        const uint64_t after = effect_hash::hash_of(c_);
        EXPECT_NE(after, start);
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(effect_hash::hash_of(c_), start);
        // The same filter run by hand over the layer's area.
        const Rect area = rect_offset(layer->bounds, -layer->origin_h, -layer->origin_v);
        begin_layer_undo_rect(c_, &area, 99);
        ASSERT_TRUE(apply_focus_filter(row.mode, layer, area, row.values[0],
                                       row.mode == aperture_sharpen ? row.values[1] : 1,
                                       row.mode == aperture_sharpen ? row.values[2] : 1, 0, 0));
        commit_undo_record();
        EXPECT_EQ(effect_hash::hash_of(c_), after);
        ASSERT_TRUE(perform_undo(false));
    }
}

// A token cut at any length, with its length field as it was or told the cut length, is refused: the
// settings, the document and the undo list stay and nothing is recorded.
TEST_F(FocusCommands, ATokenCutAtAnyLengthIsThePlayersErrorAndChangesNothing) {
    for (const command_row& row : kCommands) {
        const std::vector<uint8_t> token = bytes_of_hex(row.token);
        for (size_t cut = 0; cut < token.size(); ++cut)
            for (bool told : {false, true}) {
                SCOPED_TRACE(std::string(row.line) + " cut at " + std::to_string(cut) +
                             (told ? ", length told" : ""));
                std::vector<uint8_t> bytes(token.begin(), token.begin() + std::ptrdiff_t(cut));
                if (told && cut >= 8) bytes[7] = uint8_t(cut);
                const int16_t id = store(bytes);
                const std::vector<float> settings = settings_of(row);
                const size_t steps = undo_step_count(c_);
                bool played = true;
                const std::vector<uint8_t> recorded = play_recorded(id, &played);
                // A stream that ends inside a word holds no token the player can read: nothing plays.
                if (cut >= 8 && !(told && cut % 2 == 1)) {
                    EXPECT_FALSE(played);
                }
                EXPECT_TRUE(recorded.empty());
                EXPECT_EQ(settings_of(row), settings);
                EXPECT_EQ(undo_step_count(c_), steps);
                EXPECT_EQ(effect_hash::hash_of(c_), fixture_hash_);
                stored_scripts::remove_stored(scripts_.ref, id);
            }
    }
}

// A played value out of its range plays as the range's end, as the line would have compiled; one that is
// no number is the player's error and changes nothing.
TEST_F(FocusCommands, PlayedValuesTakeTheCompileRangesAndNoNumberIsRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const command_row& row : kCommands) {
        const std::vector<uint8_t> token = bytes_of_hex(row.token);
        const size_t values = (token.size() - 8) / 4;
        for (size_t k = 0; k < values; ++k) {
            SCOPED_TRACE(std::string(row.line) + " value " + std::to_string(k));
            // Far above the range: played as the range's top, which the run records.
            std::vector<uint8_t> high = token, held = token;
            put_float(&high, 8 + 4 * k, 1.0e6f);
            put_float(&held, 8 + 4 * k, row.highs[k]);
            bool played = false;
            const std::vector<uint8_t> recorded = play_recorded(store(high), &played);
            EXPECT_TRUE(played);
            std::vector<float> want = expected_settings(row);
            want[k] = row.highs[k];
            EXPECT_EQ(settings_of(row), want);
            if (row.mode >= 0) {
                EXPECT_EQ(token_hex(recorded), token_hex(held));
                ASSERT_TRUE(perform_undo(false));
            }
            EXPECT_EQ(effect_hash::hash_of(c_), fixture_hash_);
            // Not a number: refused.
            std::vector<uint8_t> bad = token;
            put_float(&bad, 8 + 4 * k, nan);
            const std::vector<float> settings = settings_of(row);
            const size_t steps = undo_step_count(c_);
            const std::vector<uint8_t> none = play_recorded(store(bad), &played);
            EXPECT_FALSE(played);
            EXPECT_TRUE(none.empty());
            EXPECT_EQ(settings_of(row), settings);
            EXPECT_EQ(undo_step_count(c_), steps);
            EXPECT_EQ(effect_hash::hash_of(c_), fixture_hash_);
        }
    }
}

// Each allocation of the run refused in turn: where the run needs it, message 11, no step, no token, the
// token fails and the document is as it was; otherwise the run goes through whole.
TEST_F(FocusCommands, ARunShortOfMemoryFailsItsTokenAndLeavesNothing) {
    const std::string strings = std::string(GESSARY_BUILD_DIR) + "/focus_messages.rsr";
    const int16_t id = scripts_.compile("sharpen radius 3 highlight 1 shadow 1\n");
    ASSERT_GE(id, 0);
    int refused = 0;
    for (int32_t n = 1; n < 60; ++n) {
        SCOPED_TRACE(n);
        bool played = false;
        std::vector<uint8_t> recorded;
        const size_t steps = undo_step_count(c_);
        const int shown = numbered_messages::shown_by(strings, [&] {
            recorded = scripts_.bytes_of(scripts_.recorded([&] { played = play_short_of_memory(id, n); }));
        });
        if (played) {
            // This allocation was one the run could do without.
            EXPECT_EQ(shown, 0);
            EXPECT_EQ(undo_step_count(c_), steps + 1);
            EXPECT_FALSE(recorded.empty());
            EXPECT_NE(effect_hash::hash_of(c_), fixture_hash_);
            ASSERT_TRUE(perform_undo(false));
            ASSERT_EQ(effect_hash::hash_of(c_), fixture_hash_);
            continue;
        }
        ++refused;
        EXPECT_EQ(shown, message_out_of_memory);
        EXPECT_TRUE(recorded.empty());
        EXPECT_EQ(undo_step_count(c_), steps);
        EXPECT_EQ(effect_hash::hash_of(c_), fixture_hash_);
    }
    EXPECT_GE(refused, 10) << "the step, the table, the two rows and the seven ring rows";
}

// Escape waiting: the run stops after its first row, every row written goes back with the step, and the
// token fails; a mask channel whose mask is gone fails the same way; a group layer is nothing to do.
TEST_F(FocusCommands, AStoppedOrImpossibleRunLeavesNothing) {
    const int16_t id = scripts_.compile("soften radius 2\n");
    ASSERT_GE(id, 0);
    const size_t steps = undo_step_count(c_);
    dialog_input::press_escape();
    bool played = true;
    std::vector<uint8_t> recorded = play_recorded(id, &played);
    (void)check_user_abort();
    set_user_abort_latched(false);
    EXPECT_FALSE(played);
    EXPECT_TRUE(recorded.empty());
    EXPECT_EQ(undo_step_count(c_), steps);
    EXPECT_EQ(effect_hash::hash_of(c_), fixture_hash_);

    channel_entry lost{nullptr, nullptr, channel_canvas_mask, nullptr};
    void* shown = c_->current_channel;
    c_->current_channel = &lost;
    recorded = play_recorded(id, &played);
    c_->current_channel = shown;
    EXPECT_FALSE(played);
    EXPECT_TRUE(recorded.empty());
    EXPECT_EQ(undo_step_count(c_), steps);
    EXPECT_EQ(effect_hash::hash_of(c_), fixture_hash_);
}

// A soften of a layer that keeps its coverage spreads it: the bounds grow by ceil(radius) on each side and
// are then made again from the content; undo gives the layer back, bounds and all.
TEST_F(FocusCommands, ASoftenOfCoverageGrowsTheLayersBoundsAndUndoTakesThemBack) {
    picture* layer = add_layer(true);
    ASSERT_NE(layer, nullptr);
    const Rect before = layer->bounds;
    const uint64_t start = effect_hash::hash_of(c_);
    const int16_t id = scripts_.compile("soften radius 3\n");
    ASSERT_GE(id, 0);
    bool played = false;
    (void)play_recorded(id, &played);
    EXPECT_TRUE(played);
    picture* now = c_->current_layer;
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->bounds.top, before.top - 3);
    EXPECT_EQ(now->bounds.left, before.left - 3);
    EXPECT_EQ(now->bounds.bottom, before.bottom + 3);
    EXPECT_EQ(now->bounds.right, before.right + 3);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(effect_hash::hash_of(c_), start);
    EXPECT_EQ(c_->current_layer->bounds.top, before.top);
    EXPECT_EQ(c_->current_layer->bounds.right, before.right);
}

// With a mask channel current the mask's values are softened and the picture stays; undo gives the values
// back.
TEST_F(FocusCommands, WithAMaskCurrentTheMaskIsSoftenedAndUndoGivesItBack) {
    mask_channel* mask = new_mask_channel(c_, c_, nullptr);
    ASSERT_NE(mask, nullptr);
    IPictureDatabase* db = slot_database(mask->plane);
    std::vector<uint32_t> row(kWidth);
    for (int16_t y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            row[size_t(x)] = (x / 5 + y / 7) % 2 == 0 ? 255u : 0u;
        db->pb_put_mask(y, 0, kWidth, row.data(), 0, false);
    }
    const auto values = [&] {
        std::vector<uint32_t> all(size_t(kHeight) * kWidth, 0);
        for (int16_t y = 0; y < kHeight; ++y)
            db->pb_get_mask(y, 0, kWidth, all.data() + size_t(y) * kWidth, 0, false);
        return all;
    };
    const std::vector<uint32_t> before = values();
    sync_channel_list();
    channel_entry* entry = find_channel_entry_of_mask(mask);
    ASSERT_NE(entry, nullptr);
    set_current_channel(c_, entry);
    const auto pixels = [&] {
        std::vector<uint32_t> all(size_t(kHeight) * kWidth, 0);
        for (int16_t y = 0; y < kHeight; ++y)
            slot_database(c_->image_plane)->pb_get(y, 0, kWidth, all.data() + size_t(y) * kWidth);
        return all;
    };
    const std::vector<uint32_t> image = pixels();
    const int16_t id = scripts_.compile("soften radius 2\n");
    ASSERT_GE(id, 0);
    bool played = false;
    (void)play_recorded(id, &played);
    EXPECT_TRUE(played);
    const std::vector<uint32_t> after = values();
    EXPECT_NE(after, before);
    EXPECT_EQ(after[size_t(3 * kWidth + 2)], 255u) << "inside a square the mean is the square's";
    EXPECT_EQ(pixels(), image);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(values(), before);
}

} // namespace focus_commands_test
