// Sketch (the default values but a blur of 2), smart blur at amount 0.5 (16 flow steps) and zoom blur (in,
// amount 0.1, about the middle; out, amount 0.5) over a 2048 x 2048 picture of gradients, hard edges and
// fine detail, on one thread, in Mpixel/s. No peer computes these effects alike, so the figures stand alone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Base/current_document.h"
#include "Controls/progress_display.h"
#include "Effects/float_field_passes.h"
#include "Effects/sketch.h"
#include "Effects/smart_blur.h"
#include "Effects/zoom_blur.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "PixelPasses/float_field_pass_table.h"
#include "edge_detail_picture.h"
#include "scratch_tiles.h"

namespace {

constexpr int kSide = 2048;
constexpr double kPixels = double(kSide) * kSide;

struct fixture {
    picture pic{};
    std::vector<uint32_t> source = edge_detail_picture(kSide);
    bool ready = false;

    fixture() {
        pic.height = pic.width = kSide;
        ready = start_scratch_tiles("sketch-bench") &&
                make_plane_slot(pic.image_plane, &pic, kSide, kSide, 0, tdt_pixels, 0, 0);
        // The passes the shell's hooks hand in; no progress window.
        set_float_field_passes(float_field_pass_table());
        progress_suppressed = 1;
        current_canvas = nullptr;
    }
    void reset() {
        for (int y = 0; y < kSide; ++y)
            slot_database(pic.image_plane)->pb_put(short(y), 0, kSide, source.data() + size_t(y) * kSide);
    }
};

fixture& the_fixture() {
    static fixture f;
    return f;
}

const Rect kAll{0, 0, kSide, kSide};

template <typename Run> void timed(benchmark::State& state, Run run) {
    fixture& f = the_fixture();
    if (!f.ready) {
        state.SkipWithError("no tile library");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
        if (!run(f)) {
            state.SkipWithError("the run failed");
            return;
        }
    }
    state.counters["Mpixel/s"] =
        benchmark::Counter(kPixels * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

void BM_sketch(benchmark::State& state) {
    sketch_params p;
    p.smoothing = 2.0f;
    timed(state,
          [&](fixture& f) { return sketch_render(&f.pic, kAll, false, false, p) == sketch_result::done; });
}

void BM_smart_blur(benchmark::State& state) {
    timed(state, [](fixture& f) {
        return smart_blur_picture(&f.pic, kAll, false, false, false, 0.5f) == smart_blur_result::done;
    });
}

void BM_zoom_blur(benchmark::State& state) {
    const bool in = state.range(0) != 0;
    zoom_blur_settings =
        zoom_blur_params{in ? 0.1 : 0.5, uint8_t(in ? 1 : 0), (kSide / 2) << 16, (kSide / 2) << 16};
    timed(state,
          [](fixture& f) { return zoom_blur_render(&f.pic, kAll, false, false) == zoom_blur_result::done; });
}

} // namespace

BENCHMARK(BM_sketch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_smart_blur)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_zoom_blur)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
