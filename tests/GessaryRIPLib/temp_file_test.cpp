// The temp file: constant tiles never written, lazy creation and growth, fallbacks and error 603, a
// full or failing file, reads ahead and the idle writer.
#include "rip_test_support.h"

#include <csignal>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "Platform/DAR32_14/dar_pstring.h"

namespace riptest {
namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
  public:
    // The old value is copied into a string, since setenv may invalidate what getenv returned. The
    // name is kept as a pointer and must outlive the object, as a literal does.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        const char* old = getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        // A variable that was not set before is removed again, which is not the same as setting it
        // to an empty string.
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// Limits the size of files this process may write (as a full disk would), for the life of the object.
class ScopedFileSizeLimit {
  public:
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with an error the library can handle. Only the soft limit is
    // lowered, so the old one can be restored without privileges.
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        old_handler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit() {
        // The limit goes back before the handler, so the default action is never in force while
        // the low limit still holds.
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, old_handler_);
    }

  private:
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
};

// The callbacks carry no context, so what they record lives in globals that SetUp clears. An entry
// reads like 603:/nonexistent-temp/Temp.
std::vector<std::string> reported;
void record_error(short code, unsigned char* text) {
    reported.push_back(std::to_string(code) + ":" + pstring_text(text));
}

int memory_requests = 0;
int requests_answered_true = 0;
bool request_memory() {
    ++memory_requests;
    // Answers true for the first requests_answered_true calls and false after that: with 1, the
    // first call gives true and the second false.
    return memory_requests <= requests_answered_true;
}

// Restarts the library around every test, so each begins with no temp file open and an empty pool,
// whatever folder or tile limit the one before it used.
class TempFileTest : public RipTest {
  protected:
    void SetUp() override {
        RipTest::SetUp();
        restart_library(scratch_folder());
        reported.clear();
        memory_requests = 0;
        requests_answered_true = 0;
    }
    void TearDown() override {
        // The databases go first, while the library that holds their tiles is still running. A
        // ScopedEnv in the test body is gone by now, so the restart sees the old environment.
        RipTest::TearDown();
        restart_library(scratch_folder());
    }

    // A dirty tile of a one-cell database holding the pattern.
    ITile* dirty_pattern_tile(IPictureDatabase* db, uint32_t seed) {
        fill_pattern(db, 240, 240, seed);
        return db->GetTileControl(0)->GetTile();
    }
};

TEST_F(TempFileTest, UniformTileBecomesAConstantWithoutWriting) {
    IPictureDatabase* db = make_db(240, 240, 0u);
    ITile* tile = db->load_tile(0, 0, true, false);
    ASSERT_NE(tile, nullptr);
    for (int i = 0; i < kRipTileWords; ++i)
        tile->GetData()[i] = 0x77u;
    // All words are equal, so the store turns the cell into the constant 0x77 and needs neither a
    // slot nor a file.
    EXPECT_TRUE(tm().write_tile(tile, db->GetTileControl(0)));
    EXPECT_TRUE(db->GetTileControl(0)->IsConstant());
    EXPECT_EQ(db->GetTileControl(0)->GetConstValue(), 0x77u);
    EXPECT_FALSE(db->GetTileControl(0)->GetFlag(cf_on_disk));
    EXPECT_EQ(tile->tile_flags & (tf_dirty | tf_constant), tf_constant);
    EXPECT_FALSE(tm().GetTempFileOpen());
}

