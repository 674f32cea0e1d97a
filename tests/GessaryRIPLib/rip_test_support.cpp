/*
 * Runs the process-wide library for the tests: it starts or restarts it on a scratch folder,
 * writes and checks pattern pixels, and pushes tiles out to the temp file. Library state outlives
 * a test, so the fixture resets callbacks, memory percentage and error flags both before and after
 * each one. SetUp goes through ensure_started, make_db records the databases it creates, and
 * TearDown disposes of those still valid. fill_pattern and count_pattern_errors agree only when
 * given the same seed.
 */
#include "rip_test_support.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <list>

namespace riptest {

std::string length_prefixed(const std::string& path) {
    // The length has to fit one byte, so a path of 300 characters becomes the byte 255 and its
    // first 255 characters.
    std::string out(1, static_cast<char>(std::min<size_t>(path.size(), 255)));
    out += path.substr(0, 255);
    return out;
}

TempFolder::TempFolder() {
    std::string base = std::filesystem::temp_directory_path().string() + "/riptest-XXXXXX";
    // mkdtemp replaces the X characters in the string itself, so base holds the real name
    // afterwards. On failure path_ stays empty, and the destructor then removes nothing.
    if (mkdtemp(base.data()) != nullptr) path_ = base + "/";
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The overload with an error code does not throw for file system errors, which matters in a
    // destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

const std::string& scratch_folder() {
    static TempFolder folder;
    return folder.path();
}

void ensure_started() {
    static bool started = false;
    if (started) return;
    std::string prefixed = length_prefixed(scratch_folder());
    RIP_instance().SetSystemPreferences(prefixed.c_str(), true);
    // A failed ASSERT returns from this function alone. started is then still false, so the next
    // call tries again.
    ASSERT_TRUE(RIP_instance().init());
    started = true;
}

void restart_library(const std::string& folder) {
    // Makes sure there is a running library to clean up, even when this is the first call in the
    // process.
    ensure_started();
    ITileManager::instance().cleanupTiles();
    std::string prefixed = length_prefixed(folder);
    RIP_instance().SetSystemPreferences(prefixed.c_str(), true);
    ASSERT_TRUE(RIP_instance().init());
}

// Both walk one tile column at a time, so that each tile is loaded once even under a small budget.
void fill_pattern(IPictureDatabase* db, int width, int height, uint32_t seed) {
    std::vector<uint32_t> row(kRipTileSide);
    for (int h0 = 0; h0 < width; h0 += kRipTileSide) {
        // The last strip may be narrower: a width of 500 gives strips of 240, 240 and 20.
        const int n = std::min(kRipTileSide, width - h0);
        for (int v = 0; v < height; ++v) {
            for (int i = 0; i < n; ++i)
                row[static_cast<size_t>(i)] = pattern(v, h0 + i, seed);
            db->pb_put(static_cast<short>(v), static_cast<short>(h0), static_cast<short>(n), row.data());
        }
    }
}

int count_pattern_errors(IPictureDatabase* db, int width, int height, uint32_t seed) {
    std::vector<uint32_t> row(kRipTileSide);
    int errors = 0;
    for (int h0 = 0; h0 < width; h0 += kRipTileSide) {
        const int n = std::min(kRipTileSide, width - h0);
        for (int v = 0; v < height; ++v) {
            // A failed read leaves its part of the buffer as it was. Clearing the row first keeps
            // values of an earlier read out of the comparison.
            std::fill(row.begin(), row.end(), 0u);
            db->pb_get(static_cast<short>(v), static_cast<short>(h0), static_cast<short>(n), row.data());
            for (int i = 0; i < n; ++i)
                if (row[static_cast<size_t>(i)] != pattern(v, h0 + i, seed)) ++errors;
        }
    }
    return errors;
}

void evict_all() {
    ITileManager& tm = ITileManager::instance();
    // The loop walks a copy, because flushing may change tile_list while it runs.
    std::list<ITile*> tiles = tm.tile_list;
    // A tile that cannot be stored stays attached; the tests that care read its content back.
    for (ITile* t : tiles)
        if (t->owner_cell != nullptr && !(t->tile_flags & tf_locked))
            static_cast<void>(tm.flush_tile(t, true));
}

void RipTest::SetUp() {
    ensure_started();
    ITileManager& m = tm();
    RIP_instance().SetFreeMemoryRequestCallback(nullptr);
    RIP_instance().SetReportRipErrorCallback(nullptr);
    RIP_instance().SetPhysicalMemoryUsage(75);
    m.SetDiskError(false);
    m.SetTempFileOverflow(false);
}

void RipTest::TearDown() {
    // An entry may be null or no longer valid, for instance after a failed creation, so both are
    // checked first.
    for (IPictureDatabase* db : databases_)
        if (db != nullptr && db->IsValid()) db->dispose_database();
    databases_.clear();
    RIP_instance().SetFreeMemoryRequestCallback(nullptr);
    RIP_instance().SetReportRipErrorCallback(nullptr);
    RIP_instance().SetPhysicalMemoryUsage(75);
    tm().SetDiskError(false);
    tm().SetTempFileOverflow(false);
}

IPictureDatabase* RipTest::make_db(short width, short height, uint32_t constant, tile_data_type type) {
    IPictureDatabase* db = RIP_instance().CreatePictureDatabase(width, height, constant, type, 0, 0);
    databases_.push_back(db);
    return db;
}

void RipTest::dispose(IPictureDatabase* db) {
    auto it = std::find(databases_.begin(), databases_.end(), db);
    // Taken off the list before it is disposed of, so TearDown does not dispose of it a second
    // time.
    if (it != databases_.end()) databases_.erase(it);
    db->dispose_database();
}

} // namespace riptest
