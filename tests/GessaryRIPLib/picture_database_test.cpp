// Picture databases: grids, constant cells, tile loading, unaligned blocks, resizing and whole-database
// operations.
#include "rip_test_support.h"

#include <vector>

namespace riptest {
namespace {

// These tests drive picture databases through the fixture's helpers: make_db builds one,
// fill_pattern and pb_put write to it, and GetTileControl then shows what became of each cell. A
// cell is either constant, holding one value, or stored, with a tile in memory or a slot on disk.
// Tiles are 240 by 240 pixels and cells are numbered row by row, so with two columns the second
// row starts at cell 2. Pixel coordinates are given row first, then column. Tests that count tiles
// or slots restart the library first, because those counts belong to the shared tile manager and
// not to one database.
class PictureDatabaseTest : public RipTest {};

struct GridCase {
    short width, height;
    int across, down;
};

TEST_F(PictureDatabaseTest, GridCoversThePicture) {
    // Tile counts round up: 241 pixels need 2 tiles, 1000 need 5, and 32767, the largest short,
    // needs 137. A side of 0 gives no tiles at all.
    const GridCase cases[] = {{241, 240, 2, 1}, {240, 240, 1, 1},  {1, 1, 1, 1},
                              {0, 0, 0, 0},     {1000, 500, 5, 3}, {32767, 10, 137, 1}};
    for (const GridCase& c : cases) {
        IPictureDatabase* db = make_db(c.width, c.height);
        EXPECT_EQ(db->GetXTiles(), c.across) << c.width;
        EXPECT_EQ(db->GetYTiles(), c.down) << c.height;
    }
    // With no cells in the grid, even index 0 is out of range.
    IPictureDatabase* empty = make_db(0, 0);
    EXPECT_EQ(empty->load_tile(0, 0, false, false), nullptr);
}

TEST_F(PictureDatabaseTest, RangeDefaultsByType) {
    IPictureDatabase* ints = make_db(10, 10, 0, tdt_integers);
    // The integer range is symmetric, so the minimum is one above the lowest 32-bit value.
    EXPECT_EQ(ints->GetMinVal(), -2147483647.0);
    EXPECT_EQ(ints->GetMaxVal(), 2147483647.0);
    IPictureDatabase* floats = make_db(10, 10, 0, tdt_floats);
    // The largest finite float, written as a double.
    EXPECT_EQ(floats->GetMaxVal(), 3.4028234663852886e38);
    IPictureDatabase* pixels = make_db(10, 10, 0, tdt_pixels);
    EXPECT_EQ(pixels->GetMinVal(), 0.0);
    EXPECT_EQ(pixels->GetMaxVal(), 0.0);
}

TEST_F(PictureDatabaseTest, LoadingAConstantCell) {
    IPictureDatabase* db = make_db(480, 240, 0x01020304u);
    ITile* t = db->load_tile(0, 0, false, false);
    ASSERT_NE(t, nullptr);
    // Loading for reading gives a filled tile but leaves the cell constant; only the load for
    // writing below turns its cell into a stored one.
    EXPECT_TRUE(db->GetTileControl(0)->IsConstant());
    // 57599 is 240 * 240 - 1, the last pixel, so the fill reached the end of the tile.
    EXPECT_EQ(t->GetData()[57599], 0x01020304u);
    EXPECT_EQ(t->owner_cell, db->GetTileControl(0));
    EXPECT_EQ(t->owner_db, db);

    ITile* d = db->load_tile(1, 0, true, false);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(db->GetTileControl(1)->IsConstant());
    EXPECT_TRUE(d->tile_flags & tf_dirty);
    EXPECT_EQ(d->GetData()[12345], 0x01020304u);
    EXPECT_EQ(d->pixel_bounds.left, 240);
    EXPECT_EQ(d->pixel_bounds.right, 480);

    // Dirty without reading: the caller overwrites everything, so nothing is filled.
    IPictureDatabase* other = make_db(240, 240, 0xABCDEF01u);
    ITile* raw = other->load_tile(0, 0, true, true);
    ASSERT_NE(raw, nullptr);
    EXPECT_FALSE(other->GetTileControl(0)->IsConstant());
    // Only the flags are checked here, since the pixels hold nothing definite until the caller
    // writes them.
    EXPECT_FALSE(raw->tile_flags & tf_constant);
    // This database has the single cell 0, so the indexes on either side of it give null.
    EXPECT_EQ(other->load_tile(1, 0, false, false), nullptr);
    EXPECT_EQ(other->load_tile(-1, 0, false, false), nullptr);
}

TEST_F(PictureDatabaseTest, ConstantCellsCostNoTile) {
    restart_library(scratch_folder());
    IPictureDatabase* db = make_db(8000, 8000, 0xFF000000u);
    std::vector<uint32_t> row(8000);
    // A step of 7 rows is far below the tile side, so each of the 34 tile rows is read many times.
    for (int v = 0; v < 8000; v += 7) {
        db->pb_get(static_cast<short>(v), 0, 8000, row.data());
        ASSERT_EQ(row[7999], 0xFF000000u);
    }
    db->pb_get_column(0, 7999, 8000, row.data());
    EXPECT_EQ(tm().get_n_tiles(), 0);
    EXPECT_FALSE(tm().GetTempFileOpen());
}

TEST_F(PictureDatabaseTest, UnalignedBlocks) {
    IPictureDatabase* db = make_db(480, 480, 0x55u);
    // Only cell 0 gets the pattern; the other three cells stay constant at 0x55.
    fill_pattern(db, 240, 240, 9);
    Rect aligned{0, 0, 240, 240};
    ITile* own = IPictureDatabase::load_unaligned_tile(db, &aligned, false);
    // A rectangle lying exactly on a cell gives that cell's own tile and not a copy, so writing to
    // it would write to the picture.
    EXPECT_EQ(own, db->GetTileControl(0)->GetTile());

    // Shifted by -10 both ways, block pixel (r, c) shows picture pixel (r - 10, c - 10). Block
    // rows and columns 0 to 9 lie outside the picture and take the base value, while (10, 10)
    // shows picture pixel (0, 0) and (239, 239) shows (229, 229).
    Rect shifted{-10, -10, 230, 230};
    ITile* block = IPictureDatabase::load_unaligned_tile(db, &shifted, false);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->tile_flags & tf_scratch);
    EXPECT_FALSE(block->tile_flags & tf_locked);
    const uint32_t* p = block->GetData();
    EXPECT_EQ(p[0], 0x55u);
    EXPECT_EQ(p[9 * 240 + 239], 0x55u);
    EXPECT_EQ(p[239 * 240 + 9], 0x55u);
    EXPECT_EQ(p[10 * 240 + 10], pattern(0, 0, 9));
    EXPECT_EQ(p[239 * 240 + 239], pattern(229, 229, 9));

