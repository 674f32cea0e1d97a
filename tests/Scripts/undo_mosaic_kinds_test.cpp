// Undo and redo of the mosaic steps: tiles laid and erased go back to exactly their places in the
// canvas's tile list, coloured tiles get their colours back and again, the grout colour is exchanged,
// and the area redrawn is the union of the tiles' bounds. Releasing a step frees the tiles it holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Effects/mosaic_rendering.h"
#include "Pictures/canvas_invalidation.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_mosaic_kinds.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "support/mosaic_tiles.h"
#include "undo_test_support.h"

using namespace undotest;
using namespace mosaictest;

namespace {

constexpr int16_t kLayTiles = 157;
constexpr int16_t kEraseTiles = 158;
constexpr int16_t kColorTiles = 159;
constexpr int16_t kGroutColorChange = 161;

class UndoMosaicKinds : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_library();
        reset_undo_pool_for_testing();
        ASSERT_NO_FATAL_FAILURE(ensure_store());
    }
    static undo_record* newest(canvas* c) { return reinterpret_cast<undo_record*>(c->undo_list.next); }
    static mosaic_tile* lay(canvas* c, int left, int top, int side, uint32_t colour) {
        mosaic_tile* t = square_tile(left, top, side, colour);
        EXPECT_NE(t, nullptr);
        if (t != nullptr) append(mosaic_tile_list(c), t);
        return t;
    }
    // As the erase command does: the tile's entry at the back of the step, then the tile leaves.
    static void erase(undo_record* r, mosaic_tile* t) {
        ASSERT_NE(save_mosaic_tile_for_undo(r, t, as_node(t)->prev, false), nullptr);
        list_remove(as_node(t));
    }
    // A pixel area as the 100 by 200 document is asked to redraw it: invalidation widens it by 4 pixels
    // and cuts it to the document.
    static Rect widened(int top, int left, int bottom, int right) {
        return Rect{static_cast<int16_t>(std::max(top - 4, 0)), static_cast<int16_t>(std::max(left - 4, 0)),
                    static_cast<int16_t>(std::min(bottom + 4, 100)),
                    static_cast<int16_t>(std::min(right + 4, 200))};
    }
    static void expect_rect(const Rect& a, const Rect& b) {
        EXPECT_EQ(a.top, b.top);
        EXPECT_EQ(a.left, b.left);
        EXPECT_EQ(a.bottom, b.bottom);
        EXPECT_EQ(a.right, b.right);
    }
};

TEST_F(UndoMosaicKinds, LaidTilesLeaveOnUndoAndComeBackInOrderOnRedo) {
    document d(make_document(100, 200));
    mosaic_tile* old = lay(d.c, 1, 1, 5, 0x111111);
    // Laying: the tiles join the canvas, then the step lists them newest first.
    mosaic_tile* a = lay(d.c, 10, 20, 10, 0x222222);
    mosaic_tile* b = lay(d.c, 40, 30, 10, 0x333333);
    mosaic_tile* c = lay(d.c, 60, 5, 10, 0x444444);
    ASSERT_TRUE(begin_undo_record(d.c, undo_kind_mosaic_tiles_laid, kLayTiles, false));
    for (mosaic_tile* t : {a, b, c})
        ASSERT_NE(save_mosaic_tile_for_undo(newest(d.c), t, nullptr, true), nullptr);
    const std::vector<mosaic_tile*> laid{old, a, b, c};
    take_pending_canvas_redraw(d.c);

    perform_undo(false);
    EXPECT_EQ(tiles_of(mosaic_tile_list(d.c)), std::vector<mosaic_tile*>{old});
    undo_record* r = reinterpret_cast<undo_record*>(d.c->redo_list.next);
    ASSERT_NE(as_node(r), &d.c->redo_list);
    EXPECT_EQ(r->kind, undo_kind_mosaic_tiles_erased);
    expect_rect(take_pending_canvas_redraw(d.c), widened(5, 10, 40, 70));

    perform_redo();
    EXPECT_EQ(tiles_of(mosaic_tile_list(d.c)), laid);
    EXPECT_EQ(newest(d.c)->kind, undo_kind_mosaic_tiles_laid);
    expect_rect(take_pending_canvas_redraw(d.c), widened(5, 10, 40, 70));

    // And once more both ways.
    perform_undo(false);
    EXPECT_EQ(tiles_of(mosaic_tile_list(d.c)), std::vector<mosaic_tile*>{old});
    perform_redo();
    EXPECT_EQ(tiles_of(mosaic_tile_list(d.c)), laid);
}

