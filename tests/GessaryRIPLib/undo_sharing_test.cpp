// Tile sharing for undo: copy on first write, sharing with hand-back, swapping for undo and redo.
#include "rip_test_support.h"

#include <vector>

namespace riptest {
namespace {

// A cell is 240 by 240 pixels and cells are numbered row by row, so in the 3 x 2 database cell 5
// is row 1, column 2. Argument order differs between calls: pixel calls and the ranges of alias_db
// take the row first, while TouchTile takes the column first.
class UndoSharingTest : public RipTest {
  protected:
    void SetUp() override {
        RipTest::SetUp();
        restart_library(scratch_folder());
    }
    // The live database L (3 x 2 cells) with a pattern in every cell, and its undo database U.
    void make_pair(uint32_t seed) {
        live = make_db(720, 480, 0xFF000000u);
        fill_pattern(live, 720, 480, seed);
        undo = RIP_instance().CreatePictureDatabase(720, 480, live);
        // The copy goes to the front of the list, ahead of whatever was registered before it.
        databases_.insert(databases_.begin(), undo);
    }
    // Opens the temp file, as the program does before it asks for sharing.
    void open_temp_file() {
        // Eviction is what opens the file, so some cell must hold pixels of its own by now;
        // make_pair sees to that. A failing ASSERT_TRUE here returns from this helper, not from
        // the test that called it.
        evict_all();
        ASSERT_TRUE(tm().GetTempFileOpen());
    }
    void paint(short v, short h, uint32_t value) { live->pb_put(v, h, 1, &value); }

    IPictureDatabase* live = nullptr;
    IPictureDatabase* undo = nullptr;
};

TEST_F(UndoSharingTest, SharingConstantCellsMovesNoSlot) {
    live = make_db(480, 480, 0x10u);
    // In this 2 x 2 database cell 3 is the bottom right one, so pixel (300, 300) falls into it:
    // 300 / 240 = 1 in both directions.
    live->GetTileControl(3)->SetConstantValue(0x20u);
    undo = RIP_instance().CreatePictureDatabase(480, 480, live);
    databases_.insert(databases_.begin(), undo);
    // Sharing needs an open temp file, yet the pair holds nothing but one-value cells. A third
    // database with real pixels is evicted to get the file opened.
    IPictureDatabase* opener = make_db(240, 240, 0u);
    fill_pattern(opener, 240, 240, 1);
    evict_all();
    // The range is first row, first column, last row, last column, both ends included: 0, 0, 1, 1
    // covers all four cells.
    ASSERT_TRUE(live->alias_db(true, undo, 0, 0, 1, 1));
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(undo->GetTileControl(i)->IsUndone());
        EXPECT_TRUE(undo->GetTileControl(i)->IsConstant());
        EXPECT_FALSE(undo->GetTileControl(i)->GetFlag(cf_on_disk));
        EXPECT_TRUE(live->GetTileControl(i)->IsAliased());
    }
    EXPECT_EQ(undo->GetTileControl(3)->GetConstValue(), 0x20u);
    EXPECT_EQ(live->GetPixel(300, 300), 0x20u);
    EXPECT_EQ(live->GetPixel(0, 0), 0x10u);
    // No cell was written while shared, so the hand-back leaves the copy with nothing to undo. A
    // result of 0 means success.
    EXPECT_EQ(undo->cleanup_aliased_pdb(), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(undo->GetTileControl(i)->IsUndone());
}

TEST_F(UndoSharingTest, SharingNeedsTheTempFile) {
    make_pair(2);
    ASSERT_FALSE(tm().GetTempFileOpen());
    EXPECT_FALSE(live->alias_db(true, undo, 0, 0, 1, 2));
    // The refusal comes after both pointers are set: the two databases stay linked although no
    // cell is shared.
    EXPECT_EQ(live->alias_partner, undo);
    EXPECT_EQ(undo->alias_source, live);
    EXPECT_FALSE(undo->GetTileControl(0)->IsUndone());
    // No cleanup_aliased_pdb runs here to drop the link, so the test clears it by hand.
    live->alias_partner = nullptr;
}

TEST_F(UndoSharingTest, EmptyRangeOnlySetsThePointers) {
    make_pair(3);
    // Last row 0 lies before first row 1, so the range holds no cell. Even in sharing mode this
    // succeeds without an open temp file.
    EXPECT_TRUE(live->alias_db(false, undo, 1, 0, 0, 2));
    EXPECT_EQ(live->alias_partner, nullptr);
    EXPECT_EQ(undo->alias_source, live);
    EXPECT_TRUE(live->alias_db(true, undo, 1, 0, 0, 2));
    EXPECT_EQ(live->alias_partner, undo);
    live->alias_partner = nullptr;
}

TEST_F(UndoSharingTest, WrittenCellStaysWithUndoTheRestIsHandedBack) {
    make_pair(4);
    open_temp_file();
    ASSERT_TRUE(live->alias_db(true, undo, 0, 0, 1, 2));
    // Unwritten cells read their content from U, also after eviction.
    evict_all();
    EXPECT_EQ(count_pattern_errors(live, 720, 480, 4), 0);
    // Row 250 / 240 = 1 and column 490 / 240 = 2 give index 1 * 3 + 2 = 5. This is the first write
    // to a shared cell, so the old pixels must stay with the copy.
    paint(250, 490, 0xABCDEFu); // cell (2, 1)
    EXPECT_EQ(undo->cleanup_aliased_pdb(), 0);
    EXPECT_EQ(live->alias_partner, nullptr);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(undo->GetTileControl(i)->IsUndone(), i == 5) << i;
        EXPECT_FALSE(live->GetTileControl(i)->IsAliased()) << i;
    }
    // The rectangle is in pixels and its bottom and right edges are exclusive: cell 5 spans rows
    // 240 to 479 and columns 480 to 719.
    Rect r = undo->GetUndoneRect();
    EXPECT_EQ(r.top, 240);
    EXPECT_EQ(r.left, 480);
    EXPECT_EQ(r.bottom, 480);
    EXPECT_EQ(r.right, 720);
    evict_all();
    EXPECT_EQ(live->GetPixel(250, 490), 0xABCDEFu);
    EXPECT_EQ(undo->GetPixel(250, 490), pattern(250, 490, 4));
    EXPECT_EQ(live->GetPixel(10, 10), pattern(10, 10, 4));

