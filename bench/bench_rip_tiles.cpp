// Tile store throughput: full-row reads and writes of an 8192 x 8192 database through the run
// functions against a plain memcpy of the same bytes (the rows compared before timing), and a 4096 x 4096 database swapped through the
// temp file under a 64-tile pool, checked pixel by pixel, with the resident memory it needs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "ratio_reporter.h"

namespace {

constexpr int kBig = 8192;
constexpr int kSwapSide = 4096;
constexpr int kSwapTiles = 64;

std::string scratch;

void start_library() {
    std::string base = std::filesystem::temp_directory_path().string() + "/bench-rip-XXXXXX";
    if (mkdtemp(base.data()) == nullptr) std::abort();
    scratch = base + "/";
    std::string prefixed(1, static_cast<char>(scratch.size()));
    prefixed += scratch;
    RIP_instance().SetSystemPreferences(prefixed.c_str(), true);
    RIP_instance().SetPhysicalMemoryUsage(75);
    if (!RIP_instance().init()) std::abort();
}

// Whether the temp file bypasses the page cache (O_DIRECT is 040000 in the flags of fdinfo).
const char* direct_io_state() {
    int fd = ITileManager::instance().swap_handle;
    if (fd < 0) return "not open";
    FILE* f = fopen(("/proc/self/fdinfo/" + std::to_string(fd)).c_str(), "r");
    if (f == nullptr) return "unknown";
    char line[128];
    unsigned flags = 0;
    while (fgets(line, sizeof(line), f) != nullptr)
        if (sscanf(line, "flags: %o", &flags) == 1) break;
    fclose(f);
    return (flags & 040000) ? "direct I/O" : "buffered I/O";
}

double resident_mb() {
    FILE* f = fopen("/proc/self/statm", "r");
    if (f == nullptr) return 0;
    long pages = 0, resident = 0;
    if (fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    fclose(f);
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

uint32_t value_at(int v, int h, uint32_t seed) {
    return (static_cast<uint32_t>(v) << 16 ^ static_cast<uint32_t>(h)) + seed;
}

IPictureDatabase* big_database() {
    static IPictureDatabase* db = nullptr;
    if (db == nullptr) {
        db = RIP_instance().CreatePictureDatabase(kBig, kBig, 0, tdt_pixels, 0, 0);
        std::vector<uint32_t> row(kBig);
        for (int v = 0; v < kBig; ++v) {
            for (int h = 0; h < kBig; ++h)
                row[h] = value_at(v, h, 1);
            db->pb_put(static_cast<short>(v), 0, kBig, row.data());
        }
    }
    return db;
}

// The same pixels as the database's, in plain memory.
std::vector<uint32_t>& plain_picture() {
    static std::vector<uint32_t> picture = [] {
        std::vector<uint32_t> p(static_cast<size_t>(kBig) * kBig);
        for (int v = 0; v < kBig; ++v)
            for (int h = 0; h < kBig; ++h)
                p[static_cast<size_t>(v) * kBig + h] = value_at(v, h, 1);
        return p;
    }();
    return picture;
}

// Whether every full row read from the database equals the plain picture's row: both runs must
// deliver the same bytes before either is timed.
bool rows_match(IPictureDatabase* db, const std::vector<uint32_t>& picture) {
    std::vector<uint32_t> row(kBig);
    for (int v = 0; v < kBig; ++v) {
        db->pb_get(static_cast<short>(v), 0, kBig, row.data());
        if (memcmp(row.data(), picture.data() + static_cast<size_t>(v) * kBig, kBig * 4) != 0) return false;
    }
    return true;
}

// The row both write runs lay over every row, so that the two pictures stay equal.
std::vector<uint32_t> written_row() {
    std::vector<uint32_t> row(kBig);
    for (int h = 0; h < kBig; ++h)
        row[h] = value_at(0, h, 1);
    return row;
}

void BM_RowRead_Database(benchmark::State& state) {
    IPictureDatabase* db = big_database();
    if (!rows_match(db, plain_picture())) {
        state.SkipWithError("the database's rows differ from the plain picture's");
        return;
    }
    std::vector<uint32_t> row(kBig);
    for (auto _ : state) {
        for (int v = 0; v < kBig; ++v) {
            db->pb_get(static_cast<short>(v), 0, kBig, row.data());
            benchmark::DoNotOptimize(row.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kBig) * kBig * 4);
}

void BM_RowRead_Memcpy(benchmark::State& state) {
    std::vector<uint32_t>& picture = plain_picture();
    std::vector<uint32_t> row(kBig);
    for (auto _ : state) {
        for (int v = 0; v < kBig; ++v) {
            memcpy(row.data(), picture.data() + static_cast<size_t>(v) * kBig, kBig * 4);
            benchmark::DoNotOptimize(row.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kBig) * kBig * 4);
}

void BM_RowWrite_Database(benchmark::State& state) {
    IPictureDatabase* db = big_database();
    const std::vector<uint32_t> row = written_row();
    // One pass untimed, checked: every row must read back as the row written.
    std::vector<uint32_t> back(kBig);
    for (int v = 0; v < kBig; ++v) {
        db->pb_put(static_cast<short>(v), 0, kBig, row.data());
        db->pb_get(static_cast<short>(v), 0, kBig, back.data());
        if (back != row) {
            state.SkipWithError("a written row did not read back");
            return;
        }
    }
    for (auto _ : state) {
        for (int v = 0; v < kBig; ++v) {
            db->pb_put(static_cast<short>(v), 0, kBig, row.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kBig) * kBig * 4);
}

void BM_RowWrite_Memcpy(benchmark::State& state) {
    std::vector<uint32_t>& picture = plain_picture();
    const std::vector<uint32_t> row = written_row();
    for (auto _ : state) {
        for (int v = 0; v < kBig; ++v) {
            memcpy(picture.data() + static_cast<size_t>(v) * kBig, row.data(), kBig * 4);
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kBig) * kBig * 4);
}

// Writes a 4096 x 4096 pattern and reads it back through a 64-tile pool: every tile goes through
// the temp file once each way. Bytes counted are the picture's, written and read.
void BM_SwapRoundTrip(benchmark::State& state) {
    ITileManager& tm = ITileManager::instance();
    const int32_t saved_limit = tm.tile_limit;
    tm.SetTileLimitForTesting(kSwapTiles);
    const double baseline = resident_mb();
    double peak = 0;
    int32_t peak_tiles = 0;
    IPictureDatabase* db = RIP_instance().CreatePictureDatabase(kSwapSide, kSwapSide, 0, tdt_pixels, 0, 0);
    std::vector<uint32_t> row(kSwapSide);
    uint32_t seed = 100;
    int64_t errors = 0;
    for (auto _ : state) {
        ++seed;
        for (int v = 0; v < kSwapSide; ++v) {
            for (int h = 0; h < kSwapSide; ++h)
                row[h] = value_at(v, h, seed);
            db->pb_put(static_cast<short>(v), 0, kSwapSide, row.data());
        }
        peak = std::max(peak, resident_mb());
        peak_tiles = std::max(peak_tiles, tm.tile_count);
        for (int v = 0; v < kSwapSide; ++v) {
            db->pb_get(static_cast<short>(v), 0, kSwapSide, row.data());
            for (int h = 0; h < kSwapSide; ++h)
                errors += row[h] != value_at(v, h, seed);
        }
        peak = std::max(peak, resident_mb());
    }
    if (errors != 0) state.SkipWithError("pixels did not come back intact");
    if (tm.GetDiskError() || tm.GetTempFileOverflow()) state.SkipWithError("temp file trouble");
    const double tiles_mb = kSwapTiles * static_cast<double>(tm.tile_stride) / (1024.0 * 1024.0);
    const int cells = db->GetXTiles() * db->GetYTiles();
    const double cells_mb = cells * static_cast<double>(sizeof(ITileControl)) / (1024.0 * 1024.0);
    state.counters["resident_growth_MB"] = peak - baseline;
    state.counters["pool_MB"] = peak_tiles * static_cast<double>(tm.tile_stride) / (1024.0 * 1024.0);
    state.counters["tile_budget_MB"] = tiles_mb + cells_mb;
    state.counters["pixel_errors"] = static_cast<double>(errors);
    state.SetBytesProcessed(state.iterations() * int64_t(kSwapSide) * kSwapSide * 4 * 2);
    db->dispose_database();
    tm.SetTileLimitForTesting(saved_limit);
}

void print_ratio(const RatioReporter& r, const char* name, const char* db, const char* plain) {
    const double a = r.rate_of(db), b = r.rate_of(plain);
    if (a <= 0 || b <= 0) return;
    printf("%s: database %.0f MB/s, memcpy %.0f MB/s, ratio %.2f (goal 0.90)\n", name, a / 1e6, b / 1e6, a / b);
}

} // namespace

// The swap run comes first, so that its resident memory is measured from an empty pool.
BENCHMARK(BM_SwapRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RowRead_Database)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowRead_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowWrite_Database)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowWrite_Memcpy)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    start_library();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_ratio(reporter, "full-row reads", "BM_RowRead_Database", "BM_RowRead_Memcpy");
    print_ratio(reporter, "full-row writes", "BM_RowWrite_Database", "BM_RowWrite_Memcpy");
    if (const double swap = reporter.rate_of("BM_SwapRoundTrip/iterations:3"); swap > 0)
        printf("swap round trip through a 64-tile pool: %.0f MB/s\n", swap / 1e6);
    printf("temp file: %s, slot size %u bytes\n", direct_io_state(), ITileManager::instance().slot_bytes);
    ITileManager::instance().cleanupTiles();
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    benchmark::Shutdown();
    return 0;
}
