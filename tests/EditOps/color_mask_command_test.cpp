// Colour mask and colour select on a document: every byte of the new mask or of the selection against the
// per-pixel weights of the reference colour, on the canvas and from a layer whose transparent pixels stay
// outside; one undo gives the document back and redo repeats it; a stop leaves nothing; Cancel in the
// dialog leaves no new channel; the lines of both names compile, print and compile back, values held.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Base/user_abort.h"
#include "Color/color_mask.h"
#include "Color/current_colors.h"
#include "Controls/alerts.h"
#include "Controls/dialog_utilities.h"
#include "EditOps/color_mask_command.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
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
#include "Selections/selection_state.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/dialog_layer.h"
#include "support/document_state.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/painted_document.h"
#include "support/saved_globals.h"
#include "support/stored_scripts.h"
#include "support/undo_lists.h"

namespace color_mask_command_test {

constexpr int16_t kHeight = 18, kWidth = 24;
const Rect kSelected{3, 4, 11, 17};
const Rect kLayerRect{2, 5, 16, 21};
constexpr uint32_t kReference = 0x00C04030u;

// Reds, oranges and blues, so that some pixels lie near the reference and some far from it.
uint32_t canvas_colour(int x, int y) {
    return uint32_t(0x90 + x * 4) << 16 | uint32_t(y * 12) << 8 | uint32_t((x * y * 5) & 0xFF);
}

// The left third fully transparent, the rest covered.
uint32_t layer_colour(int x, int y) {
    return (x < 5 ? 0xFF000000u : 0u) | uint32_t(0xC0 - y * 2) << 16 | uint32_t(0x40 + x) << 8 | 0x30u;
}

color_mask_params test_settings(bool invert) {
    color_mask_params p;
    p.hf = 0.25;
    p.he = 0.5;
    p.sf = 0.8;
    p.se = 0.5;
    p.vf = 0.6;
    p.ve = 0.25;
    p.colour = kReference;
    p.invert = invert ? 1 : 0;
    return p;
}

// The byte each pixel should get, worked out from the weights of the three tables.
uint8_t expected_byte(const color_mask_params& p, uint32_t pixel, bool layer) {
    EXPECT_TRUE(alloc_membership_tables());
    rebuild_color_mask_tables(p);
    const uint8_t b = color_mask_byte(pixel, p.invert != 0);
    return layer ? std::max<uint8_t>(b, uint8_t(pixel >> 24)) : b;
}

std::vector<uint32_t> canvas_pixels(canvas* c) {
    return document_state::pixels_of(c);
}

class ColorMaskCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        kept_.keep(current_canvas, color_mask_settings, paint_colors, selection_drawing_mode);
        set_alerts_silenced(true);
        ASSERT_NE(open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                          fsRdPerm),
                  -1);
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("color_mask_command"));
        ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
        reset_undo_pool_for_testing();
        install_selection_undo_steps();
        ASSERT_NO_FATAL_FAILURE(scripts_.start("color_mask_command"));
        ASSERT_NO_FATAL_FAILURE(dialogs_.start());
        // Start-up fetches the filter that turns Return into OK.
        load_standard_dialog_filter();
        ASSERT_TRUE(alloc_membership_tables());
    }
    void TearDown() override {
        free_membership_tables();
        dialog_answers::clear();
        if (doc_ != nullptr) dispose_test_canvas(doc_);
        reset_undo_pool_for_testing();
        dialogs_.stop();
        scripts_.stop();
        set_alerts_silenced(false);
        kept_.put_back();
    }
    void build(bool with_layer) {
        ASSERT_NO_FATAL_FAILURE(
            painted_document::build_canvas(kHeight, kWidth, canvas_colour, kSelected, doc_, mask_));
        if (with_layer)
            ASSERT_NO_FATAL_FAILURE(painted_document::add_layer(doc_, kLayerRect, layer_colour, layer_));
        discard_undo_lists(doc_);
    }
    void run(const color_mask_params& p, bool select) {
        color_mask_settings = p;
        run_color_mask(true, select);
    }
    // The layer's pixel at canvas column x, row y.
    uint32_t layer_pixel(int x, int y) {
        uint32_t p = 0;
        slot_database(layer_->image_plane)
            ->pb_get(int16_t(y - layer_->origin_v), int16_t(x - layer_->origin_h), 1, &p);
        return p;
    }
    bool in_layer(int x, int y) const {
        return x >= kLayerRect.left && x < kLayerRect.right && y >= kLayerRect.top && y < kLayerRect.bottom;
    }

    canvas* doc_ = nullptr;
    mask_channel* mask_ = nullptr;
    picture* layer_ = nullptr;
    saved_globals kept_;
    pictest::layer_scripts scripts_;
    dialog_layer dialogs_;
};

