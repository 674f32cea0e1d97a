// The pre-built brush file: its layout, placing blocks in gaps, giving space back, eviction and purging,
// trimming at close, and damaged files that are refused on open.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "Brushes/brush_file.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace fs = std::filesystem;

namespace {

// Time handed to the brush file through brush_file_clock. It only moves when a test changes it, so
// which block counts as least recently used does not depend on how fast the test runs.
uint32_t test_now = 2000000000;
uint32_t test_clock() {
    return test_now;
}

// The caller owns the handle and must free it.
Handle block(uint32_t size, uint8_t fill) {
    Handle h = NewHandle(static_cast<int32_t>(size));
    std::memset(*h, fill, size);
    return h;
}

// Only the variant name changes with n; library and category stay the same, so entries made from
// these paths are told apart by that last part and by the key.
std::string variant_path(int n) {
    return "/x/Brushes/Lib Brushes/Cat/Variant " + std::to_string(n) + ".xml";
}

// Gives each test its own directory holding a freshly created, empty brush file, and swaps the
// global clock hook for the length of the test.
class BrushFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = fs::temp_directory_path().string() + "/brushfile-XXXXXX";
        // mkdtemp replaces the X characters in place, so pattern holds the real directory name
        // only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = dir_ + "/Pre-Built Brush File";
        // Reset here because the eviction test moves the time forward.
        test_now = 2000000000;
        brush_file_clock = test_clock;
        ASSERT_TRUE(create_brush_file(path_.c_str()));
    }
    void TearDown() override {
        brush_file_clock = saved_clock_;
        fs::remove_all(dir_);
    }

    // Stores a block of the size filled with the byte; the entry index.
    int32_t store(CBrushFile* file, int n, uint32_t size, uint8_t fill) {
        // The handle stays ours after Store, so it is freed whether Store gave an index or -1.
        Handle h = block(size, fill);
        const int32_t index = file->Store(h, static_cast<uint32_t>(n), variant_path(n).c_str());
        free_handle(h);
        return index;
    }

    std::string dir_, path_;
    // Initialized when the fixture is constructed, before SetUp installs test_clock, so it holds
    // the hook that TearDown must put back.
    uint32_t (*saved_clock_)() = brush_file_clock;
};

TEST_F(BrushFileTest, NewFileLayout) {
    // A 4-byte header and 1024 entries of 116 bytes: 4 + 118784 = 118788, which is also where the
    // first block goes.
    EXPECT_EQ(fs::file_size(path_), 118788u);
    std::ifstream in(path_, std::ios::binary);
    int16_t header[2];
    in.read(reinterpret_cast<char*>(header), 4);
    EXPECT_EQ(header[0], 2);
    EXPECT_EQ(header[1], 1024);
    CBrushFile* file = new_brush_file(path_.c_str());
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->gaps().size(), 1u);
    EXPECT_EQ(file->gaps()[0].start, 118788u);
    // An end of 0 marks the open gap, the one that runs on past the last block without a limit.
    EXPECT_EQ(file->gaps()[0].end, 0u);
    close_brush_file(file);
}

TEST_F(BrushFileTest, StoreLoadAcrossCloseAndReopen) {
    CBrushFile* file = new_brush_file(path_.c_str());
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(store(file, 1, 1000, 0x11), 0);
    EXPECT_EQ(file->entries()[0].offset, 118788u);
    EXPECT_EQ(file->gaps().back().start, 119788u);
    ASSERT_EQ(store(file, 2, 500, 0x22), 1);
    close_brush_file(file);
    EXPECT_EQ(fs::file_size(path_), 118788u + 1500u);

    file = new_brush_file(path_.c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->Contains(2, variant_path(2).c_str()));
    Handle h = file->Load(2, variant_path(2).c_str());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(get_handle_size(h), 500);
    EXPECT_EQ(static_cast<uint8_t>((*h)[499]), 0x22);
    free_handle(h);
    // Removing every block and closing trims the file back to its table.
    file->Remove(1, variant_path(1).c_str());
    file->Remove(2, variant_path(2).c_str());
    // Both freed ranges touch each other and the open gap, so they collapse into one gap starting
    // at 118788, and closing can cut the file there.
    EXPECT_EQ(file->gaps().size(), 1u);
    close_brush_file(file);
    EXPECT_EQ(fs::file_size(path_), 118788u);
}

