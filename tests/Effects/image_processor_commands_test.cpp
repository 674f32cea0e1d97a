// The "image_processor" script command: lines compile to the 32-byte token (two pad bytes after the
// fields), print as their line and compile back; compile holds values to their ranges; the walk describes
// every value; a played token sets the settings and runs the operation as the engine makes it, in one
// step that undo takes back, recording the same token; a 30-byte token (the fields alone) plays the same.
// Then the bad input: tokens cut at every length, lengths the command does not know, values out of range
// (played as their range's ends) and values that are no number (refused); a run short of memory or
// stopped leaves no step and no token and fails its token; a soften of a layer's coverage grows its areas
// by the soften's margin.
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
#include "Effects/image_processor.h"
#include "Effects/image_processor_command.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_creation.h"
#include "Pictures/picture_lifecycle.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Selections/channel_entry.h"
#include "Selections/channel_list.h"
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

namespace image_processor_commands_test {

using focus_fixture::kHeight;
using focus_fixture::kLayerRect;
using focus_fixture::kWidth;

struct command_row {
    const char* line;
    const char* token;   // the compiled token as hex pairs
    const char* printed; // the line the token prints as
    image_processor_values values;
};

constexpr command_row kCommands[] = {
    {"image_processor operation 1 aperture_type 0 amount 2.5 highlight 0.5 shadow 0.25 sharpen_red 1 "
     "sharpen_green 0 sharpen_blue 1\n",
     "01 30 00 00 00 00 00 20 00 01 00 00 40 20 00 00 3f 00 00 00 3e 80 00 00 00 01 00 00 00 01 00 00",
     "image_processor operation 1 aperture_type 0 amount  2.50000 highlight  0.50000 shadow  0.25000 "
     "sharpen_red 1 sharpen_green 0 sharpen_blue 1\n",
     {1, 0, 2.5f, 0.5f, 0.25f, 1, 0, 1}},
    {"image_processor operation 0 aperture_type 0 amount 4 highlight 1 shadow 1 sharpen_red 1 sharpen_green "
     "1 "
     "sharpen_blue 1\n",
     "01 30 00 00 00 00 00 20 00 00 00 00 40 80 00 00 3f 80 00 00 3f 80 00 00 00 01 00 01 00 01 00 00",
     "image_processor operation 0 aperture_type 0 amount  4.00000 highlight  1.00000 shadow  1.00000 "
     "sharpen_red 1 sharpen_green 1 sharpen_blue 1\n",
     {0, 0, 4.0f, 1.0f, 1.0f, 1, 1, 1}},
    {"image_processor operation 2 aperture_type 1 amount 3 highlight 1 shadow 1 sharpen_red 0 sharpen_green "
     "0 "
     "sharpen_blue 0\n",
     "01 30 00 00 00 00 00 20 00 02 00 01 40 40 00 00 3f 80 00 00 3f 80 00 00 00 00 00 00 00 00 00 00",
     "image_processor operation 2 aperture_type 1 amount  3.00000 highlight  1.00000 shadow  1.00000 "
     "sharpen_red 0 sharpen_green 0 sharpen_blue 0\n",
     {2, 1, 3.0f, 1.0f, 1.0f, 0, 0, 0}},
    {"image_processor operation 1 aperture_type 1 amount 2 highlight 0.75 shadow 0.5 sharpen_red 1 "
     "sharpen_green 1 sharpen_blue 1\n",
     "01 30 00 00 00 00 00 20 00 01 00 01 40 00 00 00 3f 40 00 00 3f 00 00 00 00 01 00 01 00 01 00 00",
     "image_processor operation 1 aperture_type 1 amount  2.00000 highlight  0.75000 shadow  0.50000 "
     "sharpen_red 1 sharpen_green 1 sharpen_blue 1\n",
     {1, 1, 2.0f, 0.75f, 0.5f, 1, 1, 1}},
};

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

void put_short(std::vector<uint8_t>* token, size_t at, int16_t v) {
    (*token)[at] = uint8_t(uint16_t(v) >> 8);
    (*token)[at + 1] = uint8_t(v);
}

bool same_values(const image_processor_values& a, const image_processor_values& b) {
    return a.operation == b.operation && a.aperture_type == b.aperture_type && a.amount == b.amount &&
           a.highlight == b.highlight && a.shadow == b.shadow && a.sharpen_red == b.sharpen_red &&
           a.sharpen_green == b.sharpen_green && a.sharpen_blue == b.sharpen_blue;
}

class ImageProcessorCommands : public focus_fixture::FocusCommandFixture {
  protected:
    static void SetUpTestSuite() {
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("image_processor_commands"));
    }
    void keep_settings(saved_globals& kept) override { kept.keep(image_processor_settings); }
    const char* scripts_name() const override { return "image_processor_commands"; }
};

