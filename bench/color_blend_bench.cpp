// The colour mix by a 16-bit weight, once per pixel as the compositing and drawing loops call it: rows of
// 4096 pixels mixed towards a second row by a weight that changes along the row, on the plain path and on
// the SSE2 lane path. Prints Mpixel/s for each.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Base/app_globals.h"
#include "Color/color_blend.h"

namespace {

constexpr int kRow = 4096;

struct rows {
    std::vector<uint32_t> a, b, out;
    rows() : a(kRow), b(kRow), out(kRow) {
        uint32_t seed = 0x9E3779B9u;
        for (int i = 0; i < kRow; ++i) {
            seed = seed * 1664525u + 1013904223u;
            a[size_t(i)] = seed;
            b[size_t(i)] = seed ^ 0x5A5AA5A5u;
        }
    }
};

void run(benchmark::State& state, uint8_t flag) {
    rows r;
    const uint8_t kept = g_app.mmx_flag;
    g_app.mmx_flag = flag;
    for (auto _ : state) {
        for (int i = 0; i < kRow; ++i)
            r.out[size_t(i)] = blend_argb(r.a[size_t(i)], r.b[size_t(i)], uint32_t(i) * 16u);
        benchmark::DoNotOptimize(r.out.data());
        benchmark::ClobberMemory();
    }
    g_app.mmx_flag = kept;
    state.counters["Mpixel/s"] =
        benchmark::Counter(double(state.iterations()) * kRow / 1e6, benchmark::Counter::kIsRate);
}

void BM_blend_plain(benchmark::State& state) {
    run(state, 0);
}
void BM_blend_lanes(benchmark::State& state) {
    run(state, 1);
}

BENCHMARK(BM_blend_plain);
BENCHMARK(BM_blend_lanes);

} // namespace

BENCHMARK_MAIN();
