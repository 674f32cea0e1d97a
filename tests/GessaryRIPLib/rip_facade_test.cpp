// The facade: one object, database creation, the tile limit from memory and percentage, the counts.
#include "rip_test_support.h"

namespace riptest {
namespace {

class RipFacadeTest : public RipTest {};

TEST_F(RipFacadeTest, OneFacadeAndOneTileManager) {
    EXPECT_EQ(&RIP_instance(), &RIP_instance());
    EXPECT_EQ(&RIP_instance().GetTileManager(), &ITileManager::instance());
    EXPECT_EQ(ITileManager::m_instance, &ITileManager::instance());
}

TEST_F(RipFacadeTest, CreatedDatabaseIsReadyAndConstant) {
    IPictureDatabase* db = make_db(1000, 500, 0xFF000000u);
    ASSERT_TRUE(db->IsValid());
    // Partly used tiles count in full: 1000 / 240 rounds up to 5 and 500 / 240 to 3, which makes
    // the 15 cells walked below.
    EXPECT_EQ(db->GetXTiles(), 5);
    EXPECT_EQ(db->GetYTiles(), 3);
    for (int i = 0; i < 15; ++i) {
        EXPECT_TRUE(db->GetTileControl(i)->IsConstant());
        EXPECT_EQ(db->GetTileControl(i)->GetConstValue(), 0xFF000000u);
        EXPECT_EQ(db->GetTileControl(i)->GetTile(), nullptr);
    }
    // The new picture takes its constant from db but not its size. It does not come from make_db,
    // so it is added to databases_ by hand for TearDown to dispose of.
    IPictureDatabase* like = RIP_instance().CreatePictureDatabase(300, 300, db);
    databases_.push_back(like);
    EXPECT_EQ(like->GetConstValue(), 0xFF000000u);
    EXPECT_EQ(like->GetXTiles(), 2);
}

TEST_F(RipFacadeTest, InfoCountsNothingBeforeAnyTileIsUsed) {
    // The pool belongs to the process and may hold tiles from earlier tests. A restart empties it,
    // which the zero counts depend on.
    restart_library(scratch_folder());
    RIPInfo info = rip().GetRIPInfo();
    EXPECT_EQ(info.tiles_in_pool, 0);
    EXPECT_EQ(info.tiles_held, 0);
    EXPECT_EQ(info.tiles_idle, 0);

    ITile* grabbed = tm().grab_tile();
    ASSERT_NE(grabbed, nullptr);
    info = rip().GetRIPInfo();
    EXPECT_EQ(info.tiles_in_pool, 1);
    EXPECT_EQ(info.tiles_held, 1);
    EXPECT_EQ(info.tiles_idle, 0);
    // Giving the tile back moves it from held to idle.
    tm().ungrab_tile(grabbed);
    info = rip().GetRIPInfo();
    EXPECT_EQ(info.tiles_held, 0);
    EXPECT_EQ(info.tiles_idle, 1);
}

struct LimitCase {
    uint64_t total;
    int percent;
    int32_t limit;
};

// Works without the fixture, as ComputeTileLimit is static and takes all its input as arguments.
TEST(RipTileLimit, FollowsMemoryAndPercentage) {
    constexpr uint64_t MiB = 1024ull * 1024ull;
    // The cases pin both ends: 1 percent of the 72 tiles that a small machine gets at 100 percent
    // would be less than one, but the limit is 8, and large machines stop at 9319. In between, 75
    // percent of 72 gives 54.
    const LimitCase cases[] = {
        {128 * MiB, 75, 54},    {64 * MiB, 75, 54},
        {512 * MiB, 75, 1310},  {1024 * MiB, 75, 3057},
        {4096 * MiB, 75, 9319}, {128 * MiB, 1, 8},
        {128 * MiB, 0, 8},      {144 * MiB, 100, 72},
        {143 * MiB, 100, 72},   {64ull * 1024 * MiB, 80, 9319},
    };
    for (const LimitCase& c : cases)
        EXPECT_EQ(ITileManager::ComputeTileLimit(c.total, c.percent), c.limit)
            << c.total / MiB << " MiB at " << c.percent;
}

TEST_F(RipFacadeTest, TotalMemoryFollowsTheLimit) {
    // At 0 percent the limit is 8 whatever memory the machine has, so the total is 8 * 230432 =
    // 1,843,456 bytes everywhere.
    rip().SetPhysicalMemoryUsage(0);
    EXPECT_EQ(tm().tile_limit, 8);
    EXPECT_EQ(rip().GetTotalMemForApp(), 8u * 230432u);
    EXPECT_EQ(tm().GetDesiredFreeMem(), 5000000u);
}

TEST_F(RipFacadeTest, TempFileNameKeepsCurrentOnEmptyInput) {
    unsigned char saved[64];
    // The name belongs to the process-wide tile manager and TearDown does not reset it, so the
    // test puts it back itself. An ASSERT before the last line could return early and leave Swap1
    // in place.
    memcpy(saved, tm().swap_name, sizeof(saved));
    // The first byte is the length, 5. The hex escape ends at S because that is no hex digit; a
    // name starting with A to F would be drawn into the escape.
    const unsigned char name[] = "\x05Swap1";
    rip().SetTempFileName(name);
    EXPECT_EQ(tm().swap_name[0], 5);
    EXPECT_EQ(memcmp(tm().swap_name + 1, "Swap1", 5), 0);
    rip().SetTempFileName(nullptr);
    const unsigned char empty[] = "\x00";
    rip().SetTempFileName(empty);
    EXPECT_EQ(memcmp(tm().swap_name + 1, "Swap1", 5), 0);
    memcpy(tm().swap_name, saved, sizeof(saved));
}

} // namespace
} // namespace riptest
