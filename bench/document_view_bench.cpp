// The document view's bands over a whole 1920 x 1080 window onto a 4096 x 4096 document of 8 normal-method
// layers with partly transparent content, at zoom 1, 1/3 and 4, in frames per second (the bands as the
// view draws them, without the window copy); in the same run pixman laying the same 8 layers OVER the
// canvas through the same view transform (nearest filter) into a 1920 x 1080 image.
#include "layered_document.h"
#include "ratio_reporter.h"
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "DocumentWindows/canvas_view_rendering.h"
#include "DocumentWindows/view_band_compositing.h"
#include "Effects/fixed_affine.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_regions.h"

#ifdef GESSARY_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

constexpr int16_t kWindowWidth = 1920, kWindowHeight = 1080;

using layered_document::kLayers;
using layered_document::kSide;

// The shared document, with the whole window visible.
layered_document::document& doc() {
    static layered_document::document d("benchview");
    static const bool visible =
        (set_rect_region(view_visible_region(), 0, 0, kWindowWidth, kWindowHeight), true);
    (void)visible;
    return d;
}

// zoom = numerator / denominator, the picture's centre at the window's centre.
void make_view(view_transform* view, int numerator, int denominator) {
    const int32_t rotation[4] = {0x10000, 0, 0, 0x10000};
    build_view_transform(view, FixedPoint{kSide / 2 * 65536, kSide / 2 * 65536},
                         FixedPoint{kWindowWidth / 2 * 65536, kWindowHeight / 2 * 65536},
                         fixed_ratio(int16_t(numerator), int16_t(denominator)), rotation);
}

void BM_document_view(benchmark::State& state) {
    layered_document::document& d = doc();
    if (!d.ok) {
        state.SkipWithError("the document could not be built");
        return;
    }
    view_transform view{};
    make_view(&view, int(state.range(0)), int(state.range(1)));
    d.c->zoom = fixed_ratio(int16_t(state.range(0)), int16_t(state.range(1)));
    std::vector<uint32_t> band(view_band_capacity);
    const int32_t rows = view_band_rows(kWindowWidth, kWindowHeight, view_band_capacity, false);
    for (auto _ : state) {
        for (int32_t top = 0; top < kWindowHeight; top += rows) {
            const Rect r{int16_t(top), 0, int16_t(std::min<int32_t>(top + rows, kWindowHeight)),
                         kWindowWidth};
            render_view_band(d.c, band.data(), r, view, false, nullptr, d.c);
            benchmark::DoNotOptimize(band.data());
        }
        benchmark::ClobberMemory();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_document_view)
    ->Args({1, 1})
    ->Args({1, 3})
    ->Args({4, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

#ifdef GESSARY_HAVE_PIXMAN
void BM_pixman_view(benchmark::State& state) {
    layered_document::document& d = doc();
    if (!d.ok) {
        state.SkipWithError("the document could not be built");
        return;
    }
    view_transform view{};
    make_view(&view, int(state.range(0)), int(state.range(1)));
    int32_t a, b, c, dd, tx, ty, ox, oy;
    fixed_affine_get(&view.window_to_picture, &a, &b, &c, &dd, &tx, &ty, &ox, &oy);
    // The window-to-picture matrix in pixman's form: picture = M (window - o) + t.
    pixman_transform_t t;
    pixman_transform_init_identity(&t);
    t.matrix[0][0] = a;
    t.matrix[0][1] = c;
    t.matrix[0][2] = tx - pixman_fixed_t((int64_t(a) * ox + int64_t(c) * oy) >> 16);
    t.matrix[1][0] = b;
    t.matrix[1][1] = dd;
    t.matrix[1][2] = ty - pixman_fixed_t((int64_t(b) * ox + int64_t(dd) * oy) >> 16);
    std::vector<uint32_t> out(size_t(kWindowWidth) * kWindowHeight);
    pixman_image_t* dst =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kWindowWidth, kWindowHeight, out.data(), kWindowWidth * 4);
    std::vector<pixman_image_t*> images;
    for (int i = 0; i <= kLayers; ++i) {
        pixman_image_t* img =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, d.plain[size_t(i)].data(), kSide * 4);
        pixman_image_set_transform(img, &t);
        pixman_image_set_filter(img, PIXMAN_FILTER_NEAREST, nullptr, 0);
        images.push_back(img);
    }
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, images[0], nullptr, dst, 0, 0, 0, 0, 0, 0, kWindowWidth,
                                 kWindowHeight);
        for (int i = 1; i <= kLayers; ++i)
            pixman_image_composite32(PIXMAN_OP_OVER, images[size_t(i)], nullptr, dst, 0, 0, 0, 0, 0, 0,
                                     kWindowWidth, kWindowHeight);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    for (pixman_image_t* img : images)
        pixman_image_unref(img);
    pixman_image_unref(dst);
}
BENCHMARK(BM_pixman_view)
    ->Args({1, 1})
    ->Args({1, 3})
    ->Args({4, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
#endif

} // namespace

int main(int argc, char** argv) {
    return run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        const char* names[] = {"1/1", "1/3", "4/1"};
        for (const char* z : names) {
            const double ours = reporter.time_of(std::string("BM_document_view/") + z + "/min_time:2.000");
            if (ours > 0) std::printf("document view, zoom %s: %.1f frames/s\n", z, 1.0 / ours * 1e3);
#ifdef GESSARY_HAVE_PIXMAN
            const double theirs = reporter.time_of(std::string("BM_pixman_view/") + z + "/min_time:2.000");
            if (theirs > 0) std::printf("pixman OVER, zoom %s:   %.1f frames/s\n", z, 1.0 / theirs * 1e3);
            if (ours > 0 && theirs > 0) std::printf("ratio (ours / pixman): %.2f\n", theirs / ours);
#endif
        }
#ifndef GESSARY_HAVE_PIXMAN
        std::printf("pixman-1 was not found at configure time: the comparison with pixman is skipped\n");
#endif
    });
}