// Tiles erased one after another, each from where it was when it went: undo puts every one back at
// its old place, redo takes them out again.
TEST_F(UndoMosaicKinds, ErasedTilesGoBackToTheirOldPlaces) {
    document d(make_document(100, 200));
    std::vector<mosaic_tile*> all;
    for (int i = 0; i < 6; ++i)
        all.push_back(lay(d.c, 10 * i, 2 * i, 8, static_cast<uint32_t>(i)));
    ASSERT_TRUE(begin_undo_record(d.c, undo_kind_mosaic_tiles_erased, kEraseTiles, false));
    for (int i : {3, 2, 0, 5})
        ASSERT_NO_FATAL_FAILURE(erase(newest(d.c), all[static_cast<size_t>(i)]));
    const std::vector<mosaic_tile*> left{all[1], all[4]};
    ASSERT_EQ(tiles_of(mosaic_tile_list(d.c)), left);
    take_pending_canvas_redraw(d.c);

    perform_undo(false);
    EXPECT_EQ(tiles_of(mosaic_tile_list(d.c)), all);
    // Tiles 0, 2, 3 and 5: from (0, 0) to (58, 18).
    expect_rect(take_pending_canvas_redraw(d.c), widened(0, 0, 18, 58));
    perform_redo();
    EXPECT_EQ(tiles_of(mosaic_tile_list(d.c)), left);
    EXPECT_EQ(newest(d.c)->kind, undo_kind_mosaic_tiles_erased);
    perform_undo(false);
    EXPECT_EQ(tiles_of(mosaic_tile_list(d.c)), all);
}

// A reset takes every tile out from the front; undo rebuilds the whole list.
TEST_F(UndoMosaicKinds, EveryTileTakenFromTheFrontComesBack) {
    document d(make_document(100, 200));
    std::vector<mosaic_tile*> all;
    for (int i = 0; i < 5; ++i)
        all.push_back(lay(d.c, 5 * i, 5 * i, 4, 0));
    ASSERT_TRUE(begin_undo_record(d.c, undo_kind_mosaic_tiles_erased, kEraseTiles, false));
    list_node* list = mosaic_tile_list(d.c);
    while (!list_is_empty(list))
        ASSERT_NO_FATAL_FAILURE(erase(newest(d.c), reinterpret_cast<mosaic_tile*>(list->next)));
    perform_undo(false);
    EXPECT_EQ(tiles_of(list), all);
    perform_redo();
    EXPECT_TRUE(list_is_empty(list));
}

// A tile's old neighbour may have left the canvas without a step (tiles the program lays along the
// edges and takes away again); the tile then goes back at the end instead of after freed memory.
TEST_F(UndoMosaicKinds, ATileWhosePlaceIsGoneGoesBackAtTheEnd) {
    document d(make_document(100, 200));
    mosaic_tile* a = lay(d.c, 0, 0, 5, 0);
    mosaic_tile* edge = lay(d.c, 90, 0, 5, 0);
    mosaic_tile* b = lay(d.c, 10, 10, 5, 0);
    mosaic_tile* c = lay(d.c, 20, 20, 5, 0);
    ASSERT_TRUE(begin_undo_record(d.c, undo_kind_mosaic_tiles_erased, kEraseTiles, false));
    ASSERT_NO_FATAL_FAILURE(erase(newest(d.c), b));
    list_remove(as_node(edge));
    free_mosaic_tile(edge);
    perform_undo(false);
    EXPECT_EQ(tiles_of(mosaic_tile_list(d.c)), (std::vector<mosaic_tile*>{a, c, b}));
}