TEST_F(TempFileTest, FirstStoreOpensTheFileAndGrowsIt) {
    IPictureDatabase* db = make_db(240, 240, 0u);
    ITile* tile = dirty_pattern_tile(db, 1);
    EXPECT_FALSE(tm().GetTempFileOpen());
    EXPECT_TRUE(tm().write_tile(tile, db->GetTileControl(0)));
    EXPECT_TRUE(tm().GetTempFileOpen());
    // The file grows by many slots at once, not by one per tile.
    EXPECT_EQ(tm().swap_slots, 102);
    // The first slot handed out starts one slot into the file. Address 0 is what a cell without a
    // slot has, so it cannot stand for a stored tile.
    EXPECT_EQ(db->GetTileControl(0)->GetDiskAddr(), tm().slot_bytes);
    EXPECT_TRUE(db->GetTileControl(0)->GetFlag(cf_on_disk));
    EXPECT_GE(tm().slot_bytes, kRipTileBytes);
    EXPECT_FALSE(tile->tile_flags & tf_dirty);
    // Nothing of the file is left in the scratch folder: it was unlinked once open.
    std::error_code ec;
    EXPECT_TRUE(std::filesystem::is_empty(scratch_folder(), ec));
}

TEST_F(TempFileTest, EvictedTilesComeBackIntactUnderASmallBudget) {
    rip().SetPhysicalMemoryUsage(0);
    ASSERT_EQ(tm().tile_limit, 8);
    // Thirty cells share eight tiles, so most of the pattern has to go through the temp file and
    // back.
    IPictureDatabase* db = make_db(240 * 6, 240 * 5, 0u);
    fill_pattern(db, 240 * 6, 240 * 5, 21);
    EXPECT_TRUE(tm().GetTempFileOpen());
    EXPECT_LE(tm().get_n_tiles(), 8);
    EXPECT_EQ(count_pattern_errors(db, 240 * 6, 240 * 5, 21), 0);
    // Whole rows across all six cells thrash the pool and read ahead; every value still comes back.
    std::vector<uint32_t> row(240 * 6);
    // Steps of 37 give 33 rows that reach all five tile rows. Each read needs six tiles out of a
    // budget of eight.
    for (int v = 0; v < 240 * 5; v += 37) {
        db->pb_get(static_cast<short>(v), 0, 240 * 6, row.data());
        for (int h = 0; h < 240 * 6; ++h)
            ASSERT_EQ(row[static_cast<size_t>(h)], pattern(v, h, 21));
    }
    EXPECT_FALSE(tm().GetDiskError());
    EXPECT_FALSE(tm().GetTempFileOverflow());
}

TEST_F(TempFileTest, MissingScratchFolderFallsBackToTheSystemTemporaryFolder) {
    TempFolder system_temp;
    // Declared after system_temp, so it is destroyed first and TMPDIR stops naming the folder
    // before the folder is removed. It also has to be set before the restart.
    ScopedEnv env("TMPDIR", system_temp.path());
    restart_library("/nonexistent-scratch/");
    rip().SetReportRipErrorCallback(record_error);
    IPictureDatabase* db = make_db(240, 240, 0u);
    EXPECT_TRUE(tm().write_tile(dirty_pattern_tile(db, 2), db->GetTileControl(0)));
    EXPECT_TRUE(tm().GetTempFileOpen());
    EXPECT_TRUE(reported.empty());
}

// What a cell reads as once its tile is lost. The two colour types have a fixed value each; the
// integer type goes back to the constant the database was made with, here 0x1234.
struct LostCase {
    tile_data_type type;
    uint32_t lost;
};

