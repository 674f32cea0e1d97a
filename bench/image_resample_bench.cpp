// The row resampler on 32-bit pictures held in memory: 4096 x 4096 reduced to 1365 x 1365 (area averaging)
// and 1024 x 1024 enlarged to 3000 x 3000, bilinearly and by the cubic filter, beside OpenCV's cv::resize
// (INTER_LINEAR and INTER_CUBIC, one thread), libvips's resize on one thread (linear and cubic kernels) and
// pixman. Pixman's peer does the same work as ours: bilinear scaling
// for the enlargement, and for the reduction its separable convolution with box kernels (pixels as squares,
// averaged over each new pixel's footprint), which reads every input pixel as area averaging does. Both
// outputs are compared first: the filters differ in detail, so they must agree to within a few levels on
// average. Run with --benchmark_enable_random_interleaving=true and repetitions, so that a fast spell of the
// machine favours no side.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <pixman.h>
#include <vips/vips.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "EditOps/cubic_weights.h"
#include "EditOps/image_resample.h"
#include "ratio_reporter.h"
#include "wave_picture.h"

namespace {

struct size_case {
    int in, out;
};
constexpr size_case kDown{4096, 1365}, kUp{1024, 3000};

const std::vector<uint32_t>& source(int side) {
    static std::vector<uint32_t> pictures[2];
    std::vector<uint32_t>& p = pictures[side == kDown.in ? 0 : 1];
    if (p.empty()) p = wave_picture(side, 21);
    return p;
}

struct memory_rows {
    const uint32_t* in;
    uint32_t* out;
    int in_cols, out_cols, read = 0, written = 0;
};

int16_t read_row(void* c, uint32_t* row) {
    auto* m = static_cast<memory_rows*>(c);
    std::memcpy(row, m->in + size_t(m->read++) * m->in_cols, size_t(m->in_cols) * 4);
    return 0;
}

int16_t write_row(void* c, uint32_t* row) {
    auto* m = static_cast<memory_rows*>(c);
    std::memcpy(m->out + size_t(m->written++) * m->out_cols, row, size_t(m->out_cols) * 4);
    return 0;
}

bool ours(const size_case& s, bool cubic, std::vector<uint32_t>& out) {
    out.resize(size_t(s.out) * s.out);
    memory_rows rows{source(s.in).data(), out.data(), s.in, s.out};
    return resample_image(cubic ? 1 : 0, s.in, s.in, s.out, s.out, read_row, &rows, write_row, &rows, 0,
                          kResampleFourChannels, 0, 0) == kResampleDone;
}

bool vips(const size_case& s, bool cubic, std::vector<uint32_t>& out) {
    const std::vector<uint32_t>& in = source(s.in);
    VipsImage* image = vips_image_new_from_memory(in.data(), in.size() * 4, s.in, s.in, 4, VIPS_FORMAT_UCHAR);
    if (image == nullptr) return false;
    VipsImage* resized = nullptr;
    const double scale = double(s.out) / s.in;
    bool ok = vips_resize(image, &resized, scale, "kernel", cubic ? VIPS_KERNEL_CUBIC : VIPS_KERNEL_LINEAR,
                          nullptr) == 0;
    if (ok) {
        size_t size = 0;
        void* bytes = vips_image_write_to_memory(resized, &size);
        ok = bytes != nullptr && size == size_t(s.out) * s.out * 4;
        if (ok) {
            out.resize(size_t(s.out) * s.out);
            std::memcpy(out.data(), bytes, size);
        }
        g_free(bytes);
        g_object_unref(resized);
    }
    g_object_unref(image);
    return ok;
}

bool opencv(const size_case& s, bool cubic, std::vector<uint32_t>& out) {
    const std::vector<uint32_t>& in = source(s.in);
    out.resize(size_t(s.out) * s.out);
    const cv::Mat from(s.in, s.in, CV_8UC4, const_cast<uint32_t*>(in.data()));
    cv::Mat to(s.out, s.out, CV_8UC4, out.data());
    cv::resize(from, to, to.size(), 0, 0, cubic ? cv::INTER_CUBIC : cv::INTER_LINEAR);
    return to.data == reinterpret_cast<uchar*>(out.data());
}

bool pixman(const size_case& s, std::vector<uint32_t>& out) {
    const std::vector<uint32_t>& in = source(s.in);
    const bool reduce = s.out < s.in;
    out.assign(size_t(s.out) * s.out, 0);
    pixman_image_t* from =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, s.in, s.in, const_cast<uint32_t*>(in.data()), s.in * 4);
    pixman_image_t* to = pixman_image_create_bits(PIXMAN_a8r8g8b8, s.out, s.out, out.data(), s.out * 4);
    if (from == nullptr || to == nullptr) return false;
    pixman_transform_t t;
    const pixman_fixed_t ratio = pixman_double_to_fixed(double(s.in) / s.out);
    pixman_transform_init_scale(&t, ratio, ratio);
    pixman_image_set_transform(from, &t);
    bool ok = true;
    if (reduce) {
        int count = 0;
        pixman_fixed_t* params = pixman_filter_create_separable_convolution(
            &count, ratio, ratio, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX,
            4, 4);
        ok = params != nullptr &&
             pixman_image_set_filter(from, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, count);
        std::free(params);
    } else {
        pixman_image_set_filter(from, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }
    pixman_image_set_repeat(from, PIXMAN_REPEAT_PAD);
    if (ok) pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, s.out, s.out);
    pixman_image_unref(from);
    pixman_image_unref(to);
    return ok;
}