TEST_F(UndoMosaicKinds, ColouredTilesExchangeTheirColoursBothWays) {
    document d(make_document(100, 200));
    mosaic_tile* a = lay(d.c, 10, 10, 10, 0x0000aa);
    mosaic_tile* b = lay(d.c, 50, 60, 10, 0x0000bb);
    mosaic_tile* other = lay(d.c, 150, 80, 10, 0x0000cc);
    ASSERT_TRUE(begin_undo_record(d.c, undo_kind_mosaic_tiles_coloured, kColorTiles, false));
    // One token may colour a tile twice: a, then b, then a again.
    struct change {
        mosaic_tile* t;
        uint32_t colour;
    };
    for (change ch : {change{a, 0x00aa01}, change{b, 0x00bb01}, change{a, 0x00aa02}}) {
        ASSERT_NE(save_mosaic_colour_for_undo(newest(d.c), ch.t, ch.t->colour), nullptr);
        ch.t->colour = ch.colour;
    }
    take_pending_canvas_redraw(d.c);

    perform_undo(false);
    EXPECT_EQ(a->colour, 0x0000aau);
    EXPECT_EQ(b->colour, 0x0000bbu);
    EXPECT_EQ(other->colour, 0x0000ccu);
    expect_rect(take_pending_canvas_redraw(d.c), widened(10, 10, 70, 60));

    perform_redo();
    EXPECT_EQ(a->colour, 0x00aa02u);
    EXPECT_EQ(b->colour, 0x00bb01u);
    EXPECT_EQ(newest(d.c)->kind, undo_kind_mosaic_tiles_coloured);
    expect_rect(take_pending_canvas_redraw(d.c), widened(10, 10, 70, 60));

    perform_undo(false);
    EXPECT_EQ(a->colour, 0x0000aau);
    perform_redo();
    EXPECT_EQ(a->colour, 0x00aa02u);
    EXPECT_EQ(tiles_of(mosaic_tile_list(d.c)), (std::vector<mosaic_tile*>{a, b, other}));
}

TEST_F(UndoMosaicKinds, TheGroutColourIsExchangedAndTheWholeMosaicRedrawn) {
    document d(make_document(100, 200));
    d.c->paper_color = 0xff102030;
    ASSERT_TRUE(begin_undo_record(d.c, undo_kind_grout_colour, kGroutColorChange, false));
    newest(d.c)->saved_long = static_cast<int32_t>(d.c->paper_color);
    d.c->paper_color = 0xff405060;
    take_pending_canvas_redraw(d.c);
    perform_undo(false);
    EXPECT_EQ(d.c->paper_color, 0xff102030u);
    expect_rect(take_pending_canvas_redraw(d.c), Rect{0, 0, 100, 200});
    perform_redo();
    EXPECT_EQ(d.c->paper_color, 0xff405060u);
}

