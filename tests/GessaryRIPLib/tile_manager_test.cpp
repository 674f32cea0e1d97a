// The tile manager: growth up to the limit, least-recently-used eviction, giving memory back.
#include "rip_test_support.h"

#include <cstdio>
#include <cstring>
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

// The mapping of this process that holds the address, as its start, end and whether it is readable and
// writable; start == end when none does.
struct Mapping {
    uintptr_t start = 0, end = 0;
    bool read_write = false;
};

Mapping mapping_holding(const void* address) {
    Mapping found;
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (maps == nullptr) return found;
    const auto at = reinterpret_cast<uintptr_t>(address);
    unsigned long start = 0, end = 0;
    char perms[8] = {};
    char line[512];
    while (std::fgets(line, sizeof line, maps) != nullptr) {
        if (std::sscanf(line, "%lx-%lx %7s", &start, &end, perms) != 3 || at < start || at >= end) continue;
        found = {start, end, perms[0] == 'r' && perms[1] == 'w'};
        break;
    }
    std::fclose(maps);
    return found;
}

// A row across tiles may be served from large pages only while the tiles' buffers lie in one mapping:
// giving a tile back must not cut the pool's mapping into pieces around it.
TEST_F(TileManagerTest, GivingTilesBackLeavesThePoolInOneMapping) {
    ITile* tiles[3] = {tm().grab_tile(), tm().grab_tile(), tm().grab_tile()};
    for (ITile* t : tiles)
        ASSERT_NE(t, nullptr);
    const uint8_t* first = nullptr;
    const uint8_t* last = nullptr;
    for (ITile* t : tiles) {
        const auto* p = reinterpret_cast<const uint8_t*>(t->pixel_data);
        if (first == nullptr || p < first) first = p;
        if (last == nullptr || p > last) last = p;
        tm().ungrab_tile(t);
    }
    tm().SetTileLimitForTesting(1);
    ASSERT_EQ(tm().get_n_tiles(), 1);
    const Mapping m = mapping_holding(first);
    EXPECT_TRUE(m.read_write);
    EXPECT_LE(m.start, reinterpret_cast<uintptr_t>(first));
    EXPECT_GE(m.end, reinterpret_cast<uintptr_t>(last + kRipTileBytes));
    // A tile committed again in a given-back place reads and writes as before.
    ITile* again = tm().grab_tile();
    ASSERT_NE(again, nullptr);
    std::memset(again->pixel_data, 0x5A, kRipTileBytes);
    EXPECT_EQ(again->pixel_data[kRipTileWords - 1], 0x5A5A5A5Au);
    tm().ungrab_tile(again);
}

} // namespace
} // namespace riptest