// A new mask, current and shown, holds every canvas pixel's byte (the selection is no limit: it is
// cleared); one undo takes the mask and its entry away, redo brings them back.
TEST_F(ColorMaskCommand, ColourMaskMakesANewMaskOfEveryPixel) {
    for (bool invert : {false, true}) {
        SCOPED_TRACE(invert ? "inverted" : "plain");
        ASSERT_NO_FATAL_FAILURE(build(false));
        const auto before = document_state::read(doc_);
        const int16_t entries = count_channel_entries(doc_);
        const color_mask_params p = test_settings(invert);
        run(p, false);
        ASSERT_EQ(count_channel_entries(doc_), entries + 1);
        auto* made = static_cast<channel_entry*>(doc_->current_channel);
        ASSERT_NE(made, nullptr);
        ASSERT_NE(made->mask, mask_);
        EXPECT_EQ(made->kind, channel_canvas_mask);
        EXPECT_TRUE(is_channel_visible(made));
        EXPECT_EQ(doc_->selection_active, 0);
        const std::vector<uint8_t> values = document_state::values_of(made->mask);
        ASSERT_EQ(values.size(), size_t(kHeight * kWidth));
        int inside = 0, outside = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t want = expected_byte(p, canvas_colour(x, y), false);
                inside += want == 0;
                outside += want == 255;
                ASSERT_EQ(values[size_t(y * kWidth + x)], want) << "at " << x << ", " << y;
            }
        EXPECT_GT(inside, 0);
        EXPECT_GT(outside, 0);
        const auto after = document_state::read(doc_);
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(count_channel_entries(doc_), entries);
        EXPECT_EQ(document_state::first_difference(document_state::read(doc_), before), "none");
        ASSERT_TRUE(perform_redo());
        EXPECT_EQ(document_state::first_difference(document_state::read(doc_), after), "none");
        dispose_test_canvas(doc_);
        doc_ = nullptr;
        reset_undo_pool_for_testing();
    }
}

// Colour select puts each pixel's byte into the canvas's top bytes, keeping every colour, and draws
// limited to the selection; one undo gives the old selection back.
TEST_F(ColorMaskCommand, ColourSelectMakesTheSelection) {
    ASSERT_NO_FATAL_FAILURE(build(false));
    const auto before = document_state::read(doc_);
    const int16_t entries = count_channel_entries(doc_);
    const color_mask_params p = test_settings(false);
    run(p, true);
    EXPECT_EQ(count_channel_entries(doc_), entries);
    EXPECT_EQ(doc_->selection_mask_present, 1);
    EXPECT_EQ(selection_drawing_mode, 2);
    const std::vector<uint32_t> pixels = canvas_pixels(doc_);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t px = pixels[size_t(y * kWidth + x)];
            ASSERT_EQ(px & 0xFFFFFFu, canvas_colour(x, y)) << "at " << x << ", " << y;
            ASSERT_EQ(px >> 24, expected_byte(p, canvas_colour(x, y), false)) << "at " << x << ", " << y;
        }
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(document_state::first_difference(document_state::read(doc_), before), "none");
}

