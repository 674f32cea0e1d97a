// The fractal texture's inverse transform, fft_2d, at 1024 and 2048 against FFTW called directly with the
// same plan kind and scaling (the wrapper should cost nothing: ratio = FFTW's time / ours, 0.95 or more),
// after the two outputs are compared; and the whole texture at 1024, quietly into pixels and into a
// picture's image plane. One thread.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Base/random_generator.h"
#include "Effects/fourier_transforms.h"
#include "Effects/fractal_texture.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "ratio_reporter.h"
#include "scratch_tiles.h"

namespace {

// A grid FFTW allocates, filled with a fixed signal.
struct bench_grid {
    explicit bench_grid(int n)
        : n(n),
          data(static_cast<complex_float*>(fftwf_malloc(sizeof(complex_float) * size_t(n) * size_t(n)))) {
        fill();
    }
    ~bench_grid() { fftwf_free(data); }
    void fill() {
        uint32_t s = 12345;
        for (size_t i = 0; i < size_t(n) * size_t(n); ++i) {
            s = s * 1664525u + 1013904223u;
            data[i].re = float(int32_t(s >> 8) - (1 << 23)) / float(1 << 23);
            s = s * 1664525u + 1013904223u;
            data[i].im = float(int32_t(s >> 8) - (1 << 23)) / float(1 << 23);
        }
    }
    int n;
    complex_float* data;
};

// FFTW as a caller would use it without the wrapper: the same plan kind, then the 1/N scaling.
struct direct_fftw {
    explicit direct_fftw(bench_grid& g)
        : grid(g),
          plan(fftwf_plan_dft_2d(g.n, g.n, reinterpret_cast<fftwf_complex*>(g.data),
                                 reinterpret_cast<fftwf_complex*>(g.data), FFTW_BACKWARD, FFTW_ESTIMATE)) {
        g.fill(); // planning may write the array
    }
    ~direct_fftw() { fftwf_destroy_plan(plan); }
    void run() {
        fftwf_execute(plan);
        const float by = float(1.0 / double(grid.n));
        float* v = &grid.data[0].re;
        for (size_t i = 0; i < size_t(grid.n) * size_t(grid.n) * 2; ++i)
            v[i] *= by;
    }
    bench_grid& grid;
    fftwf_plan plan;
};

// The two transforms of the same grid, compared before anything is timed.
bool outputs_agree(int n) {
    bench_grid ours(n), theirs(n);
    direct_fftw direct(theirs);
    if (!fft_2d(ours.data, n, 0, true)) return false;
    direct.run();
    float most = 0;
    for (size_t i = 0; i < size_t(n) * size_t(n); ++i)
        most = std::max({most, std::abs(ours.data[i].re - theirs.data[i].re),
                         std::abs(ours.data[i].im - theirs.data[i].im)});
    std::printf("fft_2d %d x %d against FFTW directly: largest difference %g\n", n, n, double(most));
    return most <= 1e-6f;
}

void BM_fft_2d(benchmark::State& state) {
    const int n = int(state.range(0));
    bench_grid g(n);
    (void)fft_2d(g.data, n, 0, true); // the plan is made before the timing
    for (auto _ : state) {
        if (!fft_2d(g.data, n, 0, true)) {
            state.SkipWithError("no plan");
            break;
        }
        benchmark::ClobberMemory();
    }
}

void BM_fftw_direct(benchmark::State& state) {
    const int n = int(state.range(0));
    bench_grid g(n);
    direct_fftw direct(g);
    for (auto _ : state) {
        direct.run();
        benchmark::ClobberMemory();
    }
}

void BM_fractal_texture_pixels(benchmark::State& state) {
    fractal_texture_params p;
    p.edge = int16_t(state.range(0));
    if (!start_scratch_tiles("fractal-bench")) {
        state.SkipWithError("no tile library");
        return;
    }
    std::vector<uint32_t> pixels(size_t(p.edge) * size_t(p.edge));
    random_state = 1;
    for (auto _ : state)
        if (!generate_fractal_texture(p, nullptr, true, pixels.data())) {
            state.SkipWithError("no texture");
            break;
        }
}

void BM_fractal_texture_picture(benchmark::State& state) {
    fractal_texture_params p;
    p.edge = int16_t(state.range(0));
    p.output = fractal_slopes;
    if (!start_scratch_tiles("fractal-bench")) {
        state.SkipWithError("no tile library");
        return;
    }
    picture* target = new_picture(p.edge, p.edge, 0xFFFFFFFFu);
    if (target == nullptr) {
        state.SkipWithError("no picture");
        return;
    }
    random_state = 1;
    for (auto _ : state)
        if (!generate_fractal_texture(p, target, false, nullptr)) {
            state.SkipWithError("no texture");
            break;
        }
    dispose_picture(target);
}

BENCHMARK(BM_fft_2d)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_fftw_direct)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_fractal_texture_pixels)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_fractal_texture_picture)->Arg(1024)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Nothing is timed unless the wrapper gives FFTW's own output.
    for (int n : {1024, 2048})
        if (!outputs_agree(n)) return 1;
    return run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& r) {
        std::printf("\nratio = FFTW's time / fft_2d's time (1 or above: the wrapper costs nothing)\n");
        for (int n : {1024, 2048}) {
            const std::string arg = "/" + std::to_string(n);
            const double ours = r.time_of("BM_fft_2d" + arg), theirs = r.time_of("BM_fftw_direct" + arg);
            if (ours > 0 && theirs > 0)
                std::printf("  %d x %d: fft_2d %.2f ms, FFTW %.2f ms, ratio %.3f\n", n, n, ours, theirs,
                            theirs / ours);
        }
    });
}