TEST_F(BrushFileTest, GapsAreReusedExactFitFirstAndMerged) {
    CBrushFile* file = new_brush_file(path_.c_str());
    ASSERT_NE(file, nullptr);
    // Stored in order, the blocks start at 118788, 118888, 119088, 119388 and 119788, and the open
    // gap starts at 119838.
    const uint32_t sizes[] = {100, 200, 300, 400, 50};
    for (int i = 0; i < 5; ++i)
        ASSERT_GE(store(file, i, sizes[i], static_cast<uint8_t>(i)), 0);
    file->Remove(1, variant_path(1).c_str()); // gap of 200 at 118888
    file->Remove(3, variant_path(3).c_str()); // gap of 400 at 119388
    ASSERT_EQ(file->gaps().size(), 3u);
    // An exact fit takes the later gap whole; a smaller block takes the front of the first large enough.
    ASSERT_GE(store(file, 10, 400, 0xA), 0);
    EXPECT_EQ(file->entries()[file->FindEntry(10, variant_path(10).c_str())].offset, 119388u);
    ASSERT_EQ(file->gaps().size(), 2u);
    ASSERT_GE(store(file, 11, 150, 0xB), 0);
    EXPECT_EQ(file->entries()[file->FindEntry(11, variant_path(11).c_str())].offset, 118888u);
    // The 150 bytes came off the front of the gap 118888..119088, leaving 50 bytes.
    EXPECT_EQ(file->gaps()[0].start, 119038u);
    EXPECT_EQ(file->gaps()[0].end, 119088u);
    // Removing the block between two gaps merges the three ranges.
    file->Remove(2, variant_path(2).c_str()); // 119088..119388, after the 50-byte gap
    // Removing block 2 has already stretched the 50-byte gap to 119038..119388; freeing
    // 118888..119038 joins it from the front.
    file->Remove(11, variant_path(11).c_str());
    ASSERT_EQ(file->gaps().size(), 2u);
    EXPECT_EQ(file->gaps()[0].start, 118888u);
    EXPECT_EQ(file->gaps()[0].end, 119388u);
    // Removing the last block lets the open gap absorb the closed gap before it.
    file->Remove(4, variant_path(4).c_str());
    // Freeing block 4 moved the open gap back to 119788. Block 10 fills 119388..119788, between
    // the closed gap and the open one, so removing it joins all three and leaves only block 0.
    file->Remove(10, variant_path(10).c_str());
    ASSERT_EQ(file->gaps().size(), 1u);
    EXPECT_EQ(file->gaps()[0].start, 118888u);
    close_brush_file(file);
    EXPECT_EQ(fs::file_size(path_), 118888u);
}

TEST_F(BrushFileTest, PathsDifferingInCaseAreDifferentEntries) {
    CBrushFile* file = new_brush_file(path_.c_str());
    ASSERT_NE(file, nullptr);
    Handle h = block(10, 1);
    // Both stores use key 7, so only the names can tell the entries apart. The last lookup shows
    // the reverse: the right names under key 8 find nothing.
    const int32_t a = file->Store(h, 7, "/b/Lib/Cat/Pen.xml");
    const int32_t b = file->Store(h, 7, "/b/Lib/Cat/pen.xml");
    free_handle(h);
    EXPECT_NE(a, b);
    EXPECT_EQ(file->FindEntry(7, "/b/Lib/Cat/pen.xml"), b);
    EXPECT_EQ(file->FindEntry(8, "/b/Lib/Cat/pen.xml"), -1);
    char library[32], category[32], variant[32];
    split_brush_path("/root/A Library Name That Is Far Too Long To Keep/Cat/V.xml", library, category,
                     variant);
    // A 32-byte name field keeps 31 characters and a terminator, so the cut falls just after the
    // space following "Too".
    EXPECT_STREQ(library, "A Library Name That Is Far Too ");
    EXPECT_STREQ(category, "Cat");
    EXPECT_STREQ(variant, "V");
    close_brush_file(file);
}