// From a layer: colour select takes the layer's colours into the canvas's selection over the layer, its
// transparent pixels outside whatever their colour; colour mask does the same into a new mask. The layer
// keeps its pixels.
TEST_F(ColorMaskCommand, ALayersTransparentPixelsStayOutside) {
    for (bool select : {true, false}) {
        SCOPED_TRACE(select ? "select" : "mask");
        ASSERT_NO_FATAL_FAILURE(build(true));
        const std::vector<uint32_t> layer_before = document_state::layer_pixels_of(layer_);
        const auto before = document_state::read(doc_);
        const color_mask_params p = test_settings(false);
        run(p, select);
        const std::vector<uint32_t> pixels = canvas_pixels(doc_);
        std::vector<uint8_t> values;
        if (!select) {
            auto* made = static_cast<channel_entry*>(doc_->current_channel);
            ASSERT_NE(made, nullptr);
            ASSERT_NE(made->mask, mask_);
            values = document_state::values_of(made->mask);
        }
        int transparent = 0;
        for (int y = kLayerRect.top; y < kLayerRect.bottom; ++y)
            for (int x = kLayerRect.left; x < kLayerRect.right; ++x) {
                const uint32_t lp = layer_pixel(x, y);
                const uint8_t want = expected_byte(p, lp, true);
                if ((lp >> 24) == 0xFF) {
                    ++transparent;
                    ASSERT_EQ(want, 255);
                }
                const uint8_t got =
                    select ? uint8_t(pixels[size_t(y * kWidth + x)] >> 24) : values[size_t(y * kWidth + x)];
                ASSERT_EQ(got, want) << "at " << x << ", " << y;
            }
        EXPECT_GT(transparent, 0);
        EXPECT_EQ(document_state::layer_pixels_of(layer_), layer_before);
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(document_state::first_difference(document_state::read(doc_), before), "none");
        dispose_test_canvas(doc_);
        doc_ = nullptr;
        reset_undo_pool_for_testing();
    }
}

// Escape waiting when the rows start stops either run: no new mask, the selection as it was, no step and
// no token.
TEST_F(ColorMaskCommand, AStopLeavesNothingBehind) {
    for (bool select : {false, true}) {
        SCOPED_TRACE(select ? "select" : "mask");
        ASSERT_NO_FATAL_FAILURE(build(false));
        const auto before = document_state::read(doc_);
        const int16_t entries = count_channel_entries(doc_);
        const int16_t id = scripts_.recorded([&] {
            post_event(key_down_event, uintptr_t(0x1B) | (uintptr_t(0x35) << 8));
            run(test_settings(false), select);
        });
        flush_events(every_event);
        set_user_abort_latched(false);
        EXPECT_EQ(count_channel_entries(doc_), entries);
        EXPECT_EQ(document_state::first_difference(document_state::read(doc_), before), "none");
        EXPECT_EQ(newest_undo_record(), nullptr);
        EXPECT_TRUE(scripts_.bytes_of(id).empty());
        dispose_test_canvas(doc_);
        doc_ = nullptr;
        reset_undo_pool_for_testing();
    }
}

// From the menu: Cancel leaves no new channel, no step and no token, and the settings as they were; OK
// makes the mask of the current colour and records it.
TEST_F(ColorMaskCommand, TheDialogsCancelLeavesNoChannelAndOkUsesTheCurrentColour) {
    ASSERT_NO_FATAL_FAILURE(build(false));
    paint_colors.primary = kReference;
    color_mask_settings = test_settings(false);
    color_mask_settings.colour = 0x000000FF;
    const auto before = document_state::read(doc_);
    const int16_t entries = count_channel_entries(doc_);
    dialog_answers::when_shown(139, [](WindowPtr) { dialog_input::press_escape(); });
    int16_t id = scripts_.recorded([] { run_color_mask(false, false); });
    EXPECT_EQ(dialog_answers::unanswered(), 0u) << "the dialog was shown";
    EXPECT_EQ(count_channel_entries(doc_), entries);
    EXPECT_EQ(newest_undo_record(), nullptr);
    EXPECT_TRUE(scripts_.bytes_of(id).empty());
    EXPECT_EQ(document_state::first_difference(document_state::read(doc_), before), "none");
    EXPECT_EQ(color_mask_settings.colour, 0x000000FFu);

    dialog_answers::when_shown(139, [](WindowPtr) { dialog_input::press_return(); });
    id = scripts_.recorded([] { run_color_mask(false, false); });
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    ASSERT_EQ(count_channel_entries(doc_), entries + 1);
    EXPECT_EQ(color_mask_settings.colour, kReference);
    auto* made = static_cast<channel_entry*>(doc_->current_channel);
    ASSERT_NE(made, nullptr);
    const std::vector<uint8_t> values = document_state::values_of(made->mask);
    color_mask_params p = test_settings(false);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(values[size_t(y * kWidth + x)], expected_byte(p, canvas_colour(x, y), false));
    const int16_t same = scripts_.compile(
        "color_mask hf 0.25 he 0.5 sf 0.8 se 0.5 vf 0.6 ve 0.25 red 192 green 64 blue 48 inv 0\n");
    EXPECT_EQ(scripts_.bytes_of(id), scripts_.bytes_of(same));
}