    // The block covers part of the constant last cell and runs 60 pixels past the picture's edges
    // at 480. Both parts are 0x55, so with the last argument true the answer is a constant scratch
    // tile described by its fill_value.
    Rect over_constants{300, 300, 540, 540};
    ITile* uniform = IPictureDatabase::load_unaligned_tile(db, &over_constants, true);
    ASSERT_NE(uniform, nullptr);
    EXPECT_EQ(uniform->tile_flags, tf_scratch | tf_constant);
    EXPECT_EQ(uniform->fill_value, 0x55u);
}

TEST_F(PictureDatabaseTest, UnalignedBlockOfNoDatabaseIsNull) {
    Rect where{-10, -10, 230, 230};
    EXPECT_EQ(IPictureDatabase::load_unaligned_tile(nullptr, &where, false), nullptr);
    EXPECT_EQ(IPictureDatabase::load_unaligned_tile(nullptr, &where, true), nullptr);
    IPictureDatabase not_built;
    EXPECT_EQ(IPictureDatabase::load_unaligned_tile(&not_built, &where, true), nullptr);
}

TEST_F(PictureDatabaseTest, ResizeMovesWholeTiles) {
    IPictureDatabase* db = make_db(480, 480, 7u);
    fill_pattern(db, 480, 240, 11);
    // One tile row is added above. The grid is two cells wide, so old cell 0 becomes cell 2, and
    // its tile must follow with a new owner cell and new bounds. The cells added take the base
    // value 7.
    ASSERT_TRUE(db->resize_database(1, 0, 0, 0));
    EXPECT_EQ(db->GetYTiles(), 3);
    EXPECT_TRUE(db->GetTileControl(0)->IsConstant());
    EXPECT_EQ(db->GetTileControl(0)->GetConstValue(), 7u);
    ITile* moved = db->GetTileControl(2)->GetTile();
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->owner_cell, db->GetTileControl(2));
    EXPECT_EQ(moved->pixel_bounds.top, 240);
    EXPECT_EQ(db->GetPixel(240 + 5, 6), pattern(5, 6, 11));