// The two outputs byte by byte: the mean and largest difference of the colour levels, printed once. Filters
// that differ in detail must agree within two levels on average; the same filter (the box reduction) within
// half a level on average and two at most, its rounding aside.
bool agree(const char* what, const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, bool same_filter,
           std::string& why) {
    if (a.size() != b.size() || a.empty()) {
        why = "sizes differ";
        return false;
    }
    double sum = 0;
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8) {
            const int d = std::abs(int((a[i] >> shift) & 0xff) - int((b[i] >> shift) & 0xff));
            sum += d;
            most = std::max(most, d);
        }
    const double mean = sum / (3.0 * double(a.size()));
    std::printf("%s: mean difference %.3f levels, largest %d\n", what, mean, most);
    if (same_filter ? mean > 0.5 || most > 2 : mean > 2.0) {
        char text[96];
        std::snprintf(text, sizeof text, "outputs differ: mean %.3f, largest %d", mean, most);
        why = text;
        return false;
    }
    return true;
}

// Compared once per pairing, before any timing.
bool checked(int peer, const size_case& s, bool cubic, std::string& why) {
    static int verdicts[4][2][2] = {};
    int& v = verdicts[peer][s.in == kDown.in ? 0 : 1][cubic ? 1 : 0];
    if (v == 0) {
        std::vector<uint32_t> a, b;
        char what[96];
        std::snprintf(what, sizeof what, "%d -> %d %s against %s", s.in, s.out, cubic ? "cubic" : "bilinear",
                      peer == 1      ? "libvips"
                      : peer == 3    ? "OpenCV"
                      : s.out < s.in ? "pixman box"
                                     : "pixman");
        const bool ok = ours(s, cubic, a) && (peer == 1   ? vips(s, cubic, b)
                                              : peer == 3 ? opencv(s, cubic, b)
                                                          : pixman(s, b));
        v = ok && agree(what, a, b, peer == 2 && s.out < s.in, why) ? 1 : 2;
        if (!ok) why = "a resize failed";
    }
    return v == 1;
}

const size_case& case_of(int64_t arg) {
    return arg == 0 ? kDown : kUp;
}

void BM_resample_image(benchmark::State& state) {
    const size_case& s = case_of(state.range(0));
    const bool cubic = state.range(1) != 0;
    std::string why;
    if (!checked(1, s, cubic, why) || !checked(3, s, cubic, why) || (!cubic && !checked(2, s, cubic, why))) {
        state.SkipWithError(why.c_str());
        return;
    }
    std::vector<uint32_t> out;
    for (auto _ : state)
        benchmark::DoNotOptimize(ours(s, cubic, out));
}

void BM_vips_resize(benchmark::State& state) {
    const size_case& s = case_of(state.range(0));
    const bool cubic = state.range(1) != 0;
    std::string why;
    if (!checked(1, s, cubic, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    std::vector<uint32_t> out;
    for (auto _ : state)
        benchmark::DoNotOptimize(vips(s, cubic, out));
}

void BM_opencv_resize(benchmark::State& state) {
    const size_case& s = case_of(state.range(0));
    const bool cubic = state.range(1) != 0;
    std::string why;
    if (!checked(3, s, cubic, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    std::vector<uint32_t> out;
    for (auto _ : state)
        benchmark::DoNotOptimize(opencv(s, cubic, out));
}

void BM_pixman_scale(benchmark::State& state) {
    const size_case& s = case_of(state.range(0));
    std::string why;
    if (!checked(2, s, false, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    std::vector<uint32_t> out;
    for (auto _ : state)
        benchmark::DoNotOptimize(pixman(s, out));
}

// Args: the size case (0 reduction, 1 enlargement), then the filter (0 bilinear, 1 cubic).
BENCHMARK(BM_resample_image)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_vips_resize)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_opencv_resize)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);
// Pixman's box convolution for the reduction, its bilinear filter for the enlargement.
BENCHMARK(BM_pixman_scale)->Args({0, 0})->Args({1, 0})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (VIPS_INIT(argv[0]) != 0) return 1;
    cv::setNumThreads(0); // OpenCV's loops on the calling thread alone, as ours runs
    vips_concurrency_set(1);
    vips_cache_set_max(0);
    if (!build_resample_tables()) return 1;
    const int code = run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& r) {
        std::printf("\nratio = peer time / our time (above 1: ours is faster)\n");
        for (int c = 0; c < 2; ++c)
            for (int cubic = 0; cubic < 2; ++cubic) {
                const std::string args = "/" + std::to_string(c) + "/" + std::to_string(cubic);
                const double mine = r.time_of("BM_resample_image" + args);
                const double v = r.time_of("BM_vips_resize" + args);
                const double o = r.time_of("BM_opencv_resize" + args);
                const double p = cubic ? 0 : r.time_of("BM_pixman_scale" + args);
                const size_case& s = case_of(c);
                std::printf("  %4d -> %4d %-8s ours %8.2f ms", s.in, s.out, cubic ? "cubic" : "bilinear",
                            mine);
                if (mine > 0 && o > 0) std::printf(", OpenCV %8.2f ms (ratio %.2f)", o, o / mine);
                if (mine > 0 && v > 0) std::printf(", libvips %8.2f ms (ratio %.2f)", v, v / mine);
                if (mine > 0 && p > 0) std::printf(", pixman %8.2f ms (ratio %.2f)", p, p / mine);
                std::printf("\n");
            }
    });
    vips_shutdown();
    return code;
}