// A step whose tiles are out of the canvas owns them: releasing it gives their records back. A step
// whose tiles are in the canvas frees only its entries; the tiles stay with the canvas.
TEST_F(UndoMosaicKinds, ReleasingAStepFreesTheTilesItHolds) {
    document d(make_document(100, 200));
    const int64_t before = free_bytes(mosaic_records);
    mosaic_tile* kept = lay(d.c, 0, 0, 5, 0x123456);
    mosaic_tile* gone = lay(d.c, 20, 20, 5, 0);
    const int64_t laid = free_bytes(mosaic_records);

    ASSERT_TRUE(begin_undo_record(d.c, undo_kind_mosaic_tiles_laid, kLayTiles, false));
    ASSERT_NE(save_mosaic_tile_for_undo(newest(d.c), kept, nullptr, true), nullptr);
    undo_record* r = newest(d.c);
    unlink_undo_record(r);
    free_undo_record(r);
    EXPECT_EQ(free_bytes(mosaic_records), laid);
    EXPECT_EQ(kept->colour, 0x123456u);

    ASSERT_TRUE(begin_undo_record(d.c, undo_kind_mosaic_tiles_erased, kEraseTiles, false));
    ASSERT_NO_FATAL_FAILURE(erase(newest(d.c), gone));
    r = newest(d.c);
    unlink_undo_record(r);
    free_undo_record(r);
    EXPECT_EQ(tiles_of(mosaic_tile_list(d.c)), std::vector<mosaic_tile*>{kept});
    EXPECT_GT(free_bytes(mosaic_records), laid);
    list_remove(as_node(kept));
    free_mosaic_tile(kept);
    EXPECT_EQ(free_bytes(mosaic_records), before);
}

// The pixels follow the tiles: undo of laying paints the tile's area as grout again, redo paints the
// tile, and undo of colouring paints the old colour.
TEST_F(UndoMosaicKinds, UndoAndRedoRepaintTheTilesInTheImage) {
    document d(make_document(100, 200));
    d.c->paper_color = 0xff102030;
    ASSERT_TRUE(ensure_coverage_plane(d.c));
    const LongRect whole{0, 0, 200 << 16, 100 << 16};
    rerender_mosaic_rect(d.c, &whole, false);
    IPictureDatabase* image = slot_database(d.c->image_plane);
    auto rgb = [image](int x, int y) {
        uint32_t v = 0;
        image->pb_get(static_cast<short>(y), static_cast<short>(x), 1, &v);
        return v & 0x00ffffffu;
    };
    mosaic_tile* t = lay(d.c, 30, 30, 10, 0x00aabbcc);
    ASSERT_TRUE(begin_undo_record(d.c, undo_kind_mosaic_tiles_laid, kLayTiles, false));
    ASSERT_NE(save_mosaic_tile_for_undo(newest(d.c), t, nullptr, true), nullptr);
    rerender_mosaic_rect(d.c, &t->visible->bounds, false);
    ASSERT_EQ(rgb(35, 35), 0x00aabbccu);

    perform_undo(false);
    EXPECT_EQ(rgb(35, 35), 0x00102030u);
    perform_redo();
    EXPECT_EQ(rgb(35, 35), 0x00aabbccu);

    ASSERT_TRUE(begin_undo_record(d.c, undo_kind_mosaic_tiles_coloured, kColorTiles, false));
    ASSERT_NE(save_mosaic_colour_for_undo(newest(d.c), t, t->colour), nullptr);
    t->colour = 0x00445566;
    rerender_mosaic_rect(d.c, &t->visible->bounds, false);
    ASSERT_EQ(rgb(35, 35), 0x00445566u);
    perform_undo(false);
    EXPECT_EQ(rgb(35, 35), 0x00aabbccu);
    EXPECT_EQ(rgb(5, 5), 0x00102030u);
}

TEST_F(UndoMosaicKinds, AStepWithoutEntriesOnlyTurnsIntoItsPair) {
    document d(make_document(100, 200));
    ASSERT_TRUE(begin_undo_record(d.c, undo_kind_mosaic_tiles_laid, kLayTiles, false));
    take_pending_canvas_redraw(d.c);
    perform_undo(false);
    EXPECT_EQ(reinterpret_cast<undo_record*>(d.c->redo_list.next)->kind, undo_kind_mosaic_tiles_erased);
    EXPECT_TRUE(list_is_empty(mosaic_tile_list(d.c)));
    const Rect none = take_pending_canvas_redraw(d.c);
    EXPECT_GE(none.top, none.bottom);
}

} // namespace