using bytes = std::vector<uint8_t>;

// Both names compile to one opcode, the name in the header's extra; values held to their ranges.
TEST_F(ColorMaskCommand, TheLinesCompilePrintAndCompileBack) {
    struct line_case {
        const char* line;
        bytes token; // empty: refused
        const char* printed;
    } cases[] = {
        {"color_mask hf 0.2 he 1 sf 1 se 1 vf 1 ve 1 red 192 green 64 blue 48 inv 0\n",
         {0, 109, 0, 1, 0, 0, 0, 38, 0, 0, 0x33, 0x33, 0, 1, 0,    0,    0,    1, 0,
          0, 0,   1, 0, 0, 0, 1, 0,  0, 0, 1,    0,    0, 0, 0xC0, 0x40, 0x30, 0, 0},
         "color_mask hf    0.20000 he    1.00000 sf    1.00000 se    1.00000 vf    1.00000 ve    1.00000 red "
         "192 "
         "green 64 blue 48 inv 0\n"},
        // Held: every value to 0..1, a colour part and inv to 0..255.
        {"color_select hf 3 he -1 sf 0.5 se 0 vf 0 ve 0 red 300 green 0 blue 0 inv 400\n",
         {0, 109, 0, 0, 0, 0, 0, 38, 0, 1, 0, 0, 0, 0, 0,    0, 0, 0, 0x80,
          0, 0,   0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF},
         "color_select hf    1.00000 he    0.00000 sf    0.50000 se    0.00000 vf    0.00000 ve    0.00000 "
         "red 255 "
         "green 0 blue 0 inv 255\n"},
        {"color_mask hf 0.2 he 1 sf 1 se 1 vf 1 ve 1 red 1 green 2 blue 3\n", {}, nullptr},
        {"color_select he 1 hf 0.2 sf 1 se 1 vf 1 ve 1 red 1 green 2 blue 3 inv 0\n", {}, nullptr},
        {"color_mask hf 0.2 he 1 sf 1 se 1 vf 1 ve 1 red 1 green 2 blue 3 inv 0 more\n", {}, nullptr},
    };
    for (const line_case& k : cases)
        stored_scripts::expect_text_round_trip(k.line, k.token, k.printed != nullptr ? k.printed : "");
}

// Played: "color_select" selects and records itself; "color_mask" makes the mask; both store the values.
TEST_F(ColorMaskCommand, PlayedLinesRunAndRecordThemselves) {
    ASSERT_NO_FATAL_FAILURE(build(false));
    const int16_t played = scripts_.compile(
        "color_select hf 0.25 he 0.5 sf 0.8 se 0.5 vf 0.6 ve 0.25 red 192 green 64 blue 48 inv 1\n");
    ASSERT_GE(played, 0);
    const int16_t recorded = scripts_.recorded([&] { EXPECT_TRUE(scripts_.play(played)); });
    EXPECT_EQ(scripts_.bytes_of(recorded), scripts_.bytes_of(played));
    EXPECT_EQ(color_mask_settings.invert, 1);
    const color_mask_params p = test_settings(true);
    const std::vector<uint32_t> pixels = canvas_pixels(doc_);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(pixels[size_t(y * kWidth + x)] >> 24, expected_byte(p, canvas_colour(x, y), false));
    const int16_t entries = count_channel_entries(doc_);
    const int16_t mask_line = scripts_.compile(
        "color_mask hf 0.25 he 0.5 sf 0.8 se 0.5 vf 0.6 ve 0.25 red 192 green 64 blue 48 inv 0\n");
    ASSERT_GE(mask_line, 0);
    EXPECT_TRUE(scripts_.play(mask_line));
    EXPECT_EQ(count_channel_entries(doc_), entries + 1);
}

} // namespace color_mask_command_test
