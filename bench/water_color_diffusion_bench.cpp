// One watercolour diffusion step (drying and flow) on a fully wet 2048 x 2048 layer, over the ring and
// over the direct neighbours, one thread, against the plain transcription of the step over whole planes
// held in vectors. Before timing, both run two steps from the same planes and must leave the same
// planes. Idle drying keeps up when a step takes under 100 ms.
//
// Measured in the release build on one core (taskset -c 5), three repetitions, quiet machine: ring 74 ms
// (13.4 steps/s, 21.8 times the transcription), near 66 ms (15.3 steps/s, 14.6 times); before the
// eight-lane passes, in the same session, ring 158 ms (6.3 steps/s) and near 131 ms (7.7 steps/s). What
// remains is about two thirds scoring and moving in the flow rows, one seventh copying plane rows in and
// out of the tiles, one tenth the drying rows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "Color/engine_color_state.h"
#include "DrawKit/kit_random.h"
#include "Libraries/paper_grain.h"
#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "WetMedia/water_color_diffusion.h"
#include "WetMedia/water_color_layer.h"
#include "ratio_reporter.h"
#include "scratch_tiles.h"
#include "support/plain_water_color_diffusion.h"

namespace {

constexpr int16_t kSide = 2048;
constexpr double kPixels = double(kSide) * kSide;

int16_t g_absorbance[256];
uint8_t g_density[2048];

water_color_settings settings(bool accurate) {
    return {.dry_rate = 0.01f,
            .evaporation_threshold = 0.001f,
            .diffusion_amount = 0.87f,
            .capillary_factor = 0.005f,
            .grain_soak_in = 0.5f,
            .diffuse_direction = 0.3f,
            .diffuse_direction_amount = 0.2f,
            .diffuse_accurate = uint8_t(accurate ? 1 : 0)};
}

bool prepare() {
    static bool ready = false;
    if (ready) return true;
    if (!start_scratch_tiles("water_color_bench")) return false;
    for (int i = 0; i < 256; ++i)
        g_absorbance[i] = int16_t((255 - i) * 4);
    for (int i = 0; i < 2048; ++i)
        g_density[i] = uint8_t(i >= 1020 ? 0 : 255 - i / 4);
    engine_color_state.absorbance = g_absorbance;
    engine_color_state.density = g_density;
    static Handle grain = NewHandleClear(128 * 128);
    if (grain == nullptr) return false;
    for (int i = 0; i < 128 * 128; ++i)
        reinterpret_cast<uint8_t*>(*grain)[i] = uint8_t((i * 2654435761u) >> 24);
    paper_grain paper{};
    paper.buffer = grain;
    paper.width = paper.height = paper.stride = 128;
    current_paper_grain = paper;
    kit_random_state = {12345, 1.0f / 2147483648.0f, 1};
    build_random_float_table(kRandomFloatCount);
    ready = true;
    return true;
}

// A fully wet layer: water and both pigments everywhere.
water_color_layer* wet_layer() {
    const Rect r{0, 0, kSide, kSide};
    water_color_layer* layer = new_water_color_layer(nullptr, &r);
    if (layer == nullptr) return nullptr;
    std::vector<uint32_t> water(size_t(layer->width)), pigment(size_t(layer->width)),
        deposit(size_t(layer->width));
    uint32_t x = 7;
    for (int v = 0; v < layer->height; ++v) {
        for (int h = 0; h < layer->width; ++h) {
            x = x * 1103515245u + 12345u;
            const float w = 1.0f + float((x >> 8) & 1023) / 32.0f;
            std::memcpy(&water[size_t(h)], &w, 4);
            pigment[size_t(h)] = make_pigment((x >> 4) & 1023, (x >> 12) & 511, (x >> 20) & 1023);
            deposit[size_t(h)] = make_pigment((x >> 6) & 255, (x >> 14) & 255, (x >> 22) & 255);
        }
        slot_database(layer->wet_plane)->pb_put(short(v), 0, short(layer->width), water.data());
        slot_database(layer->aux_plane)->pb_put(short(v), 0, short(layer->width), pigment.data());
        slot_database(layer->extra_plane)->pb_put(short(v), 0, short(layer->width), deposit.data());
    }
    layer->dry = 0;
    layer->wet_rect = Rect{0, 0, layer->height, layer->width};
    return layer;
}

// Two steps of each from the same planes leave the same planes.
bool same_planes(bool accurate) {
    set_water_color_settings(settings(accurate));
    water_color_layer* layer = wet_layer();
    if (layer == nullptr) return false;
    random_table.cursor = 0;
    plainwc::planes plain = plainwc::read_layer(layer);
    Rect out;
    for (int i = 0; i < 2; ++i) {
        diffuse_water_color_step(layer, &out);
        plainwc::step(plain, settings(accurate));
    }
    const plainwc::planes fast = plainwc::read_layer(layer);
    const bool same = fast.dry == plain.dry && fast.cursor == plain.cursor &&
                      std::memcmp(fast.water.data(), plain.water.data(), fast.water.size() * 4) == 0 &&
                      fast.suspended == plain.suspended && fast.deposited == plain.deposited;
    dispose_layer(layer);
    return same;
}

void BM_diffuse_water_color_step(benchmark::State& state) {
    const bool accurate = state.range(0) != 0;
    if (!prepare()) {
        state.SkipWithError("no tile library");
        return;
    }
    set_water_color_settings(settings(accurate));
    water_color_layer* layer = wet_layer();
    if (layer == nullptr) {
        state.SkipWithError("no layer");
        return;
    }
    Rect out;
    for (auto _ : state) {
        diffuse_water_color_step(layer, &out);
        benchmark::DoNotOptimize(out);
    }
    state.counters["steps_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    dispose_layer(layer);
}

void BM_plain_transcription(benchmark::State& state) {
    const bool accurate = state.range(0) != 0;
    if (!prepare()) {
        state.SkipWithError("no tile library");
        return;
    }
    set_water_color_settings(settings(accurate));
    water_color_layer* layer = wet_layer();
    if (layer == nullptr) {
        state.SkipWithError("no layer");
        return;
    }
    plainwc::planes plain = plainwc::read_layer(layer);
    dispose_layer(layer);
    for (auto _ : state) {
        plainwc::step(plain, settings(accurate));
        benchmark::DoNotOptimize(plain.water.data());
    }
    state.counters["steps_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_diffuse_water_color_step)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_plain_transcription)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // The planes are compared before anything is timed: a faster step that leaves other planes is no step.
    if (!prepare()) return 1;
    for (bool accurate : {false, true}) {
        if (!same_planes(accurate)) {
            std::fprintf(stderr, "the %s step leaves other planes than the plain transcription\n",
                         accurate ? "near" : "ring");
            return 1;
        }
    }
    std::printf("planes equal to the plain transcription's after two steps, ring and near\n");
    return run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& r) {
        std::printf("\n2048 x 2048 fully wet; ratio = plain transcription time / our time (above 1: ours is "
                    "faster)\n");
        for (int mode : {0, 1}) {
            const std::string arg = "/" + std::to_string(mode) + "/real_time";
            const double ours = r.time_of("BM_diffuse_water_color_step" + arg),
                         plain = r.time_of("BM_plain_transcription" + arg);
            if (ours > 0 && plain > 0)
                std::printf("  %s: ours %.1f ms (%.1f steps/s, %.0f Mpixel/s), plain %.1f ms, ratio %.2f\n",
                            mode ? "near" : "ring", ours, 1e3 / ours, kPixels / 1e6 / (ours / 1e3), plain,
                            plain / ours);
        }
    });
}
