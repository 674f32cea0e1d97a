// The magic wand (contiguous, tolerance 32, anti-alias) on a 4096 x 4096 canvas of one colour, against
// OpenCV's cv::floodFill making the same mask (4-connected, the same tolerance about the seed on each
// channel, the mask cleared before each fill as a program reusing it must), libvips's flood fill of the
// same picture on one thread and a plain breadth-first 4-connected fill that asks the wand's own
// colour-set test. The selected counts are compared before anything is timed. The wand runs whole
// (sampling, fill, mask values, edge smoothing, selection bounds) with undo held off, since the peers keep
// no undo. BM_wand clicks the same place each time, so its mask is written again as it was;
// BM_wand_after_none clicks after the selection was dropped, every pixel's mask changing. Run with
// --benchmark_enable_random_interleaving=true and repetitions, so that a fast spell of the machine favours no
// side.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <vips/vips.h>

#include "Base/current_document.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "SelectionOps/magic_wand.h"
#include "Selections/canvas_selection.h"
#include "Selections/selection_tool_settings.h"
#include "Selections/wand_color_sets.h"
#include "ratio_reporter.h"

namespace {

constexpr int kSide = 4096;
constexpr uint32_t kColour = 0x00507090;
constexpr int kTolerance = 32;
constexpr double kMegapixels = double(kSide) * kSide / 1e6;

canvas* g_doc = nullptr;

bool start_document() {
    std::string folder = std::filesystem::temp_directory_path().string() + "/magic_wand_bench-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) return false;
    folder += "/";
    std::string prefixed(1, static_cast<char>(folder.size()));
    prefixed += folder;
    RIP_instance().SetSystemPreferences(prefixed.c_str(), true);
    if (!RIP_instance().init()) return false;
    g_doc = new_canvas(kSide, kSide, nullptr, kColour, false);
    if (g_doc == nullptr) return false;
    g_doc->undo_suspended = 1;
    current_canvas = g_doc;
    init_wand_quantizers();
    reset_wand_state();
    g_magic_wand.sel_style = 0;
    set_wand_antialias(1);
    set_wand_contiguous(1);
    set_wand_tolerance(kTolerance << 16);
    set_wand_feather(0);
    return true;
}

int64_t wand_count() {
    IPictureDatabase* db = slot_database(g_doc->image_plane);
    std::vector<uint32_t> row(kSide);
    int64_t n = 0;
    for (int y = 0; y < kSide; ++y) {
        db->pb_get(short(y), 0, kSide, row.data());
        for (uint32_t p : row)
            n += (p >> 24) < 0x80;
    }
    return n;
}

bool run_wand() {
    sample_wand_seed(g_doc, kSide / 2, kSide / 2);
    g_wand.sampled = true;
    return apply_magic_wand(false);
}

// The breadth-first fill over the picture's pixels in memory, with the wand's membership test.
int64_t bfs_fill(const std::vector<uint32_t>& pixels, std::vector<uint8_t>& seen,
                 std::vector<int32_t>& queue) {
    std::fill(seen.begin(), seen.end(), 0);
    size_t head = 0, tail = 0;
    const int32_t start = (kSide / 2) * kSide + kSide / 2;
    queue[tail++] = start;
    seen[size_t(start)] = 1;
    int64_t n = 0;
    while (head < tail) {
        const int32_t at = queue[head++];
        ++n;
        const int32_t x = at % kSide, y = at / kSide;
        const int32_t next[4] = {x > 0 ? at - 1 : -1, x + 1 < kSide ? at + 1 : -1, y > 0 ? at - kSide : -1,
                                 y + 1 < kSide ? at + kSide : -1};
        for (int32_t m : next)
            if (m >= 0 && !seen[size_t(m)] && wand_color_in_set(pixels[size_t(m)])) {
                seen[size_t(m)] = 1;
                queue[tail++] = m;
            }
    }
    return n;
}

VipsImage* one_colour_image() {
    VipsImage* black = nullptr;
    if (vips_black(&black, kSide, kSide, "bands", 3, nullptr) != 0) return nullptr;
    VipsImage* bytes = nullptr;
    const double colour[3] = {double(kColour >> 16 & 0xff), double(kColour >> 8 & 0xff),
                              double(kColour & 0xff)};
    const double one[3] = {1, 1, 1};
    VipsImage* lit = nullptr;
    const int ok =
        vips_linear(black, &lit, const_cast<double*>(one), const_cast<double*>(colour), 3, nullptr);
    g_object_unref(black);
    if (ok != 0) return nullptr;
    const int cast = vips_cast_uchar(lit, &bytes, nullptr);
    g_object_unref(lit);
    if (cast != 0) return nullptr;
    VipsImage* memory = vips_image_copy_memory(bytes);
    g_object_unref(bytes);
    return memory;
}

// Floods from the centre with ink; the filled count from the changed pixels.
bool vips_flood_once(VipsImage* image, double ink_value, int64_t* count) {
    double ink[3] = {ink_value, ink_value, ink_value};
    if (vips_draw_flood(image, ink, 3, kSide / 2, kSide / 2, "equal", TRUE, nullptr) != 0) return false;
    if (count != nullptr) {
        const auto* p = static_cast<const uint8_t*>(VIPS_IMAGE_ADDR(image, 0, 0));
        int64_t n = 0;
        for (size_t i = 0; i < size_t(kSide) * kSide; ++i)
            n += p[i * 3] == uint8_t(ink_value);
        *count = n;
    }
    return true;
}

// OpenCV's side: the picture as three bytes a pixel and a mask two pixels wider and taller, as
// cv::floodFill takes them.
struct cv_flood {
    cv::Mat image, mask;
    cv_flood()
        : image(
              kSide, kSide, CV_8UC3,
              cv::Scalar(double(kColour & 0xff), double(kColour >> 8 & 0xff), double(kColour >> 16 & 0xff))),
          mask(kSide + 2, kSide + 2, CV_8U) {}
    int run() {
        mask.setTo(0);
        const cv::Scalar diff(kTolerance, kTolerance, kTolerance);
        return cv::floodFill(image, mask, cv::Point(kSide / 2, kSide / 2), cv::Scalar(), nullptr, diff, diff,
                             4 | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY | (255 << 8));
    }
    int64_t count() const { return cv::countNonZero(mask(cv::Rect(1, 1, kSide, kSide))); }
};

void BM_wand(benchmark::State& state) {
    for (auto _ : state)
        if (!run_wand()) state.SkipWithError("the wand refused");
    state.counters["Mpixel/s"] =
        benchmark::Counter(kMegapixels, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_wand)->Unit(benchmark::kMillisecond);

// The wand after nothing was selected: every pixel's mask changes, where BM_wand writes the mask it
// left the time before again. Dropping the old selection is not timed.
void BM_wand_after_none(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        drop_selection_mask();
        state.ResumeTiming();
        if (!run_wand()) state.SkipWithError("the wand refused");
    }
    state.counters["Mpixel/s"] =
        benchmark::Counter(kMegapixels, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_wand_after_none)->Unit(benchmark::kMillisecond);

void BM_cv_flood(benchmark::State& state) {
    cv_flood peer;
    for (auto _ : state)
        benchmark::DoNotOptimize(peer.run());
    state.counters["Mpixel/s"] =
        benchmark::Counter(kMegapixels, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_cv_flood)->Unit(benchmark::kMillisecond);

void BM_vips_flood(benchmark::State& state) {
    VipsImage* image = one_colour_image();
    if (image == nullptr) {
        state.SkipWithError(vips_error_buffer());
        return;
    }
    int turn = 0;
    for (auto _ : state) {
        // Alternate inks, so that every flood covers the whole picture again.
        if (!vips_flood_once(image, (turn++ & 1) ? 10 : 20, nullptr))
            state.SkipWithError(vips_error_buffer());
    }
    g_object_unref(image);
    state.counters["Mpixel/s"] =
        benchmark::Counter(kMegapixels, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_vips_flood)->Unit(benchmark::kMillisecond);

void BM_bfs_fill(benchmark::State& state) {
    std::vector<uint32_t> pixels(size_t(kSide) * kSide, kColour);
    std::vector<uint8_t> seen(pixels.size());
    std::vector<int32_t> queue(pixels.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(bfs_fill(pixels, seen, queue));
    state.counters["Mpixel/s"] =
        benchmark::Counter(kMegapixels, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_bfs_fill)->Unit(benchmark::kMillisecond);

// The four fills select the same pixels before anything is timed.
bool counts_agree() {
    if (!run_wand()) return false;
    const int64_t ours = wand_count();
    VipsImage* image = one_colour_image();
    int64_t peer = -1;
    if (image == nullptr || !vips_flood_once(image, 10, &peer)) return false;
    g_object_unref(image);
    std::vector<uint32_t> pixels(size_t(kSide) * kSide, kColour);
    std::vector<uint8_t> seen(pixels.size());
    std::vector<int32_t> queue(pixels.size());
    const int64_t plain = bfs_fill(pixels, seen, queue);
    cv_flood flood;
    flood.run();
    const int64_t cv = flood.count();
    std::printf("selected pixels: wand %lld, cv_flood %lld, vips_flood %lld, breadth-first %lld\n",
                (long long)ours, (long long)cv, (long long)peer, (long long)plain);
    return ours == peer && ours == plain && ours == cv;
}

} // namespace

int main(int argc, char** argv) {
    if (VIPS_INIT(argv[0]) != 0) return 1;
    cv::setNumThreads(0); // OpenCV's loops on the calling thread alone, as the wand runs
    vips_concurrency_set(1);
    vips_cache_set_max(0);
    if (!start_document() || !counts_agree()) {
        std::fprintf(stderr, "the fills do not select the same pixels\n");
        return 1;
    }
    const int code = run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& r) {
        const double ours = r.time_of("BM_wand");
        std::printf("\npeer time / wand time (above 1: the wand is faster)\n");
        for (const char* peer : {"BM_cv_flood", "BM_vips_flood", "BM_bfs_fill"})
            if (const double t = r.time_of(peer); ours > 0 && t > 0)
                std::printf("  %-14s %.3f  (wand %.1f Mpixel/s, peer %.1f Mpixel/s)\n", peer + 3, t / ours,
                            kMegapixels / (ours / 1e3), kMegapixels / (t / 1e3));
        if (const double after_none = r.time_of("BM_wand_after_none"), t = r.time_of("BM_cv_flood");
            after_none > 0 && t > 0)
            std::printf("  %-14s %.3f  (the wand after nothing was selected, %.1f Mpixel/s)\n", "cv_flood",
                        t / after_none, kMegapixels / (after_none / 1e3));
    });
    vips_shutdown();
    return code;
}