TEST_F(TempFileTest, NoPlaceForTheFileReports603AndLosesTheTile) {
    // With neither the scratch folder nor the system's temporary folder there, the file has
    // nowhere to go.
    ScopedEnv env("TMPDIR", "/nonexistent-temp");
    restart_library("/nonexistent-scratch/");
    rip().SetReportRipErrorCallback(record_error);
    const LostCase cases[] = {
        {tdt_pixels, 0x00FF003Fu}, {tdt_packed_colour, 0x3FF000FFu}, {tdt_integers, 0x1234u}};
    for (const LostCase& c : cases) {
        IPictureDatabase* db = make_db(240, 240, 0x1234u, c.type);
        ITile* tile = dirty_pattern_tile(db, 3);
        ITileControl* cell = db->GetTileControl(0);
        EXPECT_FALSE(tm().write_tile(tile, cell));
        EXPECT_EQ(cell->GetFlags() & (cf_constant | cf_lost), cf_constant | cf_lost);
        EXPECT_EQ(cell->GetConstValue(), c.lost);
        EXPECT_EQ(tile->tile_flags & (tf_dirty | tf_constant | tf_lost), tf_constant | tf_lost);
        EXPECT_TRUE(tm().GetTempFileOverflow());
        // Every way of reading the cell agrees on the lost value.
        EXPECT_EQ(db->GetPixel(17, 33), c.lost);
        // The tile stays attached, so its own words must be overwritten too. Pixel (17, 33) is
        // word 17 * 240 + 33 = 4113.
        EXPECT_EQ(tile->GetData()[17 * 240 + 33], c.lost);
    }
    // Each of the three failed stores is reported, not just the first.
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_EQ(reported[0], "603:/nonexistent-temp/Temp");
    EXPECT_FALSE(tm().GetTempFileOpen());
}

TEST_F(TempFileTest, EvictionWithoutATempFileNeverCrashesAndKeepsWhatItCan) {
    ScopedEnv env("TMPDIR", "/nonexistent-temp");
    restart_library("/nonexistent-scratch/");
    rip().SetReportRipErrorCallback(record_error);
    tm().SetTileLimitForTesting(8);
    // Twelve cells against eight tiles: from the ninth on, each new cell needs the tile of an
    // older one, which cannot be stored.
    IPictureDatabase* db = make_db(240 * 12, 240, 0u);
    fill_pattern(db, 240 * 12, 240, 4);
    EXPECT_TRUE(tm().GetTempFileOverflow());
    int lost = 0;
    for (int c = 0; c < 12; ++c) {
        ITileControl* cell = db->GetTileControl(c);
        std::vector<uint32_t> row(240);
        // Reading a lost cell is answered from its constant and takes no tile, so this loop pushes
        // no further cells out.
        db->pb_get(100, static_cast<short>(c * 240), 240, row.data());
        if (cell->GetFlag(cf_lost)) {
            ++lost;
            EXPECT_EQ(row[5], 0x00FF003Fu);
        } else {
            EXPECT_EQ(row[5], pattern(100, c * 240 + 5, 4)) << c;
        }
    }
    // Twelve cells less the eight tiles that fit leaves four.
    EXPECT_EQ(lost, 4);
    EXPECT_FALSE(reported.empty());
}

TEST_F(TempFileTest, FullTempFileAsksForMemoryThenLosesTheTile) {
    IPictureDatabase* db = make_db(240, 240, 0u);
    ITile* tile = dirty_pattern_tile(db, 5);
    requests_answered_true = 1;
    rip().SetFreeMemoryRequestCallback(request_memory);
    {
        // The file may hold its first slot but cannot grow.
        ScopedFileSizeLimit limit(2 * 233472);
        EXPECT_FALSE(tm().write_tile(tile, db->GetTileControl(0)));
    }
    // The first answer is true, so the store tries again. The second is false, and the tile is
    // given up.
    EXPECT_EQ(memory_requests, 2);
    EXPECT_TRUE(tm().GetTempFileOverflow());
    EXPECT_TRUE(db->GetTileControl(0)->GetFlag(cf_lost));
    EXPECT_EQ(db->GetPixel(0, 0), 0x00FF003Fu);
}

