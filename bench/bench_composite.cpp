// The composite of a 4096 x 4096 document with 8 normal-method layers, built row by row through the
// layer compositor, against pixman's OVER laying the same 8 layers over the same canvas in bands of 1 to 64
// rows (sources premultiplied and held in plain memory, pixman's best case), one thread each. Before
// anything is timed the two composites are compared channel by channel, and the program stops when they
// differ beyond the dither. Repetitions are interleaved unless the command line says otherwise, so that a
// fast spell of the machine favours neither side. Prints Mpixel/s and pixman's time over ours, for its
// fastest band of 4 to 64 rows and for each band.
#include "layered_document.h"
#include "ratio_reporter.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
// pixman's OVER of the 8 layers onto a copy of the canvas, `band` rows at a time into `out`
// (band x kSide pixels), the band starting at row y.
struct pixman_bands {
    std::vector<uint32_t> out;
    pixman_image_t* dst = nullptr;
    std::vector<pixman_image_t*> layers;
    int band = 0;

    pixman_bands(layered_document::document& d, int rows)
        : out(static_cast<size_t>(rows) * kSide), band(rows) {
        dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, rows, out.data(), kSide * 4);
        for (int i = 1; i <= kLayers; ++i)
            layers.push_back(pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide,
                                                      d.plain[static_cast<size_t>(i)].data(), kSide * 4));
    }
    ~pixman_bands() {
        for (pixman_image_t* img : layers)
            pixman_image_unref(img);
        pixman_image_unref(dst);
    }
    pixman_bands(const pixman_bands&) = delete;
    pixman_bands& operator=(const pixman_bands&) = delete;

    void composite(const layered_document::document& d, int y) {
        std::copy_n(d.plain[0].data() + static_cast<size_t>(y) * kSide, out.size(), out.data());
        for (pixman_image_t* src : layers)
            pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, y, 0, 0, 0, 0, kSide, band);
    }
};

// The largest difference of one colour channel between our composite and pixman's over the whole
// document, and how many channels differ by more than the rounding can account for: both round each
// layer's result to 8 bits, ours with a dither, so each layer laid may move a channel by one.
struct output_check {
    int largest = 0;
    int64_t beyond_dither = 0;
};
constexpr int kDitherSpan = kLayers;

output_check compare_outputs(layered_document::document& d) {
    output_check result;
    pixman_bands theirs(d, 1);
    std::vector<uint32_t> ours(kSide);
    reset_composite_cache();
    for (int y = 0; y < kSide; ++y) {
        composite_canvas_row(d.c, static_cast<int16_t>(y), 0, kSide, ours.data(), false);
        theirs.composite(d, y);
        for (int x = 0; x < kSide; ++x)
            for (int shift = 0; shift <= 16; shift += 8) {
                const int a = static_cast<int>(ours[size_t(x)] >> shift & 0xFF);
                const int b = static_cast<int>(theirs.out[size_t(x)] >> shift & 0xFF);
                const int diff = a > b ? a - b : b - a;
                result.largest = std::max(result.largest, diff);
                result.beyond_dither += diff > kDitherSpan;
            }
    }
    return result;
}

// pixman in bands of state.range(0) rows; one row is its weakest form, 4 to 64 its best.
void BM_pixman_over_bands(benchmark::State& state) {
    layered_document::document& d = doc();
    if (!d.ok) {
        state.SkipWithError("the document could not be built");
        return;
    }
    const int band = static_cast<int>(state.range(0));
    pixman_bands theirs(d, band);
    for (auto _ : state) {
        for (int y = 0; y < kSide; y += band) {
            theirs.composite(d, y);
            benchmark::DoNotOptimize(theirs.out.data());
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kSide) * kSide);
}
BENCHMARK(BM_pixman_over_bands)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Arg(64)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
#endif

// The command line with repetitions interleaved, and five of them, unless it names its own.
std::vector<char*> with_interleaving(int argc, char** argv) {
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char repetitions[] = "--benchmark_repetitions=5";
    std::vector<char*> args(argv, argv + argc);
    auto names = [&](const char* flag) {
        return std::any_of(args.begin(), args.end(),
                           [&](const char* a) { return std::strncmp(a, flag, std::strlen(flag)) == 0; });
    };
    if (!names("--benchmark_enable_random_interleaving")) args.push_back(interleave);
    if (!names("--benchmark_repetitions")) args.push_back(repetitions);
    args.push_back(nullptr);
    return args;
}

} // namespace

int main(int argc, char** argv) {
    if (!doc().ok) {
        std::fprintf(stderr, "the document could not be built\n");
        return 1;
    }
#ifdef GESSARY_HAVE_PIXMAN
    const output_check check = compare_outputs(doc());
    std::printf("largest channel difference from pixman's composite: %d (the dither allows %d)\n",
                check.largest, kDitherSpan);
    if (check.beyond_dither != 0) {
        std::fprintf(stderr, "pixman's composite differs from ours beyond the dither in %lld channels\n",
                     static_cast<long long>(check.beyond_dither));
        return 1;
    }
#endif
    std::vector<char*> args = with_interleaving(argc, argv);
    int count = static_cast<int>(args.size()) - 1;
    return run_benchmarks_with_ratios(count, args.data(), [](const RatioReporter& reporter) {
        const double pixels = static_cast<double>(kSide) * kSide;
        const double ours = reporter.time_of("BM_composite_canvas_rows/min_time:3.000");
        if (ours > 0)
            std::printf("composite_canvas_row: %.1f Mpixel/s (8 layers per pixel)\n", pixels / (ours * 1e3));
#ifdef GESSARY_HAVE_PIXMAN
        // The peer's best form: the fastest of its bands of 4 to 64 rows.
        double theirs = 0;
        for (int band : {1, 4, 16, 64}) {
            const double t =
                reporter.time_of("BM_pixman_over_bands/" + std::to_string(band) + "/min_time:3.000");
            if (t > 0 && ours > 0)
                std::printf("pixman OVER in bands of %2d rows: %.1f Mpixel/s, pixman time / ours %.3f\n",
                            band, pixels / (t * 1e3), t / ours);
            if (band > 1 && t > 0 && (theirs == 0 || t < theirs)) theirs = t;
        }
        if (ours > 0 && theirs > 0)
            std::printf("ratio (pixman's fastest band time / ours, above 1: ours is faster): %.3f\n",
                        theirs / ours);
#else
        std::printf("pixman-1 was not found at configure time: the comparison with pixman OVER is skipped\n");
#endif
    });
}