TEST_F(BrushFileTest, FullTableEvictsTheLeastRecentlyUsed) {
    CBrushFile* file = new_brush_file(path_.c_str());
    ASSERT_NE(file, nullptr);
    for (int i = 0; i < 1024; ++i) {
        // Each entry gets its own second, so there are no ties for the oldest.
        test_now = 2000000000 + static_cast<uint32_t>(i);
        ASSERT_EQ(store(file, i, 8, 1), i);
    }
    // Loading the oldest makes it the most recent.
    test_now += 10;
    // The load happens at 2000001033, later than the last store at 2000001023. That leaves entry
    // 1, stamped 2000000001, as the oldest when the next store needs a place.
    Handle h = file->Load(0, variant_path(0).c_str());
    ASSERT_NE(h, nullptr);
    free_handle(h);
    EXPECT_GE(store(file, 5000, 8, 2), 0);
    EXPECT_TRUE(file->Contains(0, variant_path(0).c_str()));
    EXPECT_FALSE(file->Contains(1, variant_path(1).c_str()));
    close_brush_file(file);
}

TEST_F(BrushFileTest, OversizedBlocksAreRefusedAtOnce) {
    CBrushFile* file = new_brush_file(path_.c_str());
    ASSERT_NE(file, nullptr);
    ASSERT_GE(store(file, 1, 100, 1), 0);
    // One byte more than the whole data area can hold, so evicting every block would still not
    // make room.
    Handle big = NewHandle(static_cast<int32_t>(kBrushFileLimit - kBrushFileDataStart + 1));
    // An allocation this large may fail; the refusal is then not exercised, but the check below
    // still runs.
    if (big) {
        EXPECT_EQ(file->Store(big, 2, variant_path(2).c_str()), -1);
        free_handle(big);
    }
    EXPECT_TRUE(file->Contains(1, variant_path(1).c_str())); // nothing was evicted for it
    close_brush_file(file);
}

TEST_F(BrushFileTest, FailedWriteKeepsNoEntry) {
    CBrushFile* file = new_brush_file(path_.c_str());
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(store(file, 1, 100, 1), 0);
    // Let the file grow by no more than a few bytes: the next block's write fails.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    // Leaves 10 bytes after the first block, too few for the 1000-byte one, while the table below
    // stays writable. Only the soft limit is lowered, so it can be raised again.
    limited.rlim_cur = 118788 + 100 + 10;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const int32_t index = store(file, 2, 1000, 2);
    // The limit covers the whole process, so it is lifted before any expectation can leave the
    // test.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(file->Contains(2, variant_path(2).c_str()));
    ASSERT_EQ(file->gaps().size(), 1u);
    EXPECT_EQ(file->gaps()[0].start, 118788u + 100u); // the space is given back
    // The file is still usable and the earlier block intact.
    EXPECT_GE(store(file, 3, 50, 3), 0);
    Handle h = file->Load(1, variant_path(1).c_str());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(static_cast<uint8_t>((*h)[99]), 1);
    free_handle(h);
    close_brush_file(file);
    // Reopening checks the table on disk, not just the one in memory.
    file = new_brush_file(path_.c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->Contains(2, variant_path(2).c_str()));
    close_brush_file(file);
}

