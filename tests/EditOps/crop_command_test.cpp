// The crop command: its line compiles to the token, prints back and compiles again to the same token; a crop
// to a rectangle cuts every plane and mask to it as one undo step that gives every byte back, and records
// the amounts cut; a crop without a rectangle, or a played token that would grow the canvas, changes
// nothing and records nothing.
#include <gtest/gtest.h>

#include <vector>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "EditOps/crop_actions.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/undo_apply.h"
#include "Selections/mask_channel.h"
#include "support/document_state.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/painted_document.h"
#include "support/saved_globals.h"
#include "support/stored_scripts.h"
#include "support/undo_lists.h"

namespace {

using bytes = std::vector<uint8_t>;
constexpr int16_t kHeight = 30, kWidth = 40;

uint32_t crop_colour(int x, int y) {
    return 0xFF000000u | uint32_t(x * 6) << 16 | uint32_t(y * 8) << 8 | uint32_t((x + y) & 0xFF);
}

class CropCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        kept_.keep(current_canvas);
        set_alerts_silenced(true);
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("crop_command"));
        ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
        scripts_.start("crop_command");
        mask_channel* m = nullptr;
        ASSERT_NO_FATAL_FAILURE(
            painted_document::build_canvas(kHeight, kWidth, crop_colour, Rect{2, 2, 6, 6}, doc_, m));
        std::vector<uint8_t> values(static_cast<size_t>(kWidth));
        for (int16_t y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                values[size_t(x)] = uint8_t(x * 5 + y * 3);
            slot_database(m->plane)->pb_put_mask_packed(y, 0, kWidth, values.data());
        }
        discard_undo_lists(doc_);
    }
    void TearDown() override {
        if (doc_ != nullptr) dispose_test_canvas(doc_);
        reset_undo_pool_for_testing();
        scripts_.stop();
        set_alerts_silenced(false);
        kept_.put_back();
    }
    canvas* doc_ = nullptr;
    pictest::layer_scripts scripts_;
    saved_globals kept_;
};

TEST_F(CropCommand, TheLineCompilesPrintsAndCompilesBack) {
    struct line_case {
        const char* line;
        bytes token; // empty: refused
        const char* printed;
    } cases[] = {
        {"crop cut_top 1 cut_left 2 cut_bottom 3 cut_right 4\n",
         {0x01, 0x09, 0, 0, 0, 0, 0, 16, 0, 1, 0, 2, 0, 3, 0, 4},
         "crop cut_top 1 cut_left 2 cut_bottom 3 cut_right 4\n"},
        {"crop cut_top -5 cut_left 40000 cut_bottom 0 cut_right 7\n",
         {0x01, 0x09, 0, 0, 0, 0, 0, 16, 0, 0, 0x7f, 0xff, 0, 0, 0, 7},
         "crop cut_top 0 cut_left 32767 cut_bottom 0 cut_right 7\n"},
        {"crop cut_top 1 cut_left 2 cut_bottom 3\n", {}, nullptr},
        {"crop cut_top 1 cut_left 2 cut_bottom 3 cut_right 4 more\n", {}, nullptr},
    };
    for (const line_case& k : cases) {
        SCOPED_TRACE(k.line);
        stored_scripts::expect_text_round_trip(k.line, k.token, k.printed != nullptr ? k.printed : "");
    }
}

// The rectangle's pixels and mask values become the whole canvas; undo gives every byte back.
TEST_F(CropCommand, ACropToTheRectangleCutsEveryPlaneAndUndoes) {
    const document_state::reading before = document_state::read(doc_);
    const Rect r{5, 10, 25, 30};
    bool cropped = false;
    const int16_t id = scripts_.recorded([&] { cropped = crop_canvas_to(doc_, r); });
    ASSERT_TRUE(cropped);
    EXPECT_EQ(scripts_.bytes_of(id), (bytes{0x01, 0x09, 0, 0, 0, 0, 0, 16, 0, 5, 0, 10, 0, 5, 0, 10}));
    ASSERT_EQ(doc_->height, 20);
    ASSERT_EQ(doc_->width, 20);
    const document_state::reading after = document_state::read(doc_);
    ASSERT_EQ(after.canvas_pixels.size(), 400u);
    ASSERT_EQ(after.masks.size(), 1u);
    ASSERT_EQ(after.masks[0].size(), 400u);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            EXPECT_EQ(after.canvas_pixels[size_t(y * 20 + x)] & 0xFFFFFFu,
                      before.canvas_pixels[size_t((y + 5) * kWidth + x + 10)] & 0xFFFFFFu);
            EXPECT_EQ(after.masks[0][size_t(y * 20 + x)], before.masks[0][size_t((y + 5) * kWidth + x + 10)]);
        }
    // The rectangular selection's path lay wholly outside the rectangle: it went in a step of its own.
    EXPECT_EQ(undo_step_count(doc_), 2u);
    EXPECT_TRUE(doc_->friskets.next == &doc_->friskets);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_FALSE(doc_->friskets.next == &doc_->friskets) << "the first undo gives the path back";
    ASSERT_TRUE(perform_undo(false));
    const document_state::reading undone = document_state::read(doc_);
    EXPECT_EQ(undone, before) << document_state::first_difference(before, undone);
}

// No rectangle, one outside the canvas, and a played token whose amounts would grow the canvas: the
// document and its undo list stay as they were and nothing is recorded.
TEST_F(CropCommand, ACropOfNothingChangesNothing) {
    const document_state::reading before = document_state::read(doc_);
    struct nothing_case {
        const char* what;
        Rect r;
    } cases[] = {
        {"no rectangle", Rect{}},
        {"outside the canvas", Rect{40, 50, 60, 70}},
        {"no rows", Rect{10, 10, 10, 20}},
    };
    for (const nothing_case& k : cases) {
        SCOPED_TRACE(k.what);
        bool cropped = true;
        const int16_t id = scripts_.recorded([&] { cropped = crop_canvas_to(doc_, k.r); });
        EXPECT_FALSE(cropped);
        EXPECT_TRUE(scripts_.bytes_of(id).empty());
        EXPECT_EQ(undo_step_count(doc_), 0u);
    }
    // The context menu's Crop while the canvas keeps no rectangle.
    doc_->window = nullptr;
    reset_crop_record(doc_);
    const int16_t menu = scripts_.recorded([] { crop_to_rect(); });
    EXPECT_TRUE(scripts_.bytes_of(menu).empty());
    EXPECT_EQ(undo_step_count(doc_), 0u);

    stored_scripts::store_raw(scripts_.ref, 700, {0x01, 0x09, 0, 0, 0, 0, 0, 16, 0xff, 0xf6, 0, 0, 0, 0, 0, 0});
    const int16_t played = scripts_.recorded([&] { EXPECT_TRUE(scripts_.play(700)); });
    EXPECT_TRUE(scripts_.bytes_of(played).empty());
    EXPECT_EQ(undo_step_count(doc_), 0u);
    const document_state::reading after = document_state::read(doc_);
    EXPECT_EQ(after, before) << document_state::first_difference(before, after);
}

// A played crop token is one undo step cutting the canvas by its amounts.
TEST_F(CropCommand, TheTokenPlaysAsOneStep) {
    const int16_t id = scripts_.compile("crop cut_top 1 cut_left 2 cut_bottom 3 cut_right 4\n");
    ASSERT_GE(id, 0);
    ASSERT_TRUE(scripts_.play(id));
    EXPECT_EQ(doc_->height, kHeight - 4);
    EXPECT_EQ(doc_->width, kWidth - 6);
    EXPECT_EQ(undo_step_count(doc_), 1u);
}

} // namespace
