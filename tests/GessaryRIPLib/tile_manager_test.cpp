// The tile manager: growth up to the limit, least-recently-used eviction, giving memory back.
#include "rip_test_support.h"

#include <set>

namespace riptest {
namespace {

class TileManagerTest : public RipTest {
  protected:
    void SetUp() override {
        RipTest::SetUp();
        restart_library(scratch_folder());
    }
};

TEST_F(TileManagerTest, PoolGrowsToTheLimitThenEvictsTheLeastRecentlyUsed) {
    tm().SetTileLimitForTesting(8);
    IPictureDatabase* db = make_db(240 * 10, 240, 0);
    fill_pattern(db, 240 * 10, 240, 7);
    EXPECT_EQ(tm().get_n_tiles(), 8);
    // The first two cells were used longest ago: they went to the temp file.
    EXPECT_EQ(db->GetTileControl(0)->GetTile(), nullptr);
    EXPECT_EQ(db->GetTileControl(1)->GetTile(), nullptr);
    EXPECT_TRUE(db->GetTileControl(0)->GetFlag(cf_on_disk));
    EXPECT_NE(db->GetTileControl(9)->GetTile(), nullptr);
    EXPECT_EQ(count_pattern_errors(db, 240 * 10, 240, 7), 0);
    EXPECT_LE(tm().get_n_tiles(), 8);
}

TEST_F(TileManagerTest, FreeTilesArePreferredOverGrowth) {
    ITile* a = tm().grab_tile();
    ASSERT_NE(a, nullptr);
    tm().ungrab_tile(a);
    ITile* b = tm().get_free_tile(gft_normal, 0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(tm().get_n_tiles(), 1);
}

TEST_F(TileManagerTest, LockedAndReadingTilesAreNeverVictims) {
    tm().SetTileLimitForTesting(2);
    ITile* a = tm().grab_tile();
    ITile* b = tm().grab_tile();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(tm().get_free_tile(gft_normal, 0), nullptr);
    EXPECT_EQ(tm().locked_tiles(), 2);
    tm().ungrab_tile(a);
    tm().ungrab_tile(b);
}

TEST_F(TileManagerTest, ConstantTileIsReusedForTheSameValue) {
    IPictureDatabase* db = make_db(480, 240, 0x11223344u);
    ITile* first = db->load_tile(0, 0, false, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->tile_flags, tf_constant);
    ITile* second = db->load_tile(1, 0, false, false);
    // The clean constant tile of the first cell serves the second without filling again.
    EXPECT_EQ(second, first);
    EXPECT_EQ(db->GetTileControl(0)->GetTile(), nullptr);
    EXPECT_TRUE(db->GetTileControl(0)->IsConstant());
    EXPECT_EQ(tm().get_n_tiles(), 1);
}

TEST_F(TileManagerTest, MemoryPrepMakesRoomWithoutEmptyingThePool) {
    EXPECT_TRUE(tm().memory_prep(0));
    EXPECT_TRUE(tm().memory_prep(1ull << 40)); // nothing committed yet
    tm().SetTileLimitForTesting(10);
    IPictureDatabase* db = make_db(240 * 10, 240, 0);
    fill_pattern(db, 240 * 10, 240, 3);
    ASSERT_EQ(tm().get_n_tiles(), 10);
    EXPECT_TRUE(tm().memory_prep(0));
    EXPECT_TRUE(tm().memory_prep(3 * 230432ull));
    EXPECT_EQ(tm().get_n_tiles(), 7);
    EXPECT_FALSE(tm().memory_prep(1ull << 40));
    EXPECT_EQ(tm().get_n_tiles(), 1);
    EXPECT_EQ(count_pattern_errors(db, 240 * 10, 240, 3), 0);
}

TEST_F(TileManagerTest, FreeMemGivesBackWholeTiles) {
    tm().SetTileLimitForTesting(10);
    IPictureDatabase* db = make_db(240 * 10, 240, 0);
    fill_pattern(db, 240 * 10, 240, 4);
    EXPECT_EQ(tm().free_mem(-5), -5);
    EXPECT_EQ(tm().free_mem(1), 230432);
    EXPECT_EQ(tm().get_n_tiles(), 9);
    EXPECT_EQ(tm().free_mem(230433), 2 * 230432);
    EXPECT_EQ(tm().get_n_tiles(), 7);
    EXPECT_EQ(count_pattern_errors(db, 240 * 10, 240, 4), 0);
}

TEST_F(TileManagerTest, LowerPercentageGivesTilesBackAtOnce) {
    tm().SetTileLimitForTesting(20);
    IPictureDatabase* db = make_db(240 * 20, 240, 0);
    fill_pattern(db, 240 * 20, 240, 5);
    ASSERT_EQ(tm().get_n_tiles(), 20);
    rip().SetPhysicalMemoryUsage(0);
    EXPECT_EQ(tm().tile_limit, 8);
    EXPECT_EQ(tm().get_n_tiles(), 8);
    EXPECT_EQ(count_pattern_errors(db, 240 * 20, 240, 5), 0);
}

TEST_F(TileManagerTest, BatchReserveFreesDistinctTiles) {
    tm().SetTileLimitForTesting(12);
    IPictureDatabase* db = make_db(240 * 12, 240, 0);
    fill_pattern(db, 240 * 12, 240, 6);
    ASSERT_EQ(tm().get_n_tiles(), 12);
    tm().virtual_reserve_pages(3);
    EXPECT_EQ(tm().memory_free_tiles(), 3);
    // Below two nothing happens, and the pool never drops under eight owned tiles.
    tm().virtual_reserve_pages(1);
    EXPECT_EQ(tm().memory_free_tiles(), 3);
    tm().virtual_reserve_pages(100);
    EXPECT_EQ(tm().memory_free_tiles(), 4);
    EXPECT_EQ(count_pattern_errors(db, 240 * 12, 240, 6), 0);
}

TEST_F(TileManagerTest, ListMovesKeepOneEntryPerTile) {
    ITile* a = tm().grab_tile();
    ITile* b = tm().grab_tile();
    tm().MoveToListBack(a);
    tm().MoveToListFront(b);
    tm().MoveToListFront(b);
    EXPECT_EQ(tm().tile_list.size(), 2u);
    EXPECT_EQ(tm().tile_list.front(), b);
    EXPECT_EQ(tm().tile_list.back(), a);
    tm().ungrab_tile(a);
    tm().ungrab_tile(b);
    tm().ungrab_tile(nullptr);
}

} // namespace
} // namespace riptest