TEST_F(TempFileTest, FailedWriteKeepsTheTileDirtyAndItsContent) {
    IPictureDatabase* first = make_db(240, 240, 0u);
    // This store opens the file and grows it while no limit holds. The second tile then gets a
    // slot without trouble, and what fails is the write itself: a disk error, not an overflow.
    ASSERT_TRUE(tm().write_tile(dirty_pattern_tile(first, 6), first->GetTileControl(0)));
    IPictureDatabase* second = make_db(240, 240, 0u);
    ITile* tile = dirty_pattern_tile(second, 7);
    {
        // Slot 1 is below the limit, slot 2 is not: the second store fails as on a failing disk.
        ScopedFileSizeLimit limit(2 * static_cast<rlim_t>(tm().slot_bytes));
        EXPECT_FALSE(tm().write_tile(tile, second->GetTileControl(0)));
        EXPECT_TRUE(tm().GetDiskError());
        EXPECT_TRUE(tile->tile_flags & tf_dirty);
        EXPECT_FALSE(second->GetTileControl(0)->GetFlag(cf_lost));
        // A victim that cannot be stored is not handed out, and its content stays.
        tm().SetTileLimitForTesting(tm().get_n_tiles());
        EXPECT_EQ(second->GetTileControl(0)->GetTile(), tile);
        // Asked to release the tile, flush_tile must keep it attached, because memory has the sole
        // copy of its pixels.
        EXPECT_FALSE(tm().flush_tile(tile, true));
        EXPECT_EQ(second->GetTileControl(0)->GetTile(), tile);
    }
    EXPECT_EQ(count_pattern_errors(second, 240, 240, 7), 0);
    // The failure stands until cleared: a later store that works writes the tile but still answers
    // false; once the program has cleared the flag, stores answer true again.
    EXPECT_FALSE(tm().write_tile(tile, second->GetTileControl(0)));
    EXPECT_TRUE(tm().GetDiskError());
    EXPECT_FALSE(tile->tile_flags & tf_dirty);
    tm().SetDiskError(false);
    // The tile never left its cell, so loading gives back the same one, ready to be changed and
    // stored again.
    ASSERT_EQ(second->load_tile(0, 0, true, false), tile);
    EXPECT_TRUE(tm().write_tile(tile, second->GetTileControl(0)));
    // Detaching the tiles makes the two counts below read from the file, not from memory.
    evict_all();
    EXPECT_EQ(count_pattern_errors(second, 240, 240, 7), 0);
    EXPECT_EQ(count_pattern_errors(first, 240, 240, 6), 0);
}

