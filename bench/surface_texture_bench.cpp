// The surface texture over a whole 2048 x 2048 picture, one thread: the luminance relief under three
// lights, measured and shaded (two passes over the heights), and the same with the heights softened
// (radius 4: the scratch plane, two box-blur pairs, then both passes). Each run starts from the same
// picture; reported in Mpixel/s.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Effects/surface_texture.h"
#include "Effects/surface_texture_command.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "edge_detail_picture.h"
#include "scratch_tiles.h"

namespace {

constexpr int kSide = 2048;

// Holds the one canvas that both benchmarks render into, with the untouched source beside it for
// refilling.
struct surface_fixture {
    canvas* doc = nullptr;
    std::vector<uint32_t> source = edge_detail_picture(kSide);
    bool ready = false;

    surface_fixture() {
        set_alerts_silenced(true);
        // Leaving here keeps doc null and ready false, which run_surface turns into a skipped run.
        if (!start_scratch_tiles("surface-texture-bench")) return;
        doc = new_canvas(kSide, kSide, nullptr, 0x00FFFFFF, false);
        current_canvas = doc;
        surface_texture_run run;
        run.values.using_source = kSurfaceFromLuminance;
        run.exposure = 1.2f;
        // Must match the number of lights filled in below.
        run.light_count = 3;
        // In each light the fourth to sixth values form a vector of about unit length: here 0.25 +
        // 0.25 + 0.5 = 1.
        run.lights[0] = surface_light{0, 5, 1.1f, -0.5f, 0.5f, 0.707f, 1.0f, 0.9f, 0.8f};
        run.lights[1] = surface_light{0, 9, 0.6f, 0.6f, -0.3f, 0.742f, 0.2f, 0.4f, 1.0f};
        run.lights[2] = surface_light{0, 3, 0.4f, 0.0f, -0.8f, 0.6f, 1.0f, 1.0f, 1.0f};
        // The null test comes first, so no run is installed without a canvas, and reset() may use
        // doc whenever ready is true.
        ready = doc != nullptr && install_surface_texture_run(run);
    }
    void reset() {
        for (int y = 0; y < kSide; ++y)
            slot_database(doc->image_plane)->pb_put(short(y), 0, kSide, source.data() + size_t(y) * kSide);
    }
};

// The softening radius is in 16.16 fixed point, and 0 picks the plain render.
void run_surface(benchmark::State& state, int32_t soften) {
    static surface_fixture f;
    if (!f.ready) {
        state.SkipWithError("no picture");
        return;
    }
    const Rect all{0, 0, kSide, kSide};
    for (auto _ : state) {
        state.PauseTiming();
        // The render changes the picture it reads, so each run gets the source back, untimed.
        f.reset();
        state.ResumeTiming();
        const float mean = soften > 0 ? soft_surface_texture_render(f.doc, all, 100, kSurfaceFromLuminance,
                                                                    false, false, nullptr, soften, false)
                                      : surface_texture_render(f.doc, all, 100, kSurfaceFromLuminance, false,
                                                               false, nullptr, false);
        // A mean of exactly 0 is taken as failure and ends the benchmark with an error instead of
        // a figure.
        if (mean == 0) {
            state.SkipWithError("the surface texture could not run");
            return;
        }
        benchmark::ClobberMemory();
    }
    // Three runs make about 12.6 Mpixel in all, which kIsRate divides by the measured time.
    state.counters["Mpixel/s"] = benchmark::Counter(double(kSide) * kSide * double(state.iterations()) / 1e6,
                                                    benchmark::Counter::kIsRate);
}

void BM_SurfaceTextureThreeLights(benchmark::State& state) {
    run_surface(state, 0);
}
void BM_SurfaceTextureSoftened(benchmark::State& state) {
    // Radius 4 in 16.16 fixed point, 262144, which sends run_surface to the softened render.
    run_surface(state, 4 << 16);
}
BENCHMARK(BM_SurfaceTextureThreeLights)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SurfaceTextureSoftened)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