TEST_F(ImageProcessorCommands, EveryLineCompilesPrintsAndCompilesBack) {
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

// Each value is held to its range; a line that stops early, goes on after the last value or gives no
// number is refused.
TEST_F(ImageProcessorCommands, CompileHoldsValuesToTheirRanges) {
    const int16_t id = scripts_.compile(
        "image_processor operation 5 aperture_type 2 amount 200 highlight 3 shadow -1 sharpen_red 7 "
        "sharpen_green -2 sharpen_blue 1\n");
    ASSERT_GE(id, 0);
    EXPECT_EQ(
        token_hex(scripts_.bytes_of(id)),
        "01 30 00 00 00 00 00 20 00 02 00 01 42 c8 00 00 3f 80 00 00 00 00 00 00 00 01 00 00 00 01 00 00");
    for (const char* line :
         {"image_processor operation 5 aperture_type 2 amount 200\n", "image_processor\n",
          "image_processor operation 1 aperture_type 0 amount 3 highlight 1 shadow 1 sharpen_red 1 "
          "sharpen_green 1 sharpen_blue 1 more\n",
          "image_processor operation 1 aperture_type 0 amount x highlight 1 shadow 1 sharpen_red 1 "
          "sharpen_green 1 sharpen_blue 1\n"}) {
        SCOPED_TRACE(line);
        EXPECT_LT(scripts_.compile(line), 0);
    }
}

// The walk: operation and aperture type as whole-number ranges, the reals as float ranges, the channel
// flags as shorts, each with its name; describing sets the operation, aperture type, amount and gains.
TEST_F(ImageProcessorCommands, EveryValueIsDescribedAndSetsTheSettings) {
    const command_row& row = kCommands[3];
    const int16_t id = scripts_.compile(row.line);
    ASSERT_GE(id, 0);
    std::vector<uint8_t> bytes = scripts_.bytes_of(id);
    bytes[2] |= uint8_t(token_row_opened >> 8);
    const int16_t opened = store(bytes);
    image_processor_settings = image_processor_values{};
    image_processor_settings.sharpen_green = 0;
    std::vector<param_description> rows = stored_scripts::described_rows(opened);
    std::vector<param_description> values;
    for (const param_description& r : rows)
        if (r.kind != param_kind_command) values.push_back(r);
    ASSERT_EQ(values.size(), 8u);
    for (size_t k = 0; k < values.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(stored_scripts::described_name(values[k]).empty());
    }
    for (size_t k : {2u, 3u, 4u}) {
        EXPECT_EQ(values[k].kind, param_kind_float_range);
        EXPECT_EQ(values[k].length, 4);
    }
    EXPECT_EQ(values[2].high_real, 100.0);
    EXPECT_EQ(values[3].high_real, 1.0);
    const image_processor_values& s = image_processor_settings;
    EXPECT_EQ(s.operation, 1);
    EXPECT_EQ(s.aperture_type, 1);
    EXPECT_EQ(s.amount, 2.0f);
    EXPECT_EQ(s.highlight, 0.75f);
    EXPECT_EQ(s.shadow, 0.5f);
    EXPECT_EQ(s.sharpen_green, 0) << "the channel flags are not the description's";
}

// Played: the settings take the token's values; the run makes what the engine makes over the operation
// area, in one step that undo takes back, recording the same token. A token of 30 bytes plays the same.
TEST_F(ImageProcessorCommands, PlayingSetsTheSettingsAndRunsTheEngine) {
    const uint64_t start = effect_hash::hash_of(c_);
    for (const command_row& row : kCommands)
        for (bool short_form : {false, true}) {
            SCOPED_TRACE(std::string(row.line) + (short_form ? " as 30 bytes" : ""));
            std::vector<uint8_t> token = bytes_of_hex(row.token);
            if (short_form) {
                token.resize(30);
                token[7] = 30;
            }
            const int16_t id = store(token);
            const size_t steps = undo_step_count(c_);
            bool played = false;
            const std::vector<uint8_t> recorded = play_recorded(id, &played);
            EXPECT_TRUE(played);
            EXPECT_TRUE(same_values(image_processor_settings, row.values));
            EXPECT_EQ(token_hex(recorded), row.token) << "the token recorded is always the 32 bytes";
            EXPECT_EQ(undo_step_count(c_), steps + 1);
            const uint64_t after = effect_hash::hash_of(c_);
            EXPECT_NE(after, start);
            ASSERT_TRUE(perform_undo(false));
            EXPECT_EQ(effect_hash::hash_of(c_), start);
            // The engine run by hand over the canvas.
            const Rect area{0, 0, kHeight, kWidth};
            begin_undo_with_rect(c_, &area, false, 99);
            ASSERT_TRUE(apply_image_processor(row.values, c_, area, 0, 0));
            commit_undo_record();
            EXPECT_EQ(effect_hash::hash_of(c_), after);
            ASSERT_TRUE(perform_undo(false));
        }
}

// A token cut at any length, or of a length the command does not know, is refused: the settings, the
// document and the undo list stay and nothing is recorded.
TEST_F(ImageProcessorCommands, ATokenCutAtAnyLengthIsThePlayersErrorAndChangesNothing) {
    const std::vector<uint8_t> token = bytes_of_hex(kCommands[0].token);
    const image_processor_values settings = image_processor_settings;
    for (size_t cut = 0; cut <= token.size() + 2; ++cut)
        for (bool told : {false, true}) {
            if ((cut == 30 || cut == 32) && told) continue; // the fields alone or whole: tokens that play
            if (cut >= token.size() && !told) continue;
            SCOPED_TRACE("cut at " + std::to_string(cut) + (told ? ", length told" : ""));
            std::vector<uint8_t> bytes(token.begin(),
                                       token.begin() + std::ptrdiff_t(std::min(cut, token.size())));
            bytes.resize(cut, 0);
            if (told && cut >= 8) bytes[7] = uint8_t(cut);
            const int16_t id = store(bytes);
            const size_t steps = undo_step_count(c_);
            bool played = true;
            const std::vector<uint8_t> recorded = play_recorded(id, &played);
            if (cut >= 8 && !(told && cut % 2 == 1)) {
                EXPECT_FALSE(played);
            }
            EXPECT_TRUE(recorded.empty());
            EXPECT_TRUE(same_values(image_processor_settings, settings));
            EXPECT_EQ(undo_step_count(c_), steps);
            EXPECT_EQ(effect_hash::hash_of(c_), fixture_hash_);
            stored_scripts::remove_stored(scripts_.ref, id);
        }
}

// A played value out of its range plays as the range's end, as the line would have compiled; a real that
// is no number is the player's error and changes nothing.
TEST_F(ImageProcessorCommands, PlayedValuesTakeTheCompileRangesAndNoNumberIsRefused) {
    const std::vector<uint8_t> token = bytes_of_hex(kCommands[0].token);
    struct far_value {
        size_t at;
        bool real;
        double far, held;
    } rows[] = {
        {8, false, 9, 2}, {8, false, -4, 0}, {10, false, 7, 1}, {12, true, 1.0e6, 100}, {12, true, -5, 0},
        {16, true, 3, 1}, {20, true, -2, 0}, {24, false, 9, 1}, {26, false, -3, 0},
    };
    for (const far_value& row : rows) {
        SCOPED_TRACE("at " + std::to_string(row.at) + " value " + std::to_string(row.far));
        std::vector<uint8_t> far = token, held = token;
        if (row.real) {
            put_float(&far, row.at, float(row.far));
            put_float(&held, row.at, float(row.held));
        } else {
            put_short(&far, row.at, int16_t(row.far));
            put_short(&held, row.at, int16_t(row.held));
        }
        bool played = false;
        const std::vector<uint8_t> recorded = play_recorded(store(far), &played);
        EXPECT_TRUE(played);
        EXPECT_EQ(token_hex(recorded), token_hex(held));
        if (!recorded.empty()) ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(effect_hash::hash_of(c_), fixture_hash_);
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (size_t at : {12u, 16u, 20u}) {
        SCOPED_TRACE("no number at " + std::to_string(at));
        std::vector<uint8_t> bad = token;
        put_float(&bad, at, nan);
        const image_processor_values settings = image_processor_settings;
        const size_t steps = undo_step_count(c_);
        bool played = true;
        const std::vector<uint8_t> none = play_recorded(store(bad), &played);
        EXPECT_FALSE(played);
        EXPECT_TRUE(none.empty());
        EXPECT_TRUE(same_values(image_processor_settings, settings));
        EXPECT_EQ(undo_step_count(c_), steps);
        EXPECT_EQ(effect_hash::hash_of(c_), fixture_hash_);
    }
}

// Each allocation of the run refused in turn: where the run needs it, message 11, no step, no token, the
// token fails and the document is as it was; otherwise the run goes through whole.
TEST_F(ImageProcessorCommands, ARunShortOfMemoryFailsItsTokenAndLeavesNothing) {
    const std::string strings = std::string(GESSARY_BUILD_DIR) + "/image_processor_command_messages.rsr";
    for (const command_row* row : {&kCommands[0], &kCommands[3]}) {
        SCOPED_TRACE(row->line);
        const int16_t id = scripts_.compile(row->line);
        ASSERT_GE(id, 0);
        int refused = 0;
        for (int32_t n = 1; n < 60; ++n) {
            SCOPED_TRACE(n);
            bool played = false;
            std::vector<uint8_t> recorded;
            const size_t steps = undo_step_count(c_);
            const int shown = numbered_messages::shown_by(strings, [&] {
                recorded =
                    scripts_.bytes_of(scripts_.recorded([&] { played = play_short_of_memory(id, n); }));
            });
            if (played) {
                EXPECT_EQ(shown, 0);
                EXPECT_EQ(undo_step_count(c_), steps + 1);
                EXPECT_FALSE(recorded.empty());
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
        EXPECT_GE(refused, 3);
    }
}

// Escape waiting: the smoothing passes run to their end, the step goes back and the token fails.
TEST_F(ImageProcessorCommands, AStoppedRunLeavesNothing) {
    for (const command_row* row : {&kCommands[0], &kCommands[3]}) {
        SCOPED_TRACE(row->line);
        const int16_t id = scripts_.compile(row->line);
        ASSERT_GE(id, 0);
        const size_t steps = undo_step_count(c_);
        dialog_input::press_escape();
        bool played = true;
        const std::vector<uint8_t> recorded = play_recorded(id, &played);
        (void)check_user_abort();
        set_user_abort_latched(false);
        EXPECT_FALSE(played);
        EXPECT_TRUE(recorded.empty());
        EXPECT_EQ(undo_step_count(c_), steps);
        EXPECT_EQ(effect_hash::hash_of(c_), fixture_hash_);
    }
}

// A soften of a layer that keeps its coverage spreads it past its bounds by floor(1.25 x amount) + 1;
// undo gives the layer back. Amount 0 changes nothing.
TEST_F(ImageProcessorCommands, ASoftenOfCoverageGrowsByTheMarginAndUndoTakesItBack) {
    picture* layer = add_layer(true);
    ASSERT_NE(layer, nullptr);
    const Rect before = layer->bounds;
    const uint64_t start = effect_hash::hash_of(c_);
    const int16_t id = scripts_.compile("image_processor operation 0 aperture_type 0 amount 3 highlight 1 "
                                        "shadow 1 sharpen_red 1 sharpen_green 1 "
                                        "sharpen_blue 1\n");
    ASSERT_GE(id, 0);
    bool played = false;
    (void)play_recorded(id, &played);
    EXPECT_TRUE(played);
    picture* now = c_->current_layer;
    ASSERT_NE(now, nullptr);
    EXPECT_LT(now->bounds.top, before.top);
    EXPECT_GE(now->bounds.top, before.top - 4) << "no further than the margin, 4 for amount 3";
    EXPECT_GE(now->bounds.left, before.left - 4);
    EXPECT_LE(now->bounds.bottom, before.bottom + 4);
    EXPECT_LE(now->bounds.right, before.right + 4);
    EXPECT_NE(effect_hash::hash_of(c_), start);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(effect_hash::hash_of(c_), start);
    EXPECT_EQ(c_->current_layer->bounds.top, before.top);

    const int16_t none = scripts_.compile("image_processor operation 0 aperture_type 0 amount 0 highlight 1 "
                                          "shadow 1 sharpen_red 1 sharpen_green 1 "
                                          "sharpen_blue 1\n");
    (void)play_recorded(none, &played);
    EXPECT_TRUE(played);
    EXPECT_EQ(effect_hash::hash_of(c_), start) << "amount 0 changes nothing";
    EXPECT_EQ(c_->current_layer->bounds.top, before.top);
}

// A played aperture type 1 sharpen goes through the aperture filter with the token's gains, and the
// settings keep aperture type 1 for the next run from the menu.
TEST_F(ImageProcessorCommands, APlayedApertureSharpenUsesTheApertureFilter) {
    const command_row& row = kCommands[3];
    bool played = false;
    (void)play_recorded(scripts_.compile(row.line), &played);
    EXPECT_TRUE(played);
    const uint64_t after = effect_hash::hash_of(c_);
    ASSERT_TRUE(perform_undo(false));
    const Rect area{0, 0, kHeight, kWidth};
    begin_undo_with_rect(c_, &area, false, 99);
    ASSERT_TRUE(apply_focus_filter(aperture_sharpen, c_, area, 2.0f, 0.75f, 0.5f, 0, 0));
    commit_undo_record();
    EXPECT_EQ(effect_hash::hash_of(c_), after);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(image_processor_settings.aperture_type, 1);
}

} // namespace image_processor_commands_test