TEST_F(TempFileTest, AfterADiskErrorEveryStoreAnswersFalseUntilCleared) {
    // One way of storing a tile. The lambdas capture nothing, so they fit a plain function pointer
    // and share one signature, though the flush ones ignore the cell.
    struct Road {
        const char* what;
        bool has_slot; // stored once before, so the store goes into the cell's own slot
        bool (*store)(ITileManager&, ITile*, ITileControl*);
    } roads[] = {
        {"write_tile into the cell's slot", true,
         [](ITileManager& m, ITile* t, ITileControl* c) { return m.write_tile(t, c); }},
        {"write_tile into a new slot", false,
         [](ITileManager& m, ITile* t, ITileControl* c) { return m.write_tile(t, c); }},
        {"flush_tile keeping the tile", true,
         [](ITileManager& m, ITile* t, ITileControl*) { return m.flush_tile(t, false); }},
        {"flush_tile releasing the tile", false,
         [](ITileManager& m, ITile* t, ITileControl*) { return m.flush_tile(t, true); }},
    };
    uint32_t seed = 20;
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        IPictureDatabase* db = make_db(240, 240, 0u);
        ITileControl* cell = db->GetTileControl(0);
        if (road.has_slot) {
            // An earlier store gives the cell its slot. The new pattern written afterwards makes
            // the tile dirty again and leaves the slot in place.
            ASSERT_TRUE(tm().write_tile(dirty_pattern_tile(db, seed++), cell));
        }
        const uint32_t kept = seed++;
        ITile* tile = dirty_pattern_tile(db, kept);
        tm().SetDiskError(true);
        EXPECT_FALSE(road.store(tm(), tile, cell));
        EXPECT_TRUE(tm().GetDiskError());
        // Nothing is lost: the tile was written, and a tile whose store answered false is not released.
        EXPECT_FALSE(tile->tile_flags & tf_dirty);
        EXPECT_EQ(cell->GetTile(), tile);
        tm().SetDiskError(false);
        // After this the pixels can come only from the file, so the count shows that the store
        // which answered false did write them.
        evict_all();
        EXPECT_EQ(count_pattern_errors(db, 240, 240, kept), 0);
        // Cleared, the same store answers true again.
        ITile* again = dirty_pattern_tile(db, seed++);
        EXPECT_TRUE(road.store(tm(), again, cell));
    }

    // The idle writer still answers true, but a tile whose store answered false stays where it was.
    IPictureDatabase* db = make_db(240, 240, 0u);
    ITile* tile = dirty_pattern_tile(db, seed++);
    // The idle writer begins with the oldest tile, at the front of the list. A stored tile
    // normally moves to the back, so one that is still in front shows the difference.
    tm().MoveToListFront(tile);
    tm().SetDiskError(true);
    EXPECT_TRUE(tm().write_dirty_buffer());
    EXPECT_EQ(tm().tile_list.front(), tile);
    EXPECT_FALSE(tile->tile_flags & tf_dirty);

    // A tile of one value writes nothing, so it is stored as a constant whatever the flag says.
    ITile* uniform = db->load_tile(0, 0, true, false);
    ASSERT_NE(uniform, nullptr);
    for (int i = 0; i < kRipTileWords; ++i)
        uniform->GetData()[i] = 0x55u;
    // This store answers true with the disk error flag still up, as it has no need of the file.
    EXPECT_TRUE(tm().write_tile(uniform, db->GetTileControl(0)));
    EXPECT_TRUE(db->GetTileControl(0)->IsConstant());
    EXPECT_TRUE(tm().GetDiskError());
    tm().SetDiskError(false);
}

TEST_F(TempFileTest, ReadsOfMissingOrShortSlotsFail) {
    IPictureDatabase* db = make_db(240, 240, 0u);
    ASSERT_TRUE(tm().write_tile(dirty_pattern_tile(db, 8), db->GetTileControl(0)));
    ITile* scratch = tm().grab_tile();
    ASSERT_NE(scratch, nullptr);
    // Address 0 and a null tile are refused before anything is read, so they do not count as disk
    // errors.
    EXPECT_FALSE(tm().read_tile(scratch, 0));
    EXPECT_FALSE(tm().read_tile(nullptr, 1));
    EXPECT_FALSE(tm().GetDiskError());
    // Past the end of the file a read comes back short.
    EXPECT_FALSE(tm().read_tile(scratch, static_cast<int32_t>(500 * tm().slot_bytes)));
    EXPECT_TRUE(tm().GetDiskError());
    // The flag left by the short read does not stop later reads. Word 241 is row 1, column 1.
    EXPECT_TRUE(tm().read_tile(scratch, static_cast<int32_t>(tm().slot_bytes)));
    EXPECT_EQ(scratch->GetData()[241], pattern(1, 1, 8));
    tm().ungrab_tile(scratch);
}

TEST_F(TempFileTest, SlotsAreGivenAndTakenBack) {
    // Cells on the stack with no database behind them. Their slots are given back before the test
    // ends.
    ITileControl a, b;
    ASSERT_TRUE(tm().allocate_tile_in_temp_file(&a));
    ASSERT_TRUE(tm().allocate_tile_in_temp_file(&b));
    EXPECT_EQ(a.GetDiskAddr(), tm().slot_bytes);
    EXPECT_EQ(b.GetDiskAddr(), 2 * tm().slot_bytes);
    tm().free_tile_in_temp_file(&a);
    EXPECT_FALSE(a.GetFlag(cf_on_disk));
    EXPECT_EQ(a.GetDiskAddr(), 0u);
    ITileControl c;
    // The slot freed by a is handed out again before a new one is taken, so c gets the first
    // address.
    ASSERT_TRUE(tm().allocate_tile_in_temp_file(&c));
    EXPECT_EQ(c.GetDiskAddr(), tm().slot_bytes);
    tm().free_tile_in_temp_file(&b);
    tm().free_tile_in_temp_file(&c);
    tm().free_tile_in_temp_file(nullptr);
    EXPECT_FALSE(tm().flush_tile(nullptr, false));
}