TEST_F(BrushFileTest, DamagedTablesMakeTheFileUnusable) {
    struct Case {
        const char* what;
        size_t offset;
        std::vector<uint8_t> bytes;
    };
    auto u32 = [](uint32_t v) {
        std::vector<uint8_t> b(4);
        std::memcpy(b.data(), &v, 4);
        return b;
    };
    CBrushFile* file = new_brush_file(path_.c_str());
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(store(file, 1, 100, 1), 0);
    ASSERT_EQ(store(file, 2, 100, 2), 1);
    close_brush_file(file);
    std::vector<char> good(fs::file_size(path_));
    std::ifstream(path_, std::ios::binary).read(good.data(), static_cast<long>(good.size()));

    // Entry i starts at 4 + 116 * i, with the in-use flag at +4, the block offset at +8, its size
    // at +12 and the first 32-byte name at +20. The count bytes {0, 8} read as 2048 in
    // little-endian order. In the overflow case 0xFFFFFFF0 + 100 wraps to 84 in 32 bits, so a
    // plain end-of-block comparison would accept it. The overlap case moves the second block to
    // 118838, inside the first one's 118788..118888.
    const Case cases[] = {
        {"version", 0, {3, 0}},
        {"count", 2, {0, 8}},
        {"count too small", 2, {1, 0}},
        {"offset inside the table", 4 + 8, u32(100)},
        {"block past the end", 4 + 12, u32(100000)},
        {"offset overflowing", 4 + 8, u32(0xFFFFFFF0)},
        {"overlap", 4 + 116 + 8, u32(118788 + 50)},
        {"in use not 1", 4 + 4, u32(7)},
        {"free entry not zero", 4 + 116 * 5, u32(9)},
        {"unterminated name", 4 + 20, std::vector<uint8_t>(32, 'x')},
    };
    for (const Case& c : cases) {
        std::vector<char> bytes = good;
        std::memcpy(bytes.data() + c.offset, c.bytes.data(), c.bytes.size());
        // The temporary stream is destroyed at the end of the statement, so the bytes are flushed
        // and the file closed before it is opened again.
        std::ofstream(path_, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<long>(bytes.size()));
        EXPECT_EQ(new_brush_file(path_.c_str()), nullptr) << c.what;
    }
    // A cut file is unusable too.
    std::ofstream(path_, std::ios::binary | std::ios::trunc).write(good.data(), 1000);
    EXPECT_EQ(new_brush_file(path_.c_str()), nullptr);
    EXPECT_EQ(new_brush_file((dir_ + "/missing").c_str()), nullptr);
}

TEST_F(BrushFileTest, SeededMutationsNeverCrash) {
    CBrushFile* file = new_brush_file(path_.c_str());
    ASSERT_NE(file, nullptr);
    for (int i = 0; i < 6; ++i)
        ASSERT_GE(store(file, i, 64 + 16 * static_cast<uint32_t>(i), static_cast<uint8_t>(i)), 0);
    close_brush_file(file);
    std::vector<char> good(fs::file_size(path_));
    std::ifstream(path_, std::ios::binary).read(good.data(), static_cast<long>(good.size()));
    // The fixed seed gives the same damage on every run, so a failing round can be repeated.
    std::mt19937 random(5138);
    int opened = 0;
    for (int round = 0; round < 200; ++round) {
        std::vector<char> bytes = good;
        for (int e = 0; e < 3; ++e) {
            // Mostly the table, where damage matters.
            const size_t at = random() % 2 ? 4 + random() % (116 * 8) : random() % bytes.size();
            bytes[at] = static_cast<char>(random());
        }
        std::ofstream(path_, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<long>(bytes.size()));
        CBrushFile* f = new_brush_file(path_.c_str());
        // Refusing a damaged file is a valid outcome; only files that open are exercised further.
        if (!f) continue;
        ++opened;
        for (int i = 0; i < 6; ++i) {
            Handle h = f->Load(static_cast<uint32_t>(i), variant_path(i).c_str());
            // A null load is accepted, since the damage may have changed the entry's key or names.
            if (h) free_handle(h);
        }
        // Whatever passes the checks on opening must still take a new block.
        EXPECT_GE(store(f, 99, 32, 9), 0);
        close_brush_file(f);
    }
    // Without this the test would pass even if every round were refused and the loads and stores
    // never ran.
    EXPECT_GT(opened, 0);
}

} // namespace
