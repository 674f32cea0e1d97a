// The combine procs on rows of 16384 pixels: the normal method with an opacity and the source's
// coverage as an 8-bit mask, against pixman's OVER (a8r8g8b8 source and destination, a8 mask) on the
// same rows. Prints our speed as a fraction of pixman's; the goal is at least one half.
#include "ratio_reporter.h"
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"

#ifdef GESSARY_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

constexpr int kRow = 16384;

struct Rows {
    std::vector<uint32_t> dst, src;
    std::vector<uint8_t> mask; // the source's coverage, for pixman
    Rows() : dst(kRow), src(kRow), mask(kRow) {
        std::mt19937 gen(1);
        for (int i = 0; i < kRow; ++i) {
            dst[i] = gen();
            uint32_t coverage = gen() & 0xFF;
            src[i] = (255 - coverage) << 24 | (gen() & 0xFFFFFF);
            mask[i] = static_cast<uint8_t>(coverage);
        }
    }
};

void BM_normal_opacity_mask_flat(benchmark::State& state) {
    Rows rows;
    random_data_instance();
    RIP_instance().SetFloatCombineOpacity(0xC000);
    for (auto _ : state) {
        RIP_fc_opacity_mask_flat(rows.dst.data(), rows.src.data(), kRow);
        benchmark::DoNotOptimize(rows.dst.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRow);
}
BENCHMARK(BM_normal_opacity_mask_flat);

// Other procs of interest, for reference.
void BM_setup_proc(benchmark::State& state, short method, bool use_mask, bool dest_mask, bool dest_alpha) {
    Rows rows;
    random_data_instance();
    IRIP& rip = RIP_instance();
    rip.float_combine_setup(0xC000, false, method, use_mask, false, dest_mask, false, dest_alpha);
    combine_proc proc = rip.GetFloatCombineProc();
    for (auto _ : state) {
        proc(rows.dst.data(), rows.src.data(), kRow);
        benchmark::DoNotOptimize(rows.dst.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRow);
}
BENCHMARK_CAPTURE(BM_setup_proc, normal_mask_norm, 0, true, true, false);
BENCHMARK_CAPTURE(BM_setup_proc, normal_mask_float, 0, true, false, true);
BENCHMARK_CAPTURE(BM_setup_proc, multiply_mask_flat, 4, true, false, false);
BENCHMARK_CAPTURE(BM_setup_proc, color_mask_flat, 23, true, false, false);

#ifdef GESSARY_HAVE_PIXMAN
void BM_pixman_over_a8_mask(benchmark::State& state) {
    Rows rows;
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kRow, 1, rows.src.data(), kRow * 4);
    pixman_image_t* mask =
        pixman_image_create_bits(PIXMAN_a8, kRow, 1, reinterpret_cast<uint32_t*>(rows.mask.data()), kRow);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kRow, 1, rows.dst.data(), kRow * 4);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, 0, 0, kRow, 1);
        benchmark::DoNotOptimize(rows.dst.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRow);
    pixman_image_unref(src);
    pixman_image_unref(mask);
    pixman_image_unref(dst);
}
BENCHMARK(BM_pixman_over_a8_mask);
#endif

} // namespace

int main(int argc, char** argv) {
    return run_benchmarks_with_ratios(argc, argv, []([[maybe_unused]] const RatioReporter& reporter) {
#ifdef GESSARY_HAVE_PIXMAN
        const double theirs = reporter.time_of("BM_pixman_over_a8_mask");
        // The source's coverage as the mask, and the destination's selection as the mask as well.
        for (const char* name : {"BM_normal_opacity_mask_flat", "BM_setup_proc/normal_mask_norm"}) {
            const double ours = reporter.time_of(name);
            if (ours > 0 && theirs > 0)
                std::printf("%s runs at %.2f of pixman OVER's speed (goal: at least 0.50)\n", name,
                            theirs / ours);
        }
#else
        std::printf("pixman-1 was not found at configure time: the comparison with pixman OVER is skipped\n");
#endif
    });
}