TEST_F(TempFileTest, IdleWriterStoresTheOldestDirtyTile) {
    IPictureDatabase* db = make_db(480, 240, 0u);
    fill_pattern(db, 480, 240, 9);
    EXPECT_FALSE(tm().write_dirty_buffer()); // no file yet
    ITile* older = db->GetTileControl(0)->GetTile();
    ITile* newer = db->GetTileControl(1)->GetTile();
    // Opens the file by storing the newer tile, which stays attached. The write to column 240 then
    // makes it dirty again, so both tiles wait for the idle writer.
    ASSERT_TRUE(tm().flush_tile(newer, false));
    db->pb_put(0, 240, 1, &db->base_value);
    EXPECT_TRUE(tm().write_dirty_buffer());
    EXPECT_FALSE(older->tile_flags & tf_dirty);
    EXPECT_TRUE(newer->tile_flags & tf_dirty);
    // The stored tile went to the back, so the next call finds the newer one. A third call has
    // nothing left to store and answers false.
    EXPECT_EQ(tm().tile_list.back(), older);
    EXPECT_TRUE(tm().write_dirty_buffer());
    EXPECT_FALSE(tm().write_dirty_buffer());
}

TEST_F(TempFileTest, ReadAheadGivesUpQuietlyThenWaitsOnTheEleventhMiss) {
    IPictureDatabase* db = make_db(240 * 40, 240, 0u);
    fill_pattern(db, 240 * 40, 240, 10);
    evict_all();
    std::vector<ITile*> tiles;
    int pending = 0;
    int cell = 0;
    // Some reads may finish at once, so up to 35 cells are tried to get 24 reads in flight
    // together.
    while (pending < 24 && cell < 35) {
        ITile* t = tm().grab_tile();
        ASSERT_NE(t, nullptr);
        tiles.push_back(t);
        ASSERT_TRUE(tm().preread_tile(t, static_cast<int32_t>(db->GetTileControl(cell++)->GetDiskAddr())));
        if (t->tile_flags & tf_reading) ++pending;
    }
    if (pending < 24) {
        // Reads in flight still fill these tiles, so they are finished before the tiles go back to
        // the pool.
        tm().FinishPendingReads();
        for (ITile* t : tiles)
            tm().ungrab_tile(t);
        GTEST_SKIP() << "reads completed too fast to keep 24 in flight";
    }
    ITile* extra = tm().grab_tile();
    ASSERT_NE(extra, nullptr);
    // With 24 reads in flight, ten requests are turned away. The eleventh waits until the pending
    // reads are done and then succeeds, which is why none of the tiles is still reading below.
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(tm().preread_tile(extra, static_cast<int32_t>(tm().slot_bytes)));
    EXPECT_TRUE(tm().preread_tile(extra, static_cast<int32_t>(tm().slot_bytes)));
    for (ITile* t : tiles)
        EXPECT_FALSE(t->tile_flags & tf_reading);
    if (extra->tile_flags & tf_reading) {
        EXPECT_TRUE(tm().finish_read_tile(extra));
    }
    // The first slot holds cell 0, whose first pixel is 0 xor the seed, so 10.
    EXPECT_EQ(extra->GetData()[0], pattern(0, 0, 10));
    // A tile that is not being read has nothing to finish, and the answer is false.
    EXPECT_FALSE(tm().finish_read_tile(extra));
    for (ITile* t : tiles)
        tm().ungrab_tile(t);
    tm().ungrab_tile(extra);
}

