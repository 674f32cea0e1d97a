#pragma once
// Shared set-up for the tile store's tests: a private scratch folder, a library started once per
// process (and restarted where a test needs a fresh temp file), and small pattern helpers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"

namespace riptest {

// A length-prefixed copy of a path, as the facade takes it.
std::string length_prefixed(const std::string& path);

// A fresh folder under the system's temporary folder, removed with its content at destruction.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// The scratch folder the library uses unless a test says otherwise.
const std::string& scratch_folder();

// Starts the library once per process with the test scratch folder.
void ensure_started();
// Closes the temp file and releases the pool, then starts again with `folder` as the scratch folder.
void restart_library(const std::string& folder);

// A value that differs at every pixel and between seeds.
inline uint32_t pattern(int v, int h, uint32_t seed) {
    return (static_cast<uint32_t>(v) * 40503u + static_cast<uint32_t>(h) * 2654435761u) ^ seed;
}

// Writes the pattern over rows [0, height) and columns [0, width).
void fill_pattern(IPictureDatabase* db, int width, int height, uint32_t seed);
// The number of pixels in [0, height) x [0, width) that differ from the pattern.
int count_pattern_errors(IPictureDatabase* db, int width, int height, uint32_t seed);

// Stores every owned tile and detaches it from its cell, so the next read comes from the temp file.
void evict_all();

// The float combine procedure and opacity the library holds for the whole process, given back when it
// goes.
struct SavedCombineState {
    combine_proc proc = RIP_instance().GetFloatCombineProc();
    unsigned short opacity = RIP_instance().GetFloatCombineOpacity();
    ~SavedCombineState() {
        RIP_instance().SetFloatCombineProc(proc);
        RIP_instance().SetFloatCombineOpacity(opacity);
    }
};

// Fixture: the library started, flags cleared, callbacks removed, the memory setting back to normal;
// databases made with make_db are disposed at the end.
class RipTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    IPictureDatabase* make_db(short width, short height, uint32_t constant = 0,
                              tile_data_type type = tdt_pixels);
    void dispose(IPictureDatabase* db);
    ITileManager& tm() { return ITileManager::instance(); }
    IRIP& rip() { return RIP_instance(); }

    std::vector<IPictureDatabase*> databases_;
};

} // namespace riptest