    evict_all();
    ASSERT_TRUE(db->GetTileControl(2)->GetFlag(cf_on_disk));
    // The slot number is worked out before the shrink, because the cell that knows its disk
    // address is about to go.
    const uint32_t slot = db->GetTileControl(2)->GetDiskAddr() / tm().slot_bytes;
    // Dropping two tile rows from the bottom removes the patterned row, and its disk slot must be
    // released with it.
    ASSERT_TRUE(db->resize_database(0, 0, -2, 0));
    EXPECT_EQ(db->GetYTiles(), 1);
    EXPECT_EQ(tm().slot_map[slot], 0);

    // A resize that would leave no rows or no columns is refused and the grid stays as it was.
    EXPECT_FALSE(db->resize_database(0, 0, -1, 0));
    EXPECT_EQ(db->GetYTiles(), 1);
    EXPECT_FALSE(db->resize_database(0, -2, 0, 0));
}

TEST_F(PictureDatabaseTest, TileBoundsFindChangedCells) {
    IPictureDatabase* db = make_db(240 * 6, 240 * 5, 0xFF000000u);
    int r0 = -1, c0 = -1, r1 = -1, c1 = -1;
    EXPECT_FALSE(db->FindDatabaseTileBounds(r0, c0, r1, c1, -1));
    // When nothing is found the first row is left at 5, one past the last tile row.
    EXPECT_EQ(r0, 5);
    uint32_t one = 0x12345678u;
    // Row 483 / 240 is tile row 2 and column 724 / 240 is tile column 3.
    db->pb_put(2 * 240 + 3, 3 * 240 + 4, 1, &one);
    ASSERT_TRUE(db->FindDatabaseTileBounds(r0, c0, r1, c1, -1));
    EXPECT_EQ(r0, 2);
    EXPECT_EQ(r1, 2);
    EXPECT_EQ(c0, 3);
    EXPECT_EQ(c1, 3);

    IPictureDatabase* masked = make_db(480, 240, 0xFF000000u);
    // The last argument of the search selects the bits compared with the base value. 0xFF123456
    // has the same top byte as 0xFF000000, so the mask 0xFF000000 sees no change, while -1
    // compares all bits and finds cell 1.
    masked->GetTileControl(1)->SetConstantValue(0xFF123456u);
    EXPECT_FALSE(masked->FindDatabaseTileBounds(r0, c0, r1, c1, static_cast<int32_t>(0xFF000000u)));
    EXPECT_TRUE(masked->FindDatabaseTileBounds(r0, c0, r1, c1, -1));
    EXPECT_EQ(c0, 1);
}

TEST_F(PictureDatabaseTest, ClearTilesKeepsTheUndoneFlagOfUntouchedCells) {
    IPictureDatabase* db = make_db(480, 240, 9u);
    db->GetTileControl(0)->SetUndone();
    fill_pattern(db, 240, 240, 1);
    db->GetTileControl(1)->SetUndone();
    // The value written equals the base value, so no pixel differs, yet the cell has been written
    // to and ClearTiles must not treat it as untouched.
    db->pb_put(0, 240, 1, &db->base_value);
    db->GetTileControl(0)->SetUndone();
    db->ClearTiles();
    EXPECT_EQ(db->GetTileControl(0)->GetFlags(), cf_constant);
    EXPECT_EQ(db->GetTileControl(1)->GetFlags(), cf_constant);
    EXPECT_EQ(db->GetPixel(10, 10), 9u);

    // This cell was never written, so clearing has nothing to undo in it and its flag survives.
    IPictureDatabase* kept = make_db(240, 240, 9u);
    kept->GetTileControl(0)->SetUndone();
    kept->ClearTiles();
    EXPECT_TRUE(kept->GetTileControl(0)->IsUndone());
}

TEST_F(PictureDatabaseTest, FreeDatabaseMakesEveryCellConstantAgain) {
    IPictureDatabase* db = make_db(480, 240, 3u);
    fill_pattern(db, 480, 240, 2);
    db->free_database();
    // Freeing drops the tiles but keeps the grid, so the database can still be read and gives its
    // base value.
    EXPECT_TRUE(db->IsValid());
    EXPECT_EQ(db->GetTileControl(1)->GetFlags(), cf_constant);
    EXPECT_EQ(db->GetTileControl(1)->GetTile(), nullptr);
    EXPECT_EQ(db->GetPixel(100, 300), 3u);
}

