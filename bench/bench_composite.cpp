// The composite of a 4096 x 4096 document with 8 normal-method layers, built row by row through the
// layer compositor, against pixman's OVER laying the same 8 rows over the same canvas row (sources
// premultiplied and held in plain memory, pixman's best case). Prints Mpixel/s and the ratio.
#include "layered_document.h"
#include "ratio_reporter.h"
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"

#ifdef GESSARY_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

using layered_document::kLayers;
using layered_document::kSide;

layered_document::document& doc() {
    static layered_document::document d("benchcomp");
    return d;
}

void BM_composite_canvas_rows(benchmark::State& state) {
    layered_document::document& d = doc();
    if (!d.ok) {
        state.SkipWithError("the document could not be built");
        return;
    }
    std::vector<uint32_t> out(kSide);
    for (auto _ : state) {
        reset_composite_cache();
        for (int y = 0; y < kSide; ++y) {
            composite_canvas_row(d.c, static_cast<int16_t>(y), 0, kSide, out.data(), false);
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kSide) * kSide);
}
BENCHMARK(BM_composite_canvas_rows)->Unit(benchmark::kMillisecond)->MinTime(3.0);

#ifdef GESSARY_HAVE_PIXMAN
void BM_pixman_over_rows(benchmark::State& state) {
    layered_document::document& d = doc();
    if (!d.ok) {
        state.SkipWithError("the document could not be built");
        return;
    }
    std::vector<uint32_t> out(kSide);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, 1, out.data(), kSide * 4);
    std::vector<pixman_image_t*> layers;
    for (int i = 1; i <= kLayers; ++i)
        layers.push_back(pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide,
                                                  d.plain[static_cast<size_t>(i)].data(), kSide * 4));
    for (auto _ : state) {
        for (int y = 0; y < kSide; ++y) {
            std::copy_n(d.plain[0].data() + static_cast<size_t>(y) * kSide, kSide, out.data());
            for (pixman_image_t* src : layers)
                pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, y, 0, 0, 0, 0, kSide, 1);
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kSide) * kSide);
    for (pixman_image_t* img : layers)
        pixman_image_unref(img);
    pixman_image_unref(dst);
}
BENCHMARK(BM_pixman_over_rows)->Unit(benchmark::kMillisecond)->MinTime(3.0);
#endif

} // namespace

int main(int argc, char** argv) {
    return run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        const double pixels = static_cast<double>(kSide) * kSide;
        const double ours = reporter.time_of("BM_composite_canvas_rows/min_time:3.000");
        if (ours > 0)
            std::printf("composite_canvas_row: %.1f Mpixel/s (8 layers per pixel)\n", pixels / (ours * 1e3));
#ifdef GESSARY_HAVE_PIXMAN
        const double theirs = reporter.time_of("BM_pixman_over_rows/min_time:3.000");
        if (theirs > 0) std::printf("pixman OVER:          %.1f Mpixel/s\n", pixels / (theirs * 1e3));
        if (ours > 0 && theirs > 0) std::printf("ratio (ours / pixman): %.2f\n", theirs / ours);
#else
        std::printf("pixman-1 was not found at configure time: the comparison with pixman OVER is skipped\n");
#endif
    });
}
