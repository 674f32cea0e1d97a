// The lighting model's shading at 2048 x 2048 with three coloured spotlights over an ambient light, one
// thread: the pass of Apply Lighting without the tile store's reads and writes. Reported in Mpixel/s.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Effects/lighting_model.h"

namespace {

constexpr int16_t kSide = 2048;

void BM_LightingThreeLights(benchmark::State& state) {
    std::vector<uint32_t> in(size_t(kSide) * kSide), out(in.size());
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            in[size_t(y) * kSide + size_t(x)] =
                uint32_t(x & 0xff) << 16 | uint32_t(y & 0xff) << 8 | uint32_t((x ^ y) & 0xff);
    clear_lights();
    lighting_setup.exposure = 1.1f;
    lighting_setup.ambient_red = lighting_setup.ambient_green = lighting_setup.ambient_blue = 0.25f;
    (void)add_light(0.3f, 0.4f, 1.5f, 0.5f, -0.3f, 0.8f, 0.9f, 1.2f, 0xffc864);
    (void)add_light(0.75f, 0.6f, 2.0f, -0.4f, 0.2f, 0.9f, 1.2f, 0.8f, 0x3c78ff);
    (void)add_light(0.5f, 0.5f, 1.0f, 0, 0, 1, 1.5f, 1.0f, 0xffffff);
    for (auto _ : state) {
        light_pixel_block(in.data(), out.data(), kSide, kSide);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    clear_lights();
    state.counters["Mpixel/s"] = benchmark::Counter(double(kSide) * kSide * double(state.iterations()) / 1e6,
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LightingThreeLights)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