TEST_F(TempFileTest, AFileOfTheSameNameIsLeftAlone) {
    TempFolder folder;
    const std::string theirs = folder.path() + "Temp";
    FILE* f = fopen(theirs.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("not ours", f);
    fclose(f);
    restart_library(folder.path());
    IPictureDatabase* db = make_db(240, 240, 0u);
    ASSERT_TRUE(tm().write_tile(dirty_pattern_tile(db, 12), db->GetTileControl(0)));
    EXPECT_TRUE(std::filesystem::exists(theirs));
    // Still the eight characters written above, so the library neither reused nor truncated the
    // file.
    EXPECT_EQ(std::filesystem::file_size(theirs), 8u);
    dispose(db);
    // Moves the library off this folder before the TempFolder object removes it.
    restart_library(scratch_folder());
}

TEST_F(TempFileTest, FailedReadLeavesTheCellUnloaded) {
    IPictureDatabase* db = make_db(480, 240, 0u);
    fill_pattern(db, 480, 240, 13);
    evict_all();
    ITileControl* cell = db->GetTileControl(1);
    // The cell's real address is kept, as its pixels are still in that slot and must be readable
    // once the address is put back.
    const uint32_t good = cell->GetDiskAddr();
    cell->SetDiskAddr(500 * tm().slot_bytes); // past the end of the file
    std::vector<uint32_t> row(480, 0xEEu);
    // One run over a good cell and a broken one: the first 240 pixels arrive, and the failure
    // stays within the second cell.
    db->pb_get(3, 0, 480, row.data());
    EXPECT_EQ(row[0], pattern(3, 0, 13));
    EXPECT_EQ(row[240], 0xEEu); // that share is left as it was
    EXPECT_EQ(cell->GetTile(), nullptr);
    EXPECT_TRUE(tm().GetDiskError());
    EXPECT_EQ(db->load_tile(1, 0, false, false), nullptr);
    cell->SetDiskAddr(good);
    tm().SetDiskError(false);
    EXPECT_EQ(count_pattern_errors(db, 480, 240, 13), 0);
}

IPictureDatabase* to_dispose = nullptr;
bool dispose_on_request() {
    ++memory_requests;
    // Disposes of one database and then forgets it, so a further request answers false and does
    // not dispose of it again.
    if (to_dispose == nullptr) return false;
    to_dispose->dispose_database();
    to_dispose = nullptr;
    return true;
}

TEST_F(TempFileTest, CallbackMayReleaseTheTileBeingStored) {
    tm().SetTileLimitForTesting(2);
    // Not made with make_db: the callback disposes of this database during the test, so TearDown
    // must not have it on its list.
    IPictureDatabase* oldest = RIP_instance().CreatePictureDatabase(240, 240, 0, tdt_pixels, 0, 0);
    fill_pattern(oldest, 240, 240, 14);
    IPictureDatabase* other = make_db(240, 480, 0u);
    fill_pattern(other, 240, 240, 15);
    to_dispose = oldest;
    rip().SetFreeMemoryRequestCallback(dispose_on_request);
    uint32_t value = 0x1234u;
    {
        // The file cannot grow, so storing the oldest tile asks the program, which drops its database.
        ScopedFileSizeLimit limit(2 * 233472);
        // Row 240 lies in the second cell of other, which needs a third tile under a limit of two.
        // The oldest tile is picked, cannot be stored, and loses its database inside the callback
        // while its store is still under way.
        other->pb_put(240, 0, 1, &value);
    }
    // One request is enough, since disposing of the database released the tile that was needed.
    EXPECT_EQ(memory_requests, 1);
    EXPECT_EQ(to_dispose, nullptr);
    EXPECT_EQ(other->GetPixel(240, 0), 0x1234u);
    EXPECT_EQ(other->GetPixel(7, 9), pattern(7, 9, 15));
}

} // namespace
} // namespace riptest
