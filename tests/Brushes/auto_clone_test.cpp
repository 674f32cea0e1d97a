// Auto-clone painting: the grid that an area too big for the tile memory is cut into, the dabs each piece
// takes, and the painting itself on a document (whole, on a grid under a small tile budget, and refused).
#include <gtest/gtest.h>

#include <vector>

#include "Base/current_document.h"
#include "Brushes/auto_clone.h"
#include "Brushes/brush_variant.h"
#include "Brushes/clone_state.h"
#include "Brushes/engine_handoff.h"
#include "Controls/alerts.h"
#include "Effects/stroke_services.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/Daubery/daubery.h"
#include "Scripts/script_registry.h"
#include "Scripts/undo_record.h"
#include "support/engine_test_setup.h"

namespace {

TEST(AutoCloneGrid, PiecesThatKeepFailingRefineRowsAndColumnsInTurn) {
    // An area 300 wide and 200 high in a target of three tile rows and three tile columns.
    auto_clone_grid grid{1, 1};
    const auto_clone_grid expected[] = {{2, 1}, {2, 2}, {3, 2}, {3, 3}};
    for (const auto_clone_grid& next : expected) {
        ASSERT_TRUE(refine_auto_clone_grid(&grid, 300 / grid.columns, 200 / grid.rows, 3, 3));
        EXPECT_EQ(grid.columns, next.columns);
        EXPECT_EQ(grid.rows, next.rows);
    }
    EXPECT_FALSE(refine_auto_clone_grid(&grid, 100, 66, 3, 3));
    // A tall piece takes a row first; with the rows at the tile rows, a column.
    auto_clone_grid tall{1, 1};
    ASSERT_TRUE(refine_auto_clone_grid(&tall, 100, 300, 2, 1));
    EXPECT_EQ(tall.columns, 2);
    EXPECT_EQ(tall.rows, 1);
}

TEST(AutoCloneGrid, EachPieceTakesItsShareAndAtLeastOneDab) {
    struct row {
        int32_t n, pieces, each;
    } rows[] = {{100, 1, 100}, {100, 4, 25}, {100, 3, 33}, {3, 4, 1}, {0, 2, 1}};
    for (const row& r : rows)
        EXPECT_EQ(auto_clone_dabs_per_piece(r.n, r.pieces), r.each) << r.n << " over " << r.pieces;
}

class AutoClonePainting : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static bool started = false;
        if (started) return;
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("autoclone"));
        ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
        build_engine_context();
        ASSERT_TRUE(start_brush_engine());
        started = true;
    }
    void SetUp() override {
        set_alerts_silenced(true);
        tiles_ = int32_t(RIP_instance().GetTotalMemForApp() / kRipBudgetBytesPerTile);
        make_round_brush(2.0f, 0.1f);
        clone_source = nullptr;
        destination_points_pending = 0;
    }
    void TearDown() override {
        RIP_instance().GetTileManager().SetTileLimitForTesting(tiles_);
        clear_stroke_target();
        if (doc_) {
            for (list_node* head : {&doc_->undo_list, &doc_->redo_list})
                while (!list_is_empty(head)) {
                    auto* r = reinterpret_cast<undo_record*>(head->next);
                    unlink_undo_record(r);
                    free_undo_record(r);
                }
            dispose_layer(doc_);
        }
        current_canvas = nullptr;
        reset_undo_pool_for_testing();
        clone_source = nullptr;
        set_alerts_silenced(false);
    }
    canvas* make_document(int16_t height, int16_t width) {
        doc_ = new_canvas(height, width, nullptr, 0x00FFFFFF, false);
        current_canvas = doc_;
        return doc_;
    }
    // Pixels that are no longer white inside r.
    int painted(const Rect& r) {
        int n = 0;
        std::vector<uint32_t> row(size_t(r.right - r.left));
        for (int16_t y = r.top; y < r.bottom; ++y) {
            slot_database(doc_->image_plane)->pb_get(y, r.left, int16_t(r.right - r.left), row.data());
            for (uint32_t p : row)
                n += (p & 0x00FFFFFF) != 0x00FFFFFF;
        }
        return n;
    }
    canvas* doc_ = nullptr;
    int32_t tiles_ = 0;
};

TEST_F(AutoClonePainting, AnAreaThatFitsTakesEveryDabAsked) {
    make_document(100, 100);
    const Rect area{10, 20, 60, 90};
    Rect changed{};
    EXPECT_EQ(run_auto_clone(&area, &changed, true, 100), 100);
    EXPECT_GT(painted(area), 0);
    // The changed area is the area grown by the largest dab and one pixel.
    EXPECT_LT(changed.top, area.top);
    EXPECT_GT(changed.right, area.right);
    EXPECT_EQ(painted(Rect{70, 0, 100, 100}), 0);
    EXPECT_EQ(auto_clone_running, 0);
}

TEST_F(AutoClonePainting, UnderASmallTileBudgetEveryPieceOfTheGridIsPainted) {
    make_document(480, 720);
    const Rect area{0, 0, 480, 720};
    // Six tiles: the whole area and every refinement fail, so the last grid (three by two) is used.
    RIP_instance().GetTileManager().SetTileLimitForTesting(6);
    ASSERT_FALSE(auto_clone_rect_fits(&area, nullptr));
    Rect changed{};
    EXPECT_EQ(run_auto_clone(&area, &changed, true, 100), 6 * 16);
    for (int16_t row = 0; row < 2; ++row)
        for (int16_t column = 0; column < 3; ++column) {
            const Rect piece{int16_t(row * 240), int16_t(column * 240), int16_t(row * 240 + 240),
                             int16_t(column * 240 + 240)};
            EXPECT_GT(painted(piece), 0) << row << "," << column;
        }
}

TEST_F(AutoClonePainting, WaitingDestinationPointsBeepAndPaintNothing) {
    make_document(60, 60);
    picture* source = new_picture(60, 60, 0);
    clone_source = source;
    current_variant.clone_sample = 1;
    current_variant.clone_type = 2;
    destination_points_pending = 1;
    const Rect area{0, 0, 60, 60};
    Rect changed{};
    EXPECT_EQ(run_auto_clone(&area, &changed, true, 50), 0);
    EXPECT_EQ(painted(area), 0);
    EXPECT_EQ(destination_points_pending, 1);
    clone_source = nullptr;
    dispose_picture(source);
}

TEST_F(AutoClonePainting, AWetBrushWithoutALayerIsRefused) {
    make_document(60, 60);
    current_variant.wet = 1;
    const Rect area{0, 0, 60, 60};
    Rect changed{};
    EXPECT_EQ(run_auto_clone(&area, &changed, true, 50), 0);
    EXPECT_EQ(painted(area), 0);
}

} // namespace
