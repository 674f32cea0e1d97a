// The woodcut over a whole 2048 x 2048 picture, one thread: both inks at the default settings (colour
// edge 3, black edge 40, four erosion steps, 16 colours from a fixed table), each run starting from the
// same picture. Reported in Mpixel/s; the pixel passes are installed as the program's start-up does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Effects/woodcut.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "PixelPasses/float_field_pass_table.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "edge_detail_picture.h"
#include "scratch_tiles.h"

namespace {

constexpr int kSide = 2048;

struct woodcut_fixture {
    canvas* doc = nullptr;
    std::vector<uint32_t> source = edge_detail_picture(kSide);
    woodcut_parameters params;
    bool ready = false;

    woodcut_fixture() {
        set_alerts_silenced(true);
        set_float_field_passes(float_field_pass_table());
        if (!start_scratch_tiles("woodcut-bench")) return;
        doc = new_canvas(kSide, kSide, nullptr, 0x00FFFFFF, false);
        current_canvas = doc;
        ready = doc != nullptr;
        params.color_source = woodcut_keep_tables;
        for (int i = 0; i < params.n_colors; ++i)
            params.match_colors[i] = params.fill_colors[i] =
                uint32_t(i * 16) << 16 | uint32_t(255 - i * 16) << 8 | uint32_t((i * 40) & 0xff);
    }
    void reset() {
        for (int y = 0; y < kSide; ++y)
            slot_database(doc->image_plane)->pb_put(short(y), 0, kSide, source.data() + size_t(y) * kSide);
    }
};

void BM_WoodcutBothInks(benchmark::State& state) {
    static woodcut_fixture f;
    if (!f.ready) {
        state.SkipWithError("no picture");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
        if (!woodcut_render(f.params, f.doc, Rect{0, 0, kSide, kSide}, false, false)) {
            state.SkipWithError("the woodcut could not run");
            return;
        }
        benchmark::ClobberMemory();
    }
    state.counters["Mpixel/s"] = benchmark::Counter(double(kSide) * kSide * double(state.iterations()) / 1e6,
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WoodcutBothInks)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