    // Undo and redo exchange the saved tile; twice restores both databases.
    Rect changed{32767, 32767, -32767, -32767};
    // The rectangle starts inside out so that the first swapped cell sets every edge: left becomes
    // min(32767, 480) = 480 and right max(-32767, 720) = 720.
    live->SwapTileArrays(undo, false, changed);
    EXPECT_EQ(live->GetPixel(250, 490), pattern(250, 490, 4));
    EXPECT_EQ(undo->GetPixel(250, 490), 0xABCDEFu);
    EXPECT_EQ(changed.left, 480);
    EXPECT_EQ(changed.right, 720);
    live->SwapTileArrays(undo, false, changed);
    EXPECT_EQ(live->GetPixel(250, 490), 0xABCDEFu);
    // The undone mark stays with the copy through both swaps; it does not travel with the pixels.
    EXPECT_TRUE(undo->GetTileControl(5)->IsUndone());
    EXPECT_FALSE(live->GetTileControl(5)->IsUndone());
    // The one mismatch is the painted pixel, which the second swap put back.
    EXPECT_EQ(count_pattern_errors(live, 720, 480, 4), 1);
}

// Either side of a sharing pair may go first: the copy keeps what it holds when the live database goes,
// and the live database gets its tiles back when the copy goes.
TEST_F(UndoSharingTest, EitherSideOfASharedPairCanGoFirst) {
    make_pair(8);
    open_temp_file();
    ASSERT_TRUE(live->alias_db(true, undo, 0, 0, 1, 2));
    paint(250, 490, 0x5u);
    dispose(live);
    live = nullptr;
    EXPECT_EQ(undo->alias_source, nullptr);
    // With its source gone the copy can still be committed, and the cell saved by the paint keeps
    // its old pixels.
    EXPECT_EQ(undo->cleanup_aliased_pdb(), 0);
    evict_all();
    EXPECT_EQ(undo->GetPixel(250, 490), pattern(250, 490, 8));

    make_pair(9);
    open_temp_file();
    ASSERT_TRUE(live->alias_db(true, undo, 0, 0, 1, 2));
    // Nothing was painted in this round, so all six cells must come back to the live database with
    // their pattern.
    dispose(undo);
    undo = nullptr;
    EXPECT_EQ(live->alias_partner, nullptr);
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(live->GetTileControl(i)->IsAliased()) << i;
    evict_all();
    EXPECT_EQ(count_pattern_errors(live, 720, 480, 9), 0);
}

// A copy made without sharing outlives its live database, and committing it later touches nothing gone.
TEST_F(UndoSharingTest, ACopyOutlivesItsLiveDatabase) {
    make_pair(10);
    // Copy mode works without an open temp file, which is why open_temp_file is not called here.
    ASSERT_TRUE(live->alias_db(false, undo, 0, 0, 1, 2));
    dispose(live);
    live = nullptr;
    EXPECT_EQ(undo->cleanup_aliased_pdb(), 0);
    EXPECT_EQ(undo->GetPixel(3, 4), pattern(3, 4, 10));
}

TEST_F(UndoSharingTest, CombinedReadGivesTheRowAsItWas) {
    make_pair(5);
    open_temp_file();
    ASSERT_TRUE(live->alias_db(true, undo, 0, 0, 1, 2));
    std::vector<uint32_t> before(720), combined(720), plain(720);
    undo->pb_get_combined(live, 100, 0, 720, combined.data());
    live->pb_get(100, 0, 720, plain.data());
    EXPECT_EQ(combined, plain);
    // Pixel (100, 300) lies in cell 1. After the cleanup that is the one cell the copy still
    // holds, so the combined row must take columns 240 to 479 from the copy and the rest from the
    // live database.
    paint(100, 300, 1u);
    ASSERT_EQ(undo->cleanup_aliased_pdb(), 0);
    undo->pb_get_combined(live, 100, 0, 720, combined.data());
    for (int h = 0; h < 720; ++h)
        ASSERT_EQ(combined[static_cast<size_t>(h)], pattern(100, h, 5)) << h;
}

TEST_F(UndoSharingTest, CopyOnFirstWriteCopiesOnce) {
    make_pair(6);
    live->TouchTile(undo, 1, 0);
    paint(5, 245, 0x1u);
    // The cell is already saved, so this call must leave the copy alone. Copying again would carry
    // the 0x1 just painted at (5, 245) into the undo data.
    live->TouchTile(undo, 1, 0);
    paint(6, 246, 0x2u);
    EXPECT_TRUE(undo->GetTileControl(1)->IsUndone());
    EXPECT_FALSE(undo->GetTileControl(0)->IsUndone());
    EXPECT_EQ(undo->GetPixel(5, 245), pattern(5, 245, 6));
    EXPECT_EQ(undo->GetPixel(6, 246), pattern(6, 246, 6));
    Rect changed{32767, 32767, -32767, -32767};
    // Undo works on whole cells: one swap takes back both paints.
    live->SwapTileArrays(undo, false, changed);
    EXPECT_EQ(count_pattern_errors(live, 720, 480, 6), 0);
    EXPECT_EQ(undo->GetPixel(6, 246), 0x2u);
}

// A cell that still holds one value is saved as that value, with no tile of the copy filled for it;
// undo and redo still give every pixel back.
TEST_F(UndoSharingTest, CopyOnFirstWriteKeepsAOneValueCellAsItsValue) {
    live = make_db(480, 240, 0x00ABCDEFu);
    fill_pattern(live, 240, 240, 12); // the first cell has pixels of its own, the second one value
    // The copy is created with the value 0, so a 0x00ABCDEF found in it later can only have come
    // from TouchTile.
    undo = make_db(480, 240, 0u);
    // Both cells are touched before anything is painted, since TouchTile saves what the cell holds
    // at that moment.
    live->TouchTile(undo, 0, 0);
    live->TouchTile(undo, 1, 0);
    paint(7, 100, 0x1u);
    paint(8, 300, 0x2u);
    const ITileControl* kept = undo->GetTileControl(1);
    EXPECT_TRUE(kept->IsUndone());
    EXPECT_TRUE(kept->IsConstant());
    EXPECT_EQ(kept->GetConstValue(), 0x00ABCDEFu);
    EXPECT_EQ(kept->GetTile(), nullptr);
    EXPECT_FALSE(undo->GetTileControl(0)->IsConstant());
    Rect changed{32767, 32767, -32767, -32767};
    live->SwapTileArrays(undo, false, changed);
    EXPECT_EQ(count_pattern_errors(live, 240, 240, 12), 0);
    // First, inner and last rows and columns of the second cell are sampled; row 8, column 300 is
    // the painted pixel.
    for (short v : {0, 8, 239})
        for (short h : {240, 300, 479})
            EXPECT_EQ(live->GetPixel(v, h), 0x00ABCDEFu) << v << "," << h;
    EXPECT_EQ(undo->GetPixel(7, 100), 0x1u);
    EXPECT_EQ(undo->GetPixel(8, 300), 0x2u);
    live->SwapTileArrays(undo, false, changed);
    EXPECT_EQ(live->GetPixel(7, 100), 0x1u);
    EXPECT_EQ(live->GetPixel(8, 300), 0x2u);
    // The unpainted neighbour shows that redo brings back a full tile, with the old value around
    // the painted pixel.
    EXPECT_EQ(live->GetPixel(9, 300), 0x00ABCDEFu);
}

TEST_F(UndoSharingTest, CopyMode) {
    make_pair(7);
    // Row 0, columns 1 to 2: cells 1 and 2. In copy mode they count as undone at once, with no
    // cleanup needed, and the live cells are not marked as aliased.
    ASSERT_TRUE(live->alias_db(false, undo, 0, 1, 0, 2));
    EXPECT_TRUE(undo->GetTileControl(1)->IsUndone());
    EXPECT_TRUE(undo->GetTileControl(2)->IsUndone());
    EXPECT_FALSE(undo->GetTileControl(0)->IsUndone());
    EXPECT_FALSE(live->GetTileControl(1)->IsAliased());
    paint(0, 300, 9u);
    EXPECT_EQ(undo->GetPixel(0, 300), pattern(0, 300, 7));
}

TEST_F(UndoSharingTest, MaskSwapGrowsByMaskColumns) {
    live = make_db(480, 240, 0u);
    undo = RIP_instance().CreatePictureDatabase(480, 240, live);
    databases_.insert(databases_.begin(), undo);
    live->TouchTile(undo, 1, 0);
    Rect changed{100, 100, 110, 110};
    // A mask has four columns for each pixel column, so cell 1 spans mask columns 960 to 1920.
    // Joined with the given rectangle, left stays min(100, 960) = 100 and right becomes max(110,
    // 1920) = 1920, while the rows are not scaled.
    live->SwapTileArrays(undo, true, changed);
    EXPECT_EQ(changed.top, 0);
    EXPECT_EQ(changed.left, 100);
    EXPECT_EQ(changed.bottom, 240);
    EXPECT_EQ(changed.right, 1920);
}

TEST_F(UndoSharingTest, UndoWorksUnderASmallBudget) {
    tm().SetTileLimitForTesting(8);
    live = make_db(240 * 4, 240 * 4, 0u);
    fill_pattern(live, 240 * 4, 240 * 4, 8);
    undo = RIP_instance().CreatePictureDatabase(240 * 4, 240 * 4, live);
    databases_.insert(databases_.begin(), undo);
    // No explicit eviction is needed before sharing: filling 16 cells with a limit of 8 tiles has
    // already pushed some of them to the temp file.
    ASSERT_TRUE(live->alias_db(true, undo, 0, 0, 3, 3));
    fill_pattern(live, 240 * 2, 240 * 4, 80); // the left half changes
    EXPECT_EQ(undo->cleanup_aliased_pdb(), 0);
    int saved = 0;
    for (int i = 0; i < 16; ++i)
        saved += undo->GetTileControl(i)->IsUndone();
    // The left half is 2 columns by 4 rows of cells, so 8 are kept and the 8 unwritten ones are
    // handed back.
    EXPECT_EQ(saved, 8);
    Rect changed{32767, 32767, -32767, -32767};
    live->SwapTileArrays(undo, false, changed);
    EXPECT_EQ(count_pattern_errors(live, 240 * 4, 240 * 4, 8), 0);
    live->SwapTileArrays(undo, false, changed);
    EXPECT_EQ(count_pattern_errors(live, 240 * 2, 240 * 4, 80), 0);
    EXPECT_EQ(live->GetPixel(0, 900), pattern(0, 900, 8));
    EXPECT_FALSE(tm().GetDiskError());
}

TEST_F(UndoSharingTest, AliasedCellWithoutItsPartnerReadsAsLost) {
    make_pair(9);
    open_temp_file();
    ASSERT_TRUE(live->alias_db(true, undo, 0, 0, 0, 0));
    live->alias_partner = nullptr; // as after a failed hand-back
    // The cell's pixels were with the partner, so the read yields a fixed marker value. It also
    // turns the cell from aliased to lost, while cell 1, which was not shared, keeps its pattern.
    EXPECT_EQ(live->GetPixel(3, 3), 0x00FF003Fu);
    ITileControl* cell = live->GetTileControl(0);
    EXPECT_TRUE(cell->GetFlag(cf_lost));
    EXPECT_FALSE(cell->IsAliased());
    EXPECT_EQ(live->GetPixel(3, 300), pattern(3, 300, 9));
    undo->alias_source = nullptr;
}

TEST_F(UndoSharingTest, SwappingSingleCellsBetweenDatabases) {
    make_pair(10);
    IPictureDatabase* other = make_db(240, 240, 0x5u);
    live->swap_tile_identities(0, 0, other, 0, 0);
    EXPECT_EQ(live->GetPixel(1, 1), 0x5u);
    EXPECT_EQ(other->GetPixel(1, 1), pattern(1, 1, 10));
    // The tile moves along with the cell's identity, so its owner must be updated too.
    EXPECT_EQ(other->GetTileControl(0)->GetTile()->owner_db, other);
}

TEST_F(UndoSharingTest, CleansedUndoCellGivesItsTileAndSlotBack) {
    make_pair(11);
    live->TouchTile(undo, 0, 0);
    ITileControl* cell = undo->GetTileControl(0);
    ITile* tile = cell->GetTile();
    ASSERT_NE(tile, nullptr);
    // Flushing with false leaves the tile with its cell, so the cell has both a tile and a disk
    // slot to give up.
    ASSERT_TRUE(tm().flush_tile(tile, false));
    cell->cleanse_undo_tile();
    EXPECT_EQ(cell->GetTile(), nullptr);
    EXPECT_FALSE(cell->GetFlag(cf_on_disk));
    EXPECT_EQ(tile->tile_flags, tf_free);
    EXPECT_EQ(tm().tile_list.front(), tile);
}

TEST_F(UndoSharingTest, AliasedCellCopiesFromThePartnersTileInMemory) {
    make_pair(12);
    open_temp_file();
    ASSERT_TRUE(live->alias_db(true, undo, 0, 0, 0, 0));
    ITile* saved = undo->load_tile(0, 0, false, false);
    ASSERT_NE(saved, nullptr);
    ITile* own = live->GetTileControl(0)->GetTile();
    if (own != nullptr) {
        // The live cell must not hold a tile of its own, or the read below would be answered from
        // it and not from the partner.
        ASSERT_TRUE(tm().flush_tile(own, true));
    }
    // Writing straight into the tile's memory bypasses pb_put. Index 5 is row 0, column 5.
    saved->GetData()[5] = 0x5A5A5A5Au; // only the partner's tile says this
    EXPECT_EQ(live->GetPixel(0, 5), 0x5A5A5A5Au);
    EXPECT_EQ(live->GetPixel(0, 6), pattern(0, 6, 12));
    // The pattern value is restored before the cell is handed back to the live database.
    saved->GetData()[5] = pattern(0, 5, 12);
    EXPECT_EQ(undo->cleanup_aliased_pdb(), 0);
}

} // namespace
} // namespace riptest