TEST_F(PictureDatabaseTest, FillExtraDataPaintsTheMargin) {
    IPictureDatabase* db = make_db(480, 480, 0u);
    // The picture proper is 300 wide and 250 high; pixels from column 300 or row 250 onwards are
    // margin, including those sharing a tile with the picture.
    db->FillExtraData(300, 250, 0x77);
    EXPECT_EQ(db->GetPixel(0, 299), 0u);
    EXPECT_EQ(db->GetPixel(0, 300), 0x77u);
    EXPECT_EQ(db->GetPixel(479, 479), 0x77u);
    EXPECT_EQ(db->GetPixel(249, 0), 0u);
    EXPECT_EQ(db->GetPixel(250, 0), 0x77u);
    IPictureDatabase* exact = make_db(240, 240, 0u);
    exact->FillExtraData(240, 240, 0x77);
    // With no margin to paint, the cell must not be turned into a stored tile.
    EXPECT_TRUE(exact->GetTileControl(0)->IsConstant());
}

TEST_F(PictureDatabaseTest, InvertMaskDatabase) {
    // A mask packs four mask bytes into each pixel, so 500 pixels across hold 2000 mask columns.
    // Inverting 250 rows by 1000 columns stops halfway across and 50 rows short of the bottom.
    IPictureDatabase* mask = make_db(2000 / 4, 300, 0u);
    mask->invert_mask_database(250, 1000);
    EXPECT_EQ(mask->GetMaskPixel(0, 0), 0xFF000000u);
    EXPECT_EQ(mask->GetMaskPixel(249, 999), 0xFF000000u);
    EXPECT_EQ(mask->GetMaskPixel(249, 1000), 0u);
    EXPECT_EQ(mask->GetMaskPixel(250, 0), 0u);
}

TEST_F(PictureDatabaseTest, DisposeGivesTilesAndSlotsBack) {
    restart_library(scratch_folder());
    IPictureDatabase* db = make_db(480, 240, 0u);
    fill_pattern(db, 480, 240, 5);
    evict_all();
    // After the eviction one tile is brought back, so that disposal meets both a tile in memory
    // and slots on disk.
    db->load_tile(0, 0, false, false);
    const int used = tm().get_n_tiles();
    dispose(db);
    EXPECT_EQ(tm().memory_free_tiles(), used);
    for (int i = 1; i < tm().swap_slots; ++i)
        EXPECT_EQ(tm().slot_map[i], 0) << i;
}

TEST_F(PictureDatabaseTest, GetLoadTileKeepsTheGivenTileThroughTheLoad) {
    restart_library(scratch_folder());
    // With room for two tiles, cells 0 and 1 fill the memory and loading cell 2 must evict one of
    // them.
    tm().SetTileLimitForTesting(2);
    IPictureDatabase* db = make_db(240, 240 * 3, 0u);
    fill_pattern(db, 240, 240 * 2, 16);
    ITile* keep = db->GetTileControl(0)->GetTile();
    ASSERT_NE(keep, nullptr);
    // Cell 0 is the least recently used; kept, it is not the victim of loading cell 2.
    ITile* loaded = db->GetLoadTile(2, 0, true, keep);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(db->GetTileControl(0)->GetTile(), keep);
    EXPECT_EQ(db->GetTileControl(1)->GetTile(), nullptr);
    // The protection lasts only for the load; a lock left behind would keep the tile from ever
    // being evicted.
    EXPECT_FALSE(keep->tile_flags & tf_locked);
    EXPECT_TRUE(loaded->tile_flags & tf_dirty);
    // Cell 1 was pushed out, so this also checks that its pixels come back from disk.
    EXPECT_EQ(count_pattern_errors(db, 240, 240 * 2, 16), 0);
}

TEST_F(PictureDatabaseTest, LastTileOfTheWidestGridEndsAtTheCoordinateLimit) {
    IPictureDatabase* db = make_db(32767, 240, 0u);
    ASSERT_EQ(db->GetXTiles(), 137);
    uint32_t value = 5u;
    db->pb_put(0, 32766, 1, &value);
    ITile* last = db->GetTileControl(136)->GetTile();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->pixel_bounds.left, 136 * 240);
    // A full tile would end at 137 * 240 = 32880, beyond what a short can hold, so the right edge
    // is held at 32767.
    EXPECT_EQ(last->pixel_bounds.right, 32767);
    EXPECT_EQ(db->GetPixel(0, 32766), 5u);
}

