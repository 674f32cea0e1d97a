// The paint bucket's region growth and painting on a 2048 x 2048 canvas of corridors (one-pixel walls on
// every fourth row and column, gaps at every eighth pixel), against OpenCV's cv::floodFill of the same
// 32-bit pixels (one 32-bit integer channel, 4-connected, tolerance 0, painting the fill colour) and a plain
// breadth-first 4-connected fill over the same pixels in memory that writes the fill colour. The span
// grower with the plain painting is the bucket's fill by colour; the scanline grower is measured alone. The
// filled pixels are compared before anything is timed; undo is held off, since the peers keep none. Run
// with --benchmark_enable_random_interleaving=true and repetitions, so that a fast spell of the machine
// favours no side.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "Base/current_document.h"
#include "EditOps/fill_painting.h"
#include "EditOps/fill_region.h"
#include "EditOps/fill_tool_settings.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "ratio_reporter.h"

namespace {

constexpr int kSide = 2048;
constexpr uint32_t kPaper = 0x00F0F0F0, kWall = 0x00101010;
constexpr double kMegapixels = double(kSide) * kSide / 1e6;

canvas* g_doc = nullptr;
std::vector<uint32_t> g_pixels;

uint32_t corridor(int x, int y) {
    const bool wall = (y % 4 == 0 && x % 8 != 3) || (x % 4 == 0 && y % 8 != 5);
    return wall ? kWall : kPaper;
}

bool start_document() {
    std::string folder = std::filesystem::temp_directory_path().string() + "/bucket_fill_bench-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) return false;
    folder += "/";
    std::string prefixed(1, static_cast<char>(folder.size()));
    prefixed += folder;
    RIP_instance().SetSystemPreferences(prefixed.c_str(), true);
    if (!RIP_instance().init()) return false;
    g_doc = new_canvas(kSide, kSide, nullptr, kPaper, false);
    if (g_doc == nullptr) return false;
    g_doc->undo_suspended = 1;
    current_canvas = g_doc;
    g_pixels.resize(size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            g_pixels[size_t(y) * kSide + size_t(x)] = corridor(x, y);
    return true;
}

// Puts the corridors back, so that every fill covers the same region again.
void reset_picture() {
    IPictureDatabase* db = slot_database(g_doc->image_plane);
    for (int y = 0; y < kSide; ++y)
        db->pb_put(short(y), 0, kSide, g_pixels.data() + size_t(y) * kSide);
}

// The filled pixels are counted only when asked (for the agreement check): the peer counts none.
int64_t bucket_fill(bool scanline, bool paint, uint32_t colour, bool count = false) {
    g_paint_bucket.tolerance_whole = 0;
    g_paint_bucket.feather_whole = 0;
    g_paint_bucket.antialias = 0;
    g_paint_bucket.fill_source = fill_source_color;
    prepare_bucket_fill(g_doc, g_doc);
    g_fill_region.match_mode = region_match_exact;
    g_fill_region.fill_color = colour;
    if (!alloc_fill_region()) return -1;
    if (scanline)
        grow_region_scanline(1, 1);
    else
        grow_region_spans(1, 1);
    int64_t n = 0;
    for (int y = 0; count && y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            n += test_row_bit(g_fill_region.region_bits + size_t(y) * size_t(g_fill_region.region_stride), x);
    if (paint && !paint_region_plain()) n = -1;
    free_fill_buffers();
    return n;
}

// The breadth-first fill over the pixels in memory, writing the colour as it goes.
int64_t bfs_fill(std::vector<uint32_t>& pixels, std::vector<int32_t>& queue, uint32_t colour) {
    size_t head = 0, tail = 0;
    const uint32_t seed = pixels[size_t(kSide) + 1];
    if (seed == colour) return 0;
    queue[tail++] = kSide + 1;
    pixels[size_t(kSide) + 1] = colour;
    while (head < tail) {
        const int32_t at = queue[head++];
        const int32_t x = at % kSide, y = at / kSide;
        const int32_t next[4] = {x > 0 ? at - 1 : -1, x + 1 < kSide ? at + 1 : -1, y > 0 ? at - kSide : -1,
                                 y + 1 < kSide ? at + kSide : -1};
        for (int32_t m : next)
            if (m >= 0 && pixels[size_t(m)] == seed) {
                pixels[size_t(m)] = colour;
                queue[tail++] = m;
            }
    }
    return int64_t(tail);
}

// OpenCV's fill of the pixels as one 32-bit integer channel, exact matches; the filled count.
int64_t cv_fill(std::vector<uint32_t>& pixels, uint32_t colour) {
    cv::Mat image(kSide, kSide, CV_32SC1, pixels.data());
    return cv::floodFill(image, cv::Point(1, 1), cv::Scalar(double(int32_t(colour))), nullptr, cv::Scalar(0),
                         cv::Scalar(0), 4);
}

void BM_bucket_spans_and_paint(benchmark::State& state) {
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        reset_picture();
        state.ResumeTiming();
        if (bucket_fill(false, true, (turn++ & 1) ? 0x00FF0000 : 0x000000FF) < 0)
            state.SkipWithError("no memory");
    }
    state.counters["Mpixel/s"] =
        benchmark::Counter(kMegapixels, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_bucket_spans_and_paint)->Unit(benchmark::kMillisecond);

void BM_scanline_growth(benchmark::State& state) {
    reset_picture();
    for (auto _ : state)
        if (bucket_fill(true, false, 0) < 0) state.SkipWithError("no memory");
    state.counters["Mpixel/s"] =
        benchmark::Counter(kMegapixels, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_scanline_growth)->Unit(benchmark::kMillisecond);

void BM_bfs_fill(benchmark::State& state) {
    std::vector<uint32_t> pixels;
    std::vector<int32_t> queue(g_pixels.size());
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        pixels = g_pixels;
        state.ResumeTiming();
        benchmark::DoNotOptimize(bfs_fill(pixels, queue, (turn++ & 1) ? 0x00FF0000 : 0x000000FF));
    }
    state.counters["Mpixel/s"] =
        benchmark::Counter(kMegapixels, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_bfs_fill)->Unit(benchmark::kMillisecond);

void BM_cv_flood(benchmark::State& state) {
    std::vector<uint32_t> pixels;
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        pixels = g_pixels;
        state.ResumeTiming();
        benchmark::DoNotOptimize(cv_fill(pixels, (turn++ & 1) ? 0x00FF0000 : 0x000000FF));
    }
    state.counters["Mpixel/s"] =
        benchmark::Counter(kMegapixels, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_cv_flood)->Unit(benchmark::kMillisecond);

// The bucket's painted picture, read back.
std::vector<uint32_t> painted_picture() {
    std::vector<uint32_t> out(g_pixels.size());
    IPictureDatabase* db = slot_database(g_doc->image_plane);
    for (int y = 0; y < kSide; ++y)
        db->pb_get(short(y), 0, kSide, out.data() + size_t(y) * kSide);
    return out;
}

// The counts of every fill agree, and the bucket paints the very pixels OpenCV paints.
bool counts_agree() {
    reset_picture();
    const int64_t spans = bucket_fill(false, false, 0, true), scanline = bucket_fill(true, false, 0, true);
    std::vector<uint32_t> pixels = g_pixels;
    std::vector<int32_t> queue(pixels.size());
    const int64_t plain = bfs_fill(pixels, queue, 0x00FF0000);
    std::vector<uint32_t> cv_pixels = g_pixels;
    const int64_t cv = cv_fill(cv_pixels, 0x00FF0000);
    reset_picture();
    bucket_fill(false, true, 0x00FF0000);
    const std::vector<uint32_t> ours = painted_picture();
    size_t differ = 0;
    for (size_t i = 0; i < ours.size(); ++i)
        differ += (ours[i] & 0x00ffffffu) != (cv_pixels[i] & 0x00ffffffu);
    std::printf("filled pixels: span grower %lld, scanline grower %lld, breadth-first %lld, cv_flood %lld; "
                "painted pixels unlike OpenCV's %zu\n",
                (long long)spans, (long long)scanline, (long long)plain, (long long)cv, differ);
    return spans == plain && scanline == plain && cv == plain && differ == 0;
}

} // namespace

int main(int argc, char** argv) {
    cv::setNumThreads(0); // OpenCV's loops on the calling thread alone, as the bucket runs
    if (!start_document() || !counts_agree()) {
        std::fprintf(stderr, "the fills do not fill the same pixels\n");
        return 1;
    }
    return run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& r) {
        std::printf("\npeer time / ours (above 1: ours is faster)\n");
        for (const char* ours : {"BM_bucket_spans_and_paint", "BM_scanline_growth"})
            for (const char* peer : {"BM_cv_flood", "BM_bfs_fill"})
                if (const double t = r.time_of(ours), p = r.time_of(peer); p > 0 && t > 0)
                    std::printf("  %-26s against %-12s %.3f  (ours %.1f Mpixel/s, peer %.1f Mpixel/s)\n",
                                ours + 3, peer + 3, p / t, kMegapixels / (t / 1e3), kMegapixels / (p / 1e3));
    });
}
