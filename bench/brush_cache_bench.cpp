// Taking a built brush from the pre-built brush file against building the same dab afresh, in the same
// run: a static bristle dab (the costliest dab the engine builds, its bristle texture) of radius 40 and of
// radius 120. Before timing, the dab taken from the file is checked to be the one built afresh.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Brushes/brush_dab_sets.h"
#include "Brushes/brush_file.h"
#include "Brushes/brush_keys.h"
#include "Brushes/brush_variant.h"
#include "Brushes/engine_handoff.h"
#include "Brushes/packed_brush.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/Daubery/brush_dab.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Tollix/tollix_file.h"
#include "ratio_reporter.h"

namespace {

// Scratch folder holding the brush file and the tile library's temp files; empty until set_up has
// made it, which main tests before removing anything.
std::string g_folder;

// Starts from a default variant, so no setting of an earlier brush survives; only the radius
// differs between calls.
void bristle_variant(float radius) {
    current_variant = BrushVariant();
    current_variant.version_number = 8;
    current_variant.dab_type = dab_static_bristle;
    current_variant.radius = radius;
    current_variant.min_radius_fraction = 1.0f;
    current_variant.thinness = 1.0f;
    current_variant.profile = 3;
    current_variant.feature_size = 1.5f;
    current_variant.bristle_fraction = 0.6f;
    current_variant.scale_size = 1.0f;
    current_variant.random_size = 0.3f;
}

// Does its work once for both benchmarks: after a success later calls return at once, while after
// a failure the next call starts over with a new folder.
bool set_up() {
    static bool ready = false;
    if (ready) return true;
    std::string base = std::filesystem::temp_directory_path().string() + "/brush-cache-bench-XXXXXX";
    if (!mkdtemp(base.data())) return false;
    g_folder = base;
    std::string tiles = g_folder + "/";
    // The preferences take a string led by its length in one byte:
    // "/tmp/brush-cache-bench-XXXXXX/" has 30 characters, so the first byte is 30. The length
    // therefore has to fit that byte.
    std::string prefixed(1, char(tiles.size()));
    prefixed += tiles;
    RIP_instance().SetSystemPreferences(prefixed.c_str(), true);
    if (!RIP_instance().init()) return false;
    build_engine_context();
    const std::string file = g_folder + "/Pre-Built Brush File";
    if (!create_brush_file(file.c_str())) return false;
    prebuilt_brush_file = new_brush_file(file.c_str());
    ready = prebuilt_brush_file != nullptr;
    return ready;
}

// Storing and loading both go through this path, so they agree on the key. The radius is cut to a
// whole number: 40 gives "Radius 40.xml", and 40.5 would give the same name.
std::string path_for(float radius) {
    return g_folder + "/Bench Brushes/Bristles/Radius " + std::to_string(int(radius)) + ".xml";
}

// Keeps the variant's built brush in the file; the texture built, for the check.
bool keep(float radius, std::vector<float>* texture) {
    bristle_variant(radius);
    // Zero means success here and in store_current_brush, unlike the bool results around them.
    if (build_brush(nullptr, true) != 0) return false;
    *texture = current_brush_dab()->bristles;
    TQXString1023 path;
    path.Append(path_for(radius).c_str());
    return store_current_brush(path) == 0;
}

// Takes the kept brush back from the file: the block read, unpacked and handed to the engine.
bool take(float radius) {
    const std::string path = path_for(radius);
    Handle block = prebuilt_brush_file->Load(brush_path_key(path.c_str()), path.c_str());
    if (!block || !unpack_brush(block)) return false;
    return take_engine_dab();
}

void BM_take_from_file(benchmark::State& state) {
    const float radius = float(state.range(0));
    std::vector<float> built;
    if (!set_up() || !keep(radius, &built)) {
        state.SkipWithError("the brush could not be kept");
        return;
    }
    // An exact comparison of every float of the texture; one differing value stops the run before
    // timing.
    if (!take(radius) || current_brush_dab()->bristles != built) {
        state.SkipWithError("the dab taken from the file is not the one built");
        return;
    }
    for (auto _ : state) {
        // Each round first sets a variant of radius 1, so the take cannot lean on the settings the
        // previous round left behind.
        bristle_variant(1.0f);
        if (!take(radius)) state.SkipWithError("taking failed");
        benchmark::DoNotOptimize(current_brush_dab()->bristles.data());
    }
}

void BM_build_afresh(benchmark::State& state) {
    const float radius = float(state.range(0));
    // No brush is read from the file here, but building still needs the tile library and the
    // engine context that set_up prepares.
    if (!set_up()) {
        state.SkipWithError("no tile library");
        return;
    }
    for (auto _ : state) {
        // Set inside the loop, as in the other benchmark, so both timings include filling in the
        // variant.
        bristle_variant(radius);
        if (build_brush(nullptr, true) != 0) state.SkipWithError("building failed");
        benchmark::DoNotOptimize(current_brush_dab()->bristles.data());
    }
}

BENCHMARK(BM_take_from_file)->Arg(40)->Arg(120)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_build_afresh)->Arg(40)->Arg(120)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    const int result = run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        for (int r : {40, 120}) {
            const std::string arg = "/" + std::to_string(r);
            // The names must match the registered ones with their argument, such as
            // "BM_take_from_file/40". The ratio is printed only when both times are present, so a
            // filtered run prints none. With 900 to build and 300 to take it reads 3.0; above 1
            // the file is faster.
            const double taken = reporter.time_of("BM_take_from_file" + arg);
            const double built = reporter.time_of("BM_build_afresh" + arg);
            if (taken > 0 && built > 0)
                std::printf("radius %d: build afresh / take from file = %.1f\n", r, built / taken);
        }
    });
    // The packed brush is released before its file is closed, and the folder goes last because the
    // file lies in it. The tests cover runs in which set_up was not called or failed partway.
    release_packed_brush();
    if (prebuilt_brush_file) close_brush_file(prebuilt_brush_file);
    prebuilt_brush_file = nullptr;
    if (!g_folder.empty()) std::filesystem::remove_all(g_folder);
    return result;
}