// Every way the library changes a cell's content gives the cell a generation it never had, so that a
// reader keeping a copy of what it saw knows when to look again; reads leave it alone. The second cell
// of the row keeps its generation unless the change is to the whole database.
TEST_F(PictureDatabaseTest, EveryChangeOfACellGivesItANewGeneration) {
    struct change_case {
        const char* name;
        bool changes, whole; // whole: every cell changes
        // The lambdas capture nothing, which lets them convert to this plain function pointer.
        void (*apply)(IPictureDatabase* db, IPictureDatabase* other);
    };
    const change_case cases[] = {
        {"a pixel written", true, false,
         [](IPictureDatabase* db, IPictureDatabase*) {
             const uint32_t v = 7u;
             db->pb_put(3, 4, 1, &v);
         }},
        {"a tile loaded for writing", true, false,
         [](IPictureDatabase* db, IPictureDatabase*) { (void)db->load_tile(0, 0, true, false); }},
        {"a tile got for writing by row and column", true, false,
         [](IPictureDatabase* db, IPictureDatabase*) { (void)db->GetLoadTile(0, 0, true, nullptr); }},
        {"a mask byte written", true, false,
         [](IPictureDatabase* db, IPictureDatabase*) {
             const uint8_t m = 9;
             db->pb_put_mask_packed(2, 2, 1, &m);
         }},
        {"the cells swapped with another database's", true, false,
         [](IPictureDatabase* db, IPictureDatabase* other) { db->swap_tile_identities(0, 0, other, 0, 0); }},
        {"the tiles cleared", true, true, [](IPictureDatabase* db, IPictureDatabase*) { db->ClearTiles(); }},
        {"the database freed", true, true, [](IPictureDatabase* db, IPictureDatabase*) { db->free_database(); }},
        {"a pixel read", false, false,
         [](IPictureDatabase* db, IPictureDatabase*) {
             uint32_t v = 0;
             db->pb_get(3, 4, 1, &v);
         }},
        {"a tile loaded for reading", false, false,
         [](IPictureDatabase* db, IPictureDatabase*) { (void)db->load_tile(0, 0, false, false); }},
    };
    for (const change_case& k : cases) {
        // Each case gets its own databases, so a change made by one cannot hide in the next.
        IPictureDatabase* db = make_db(480, 240, 0u);
        IPictureDatabase* other = make_db(240, 240, 0x5u);
        fill_pattern(db, 480, 240, 3);
        // Taken after the fill, which itself writes to the cells and so moves their generations
        // on.
        const uint64_t before = db->GetTileControl(0)->GetGeneration();
        const uint64_t beside = db->GetTileControl(1)->GetGeneration();
        k.apply(db, other);
        if (k.changes) {
            // Greater, and not merely different: the new generation must lie above the old one.
            EXPECT_GT(db->GetTileControl(0)->GetGeneration(), before) << k.name;
        } else {
            EXPECT_EQ(db->GetTileControl(0)->GetGeneration(), before) << k.name;
        }
        if (!k.whole) {
            EXPECT_EQ(db->GetTileControl(1)->GetGeneration(), beside) << k.name;
        }
    }
}

// Undo and redo swap whole cells between the live database and the undo database: each swapped cell
// takes a new generation, and a generation once given never comes back, so a swap back to the old
// content is seen as a change too.
TEST_F(PictureDatabaseTest, SwappingForUndoGivesNewGenerationsNeverSeenBefore) {
    IPictureDatabase* live = make_db(480, 240, 0u);
    fill_pattern(live, 480, 240, 4);
    IPictureDatabase* undo = RIP_instance().CreatePictureDatabase(480, 240, live);
    // This database does not come from make_db, so it is put into the fixture's list by hand,
    // ahead of those already there.
    databases_.insert(databases_.begin(), undo);
    // The touch must come before the write: it gives the undo database the cell's old content,
    // which the swaps then exchange with the new.
    live->TouchTile(undo, 0, 0);
    const uint32_t v = 1u;
    live->pb_put(0, 0, 1, &v);
    std::vector<uint64_t> seen{live->GetTileControl(0)->GetGeneration()};
    for (int swap = 0; swap < 2; ++swap) {
        // The rectangle starts inside out, with its limits at opposite extremes, so that it covers
        // nothing.
        Rect changed{32767, 32767, -32767, -32767};
        live->SwapTileArrays(undo, false, changed);
        const uint64_t now = live->GetTileControl(0)->GetGeneration();
        for (uint64_t g : seen)
            EXPECT_NE(now, g) << "swap " << swap;
        seen.push_back(now);
    }
    // The first swap undoes the write and the second brings it back, so the pixel is 1 again
    // although its generation is new.
    EXPECT_EQ(live->GetPixel(0, 0), 1u);
}

} // namespace
} // namespace riptest
