// The drop shadow's elliptical blur over a 2048 x 2048 picture at radii 5, 25 and 100 (a turned, thin
// ellipse), beside OpenCV's filter2D on one thread with the identical kernel (each of its pixels 1 / area)
// over the same top bytes, in the same run. Before timing, the blur is checked against a plain sum over
// the kernel on bands of rows, and against filter2D on every pixel: filter2D sums float weights (through
// a float DFT for large kernels), so a mean lying within its float error of a half may round the other
// way than the blur's exact integer rounding; such a pixel may differ by one level, and only where its
// exact mean is within kNearHalf of a half. Prints the ratio filter2D time / blur time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "Effects/elliptic_alpha_blur.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "ratio_reporter.h"

namespace {

constexpr int kSide = 2048;
constexpr float kAngle = 0.6f, kThinness = 0.5f;

uint32_t hash(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// A layer's shadow source: shapes of full coverage over transparency, with soft noise at their edges.
uint32_t source_pixel(int x, int y) {
    const bool inside = ((x / 160) + (y / 120)) % 3 == 0 || std::hypot(x - 1024.0, y - 1024.0) < 400;
    const uint32_t h = hash(uint32_t(x), uint32_t(y));
    const uint32_t top = inside ? ((h & 7) == 0 ? (h >> 24) : 0u) : 255u;
    return top << 24;
}

struct source_rows {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(kSide) * kSide);
    source_rows() {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                pixels[size_t(y) * kSide + size_t(x)] = source_pixel(x, y);
    }
};

const source_rows& source() {
    static source_rows s;
    return s;
}

bool g_tiles_ready = false;

bool init_tiles() {
    if (g_tiles_ready) return true;
    std::string folder = std::filesystem::temp_directory_path().string() + "/shadow-blur-bench-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) return false;
    folder += "/";
    std::string prefixed(1, static_cast<char>(folder.size()));
    prefixed += folder;
    RIP_instance().SetSystemPreferences(prefixed.c_str(), true);
    g_tiles_ready = RIP_instance().init();
    return g_tiles_ready;
}

picture* filled_picture() {
    picture* p = new_picture(kSide, kSide, 0xFF000000u);
    if (p == nullptr) return nullptr;
    IPictureDatabase* db = slot_database(p->image_plane);
    for (int y = 0; y < kSide; ++y)
        db->pb_put(short(y), 0, kSide, const_cast<uint32_t*>(&source().pixels[size_t(y) * kSide]));
    return p;
}

// The kernel's rows as the blur builds them (single-precision terms).
struct kernel_row {
    int v, start, width;
};
std::vector<kernel_row> kernel_rows(float r, float a, float t) {
    const double ca = float(std::cos(double(a))), sa = std::sin(double(a));
    const double sa_t = float(sa / t), ca_t = float(std::cos(double(a)) / t);
    const double h = float(ca * ca + sa_t * sa_t);
    const double q = ca * ca_t + sa * sa_t;
    std::vector<kernel_row> rows;
    for (int v = -int(r); v <= int(r); ++v) {
        const double d = double(r) * r / h - q * q / (h * h) * v * v;
        if (d < 0) continue;
        const double xc = v * (ca * sa - ca_t * sa_t) / h;
        const int s = int(std::floor(xc - std::sqrt(d))), f = int(std::floor(xc + std::sqrt(d)));
        rows.push_back({v, s, f - s + 1});
    }
    return rows;
}

// The exact sum of the top bytes under the kernel at (x, y) (rows beyond the picture repeat its edge
// rows, columns beyond it are transparent).
int64_t kernel_sum(const std::vector<kernel_row>& k, int x, int y) {
    int64_t sum = 0;
    for (const kernel_row& row : k) {
        const uint32_t* line = &source().pixels[size_t(std::clamp(y + row.v, 0, kSide - 1)) * kSide];
        for (int i = 0, sx = x + row.start; i < row.width; ++i, ++sx)
            sum += (sx < 0 || sx >= kSide) ? 255 : line[sx] >> 24;
    }
    return sum;
}

int64_t kernel_area(const std::vector<kernel_row>& k) {
    int64_t area = 0;
    for (const kernel_row& row : k)
        area += row.width;
    return area;
}

// How far from a half of a level a mean may lie where filter2D rounds it the other way.
constexpr double kNearHalf = 1.0 / 256;

// OpenCV's side: the top bytes as an 8-bit plane with transparent columns beside the picture as wide as
// the kernel reaches (filter2D has one border rule for both directions; rows beyond the picture repeat
// its edge rows), and the kernel's pixels weighted 1 / area. The plane is a whole matrix, not a part of
// a larger one, so that filter2D may take its DFT road for large kernels.
struct opencv_side {
    int pad = 0;
    cv::Mat plane, kernel, out;
    cv::Point anchor;

    explicit opencv_side(float r) {
        const std::vector<kernel_row> k = kernel_rows(r, kAngle, kThinness);
        int left = 0, right = 0;
        for (const kernel_row& row : k) {
            left = std::min(left, row.start);
            right = std::max(right, row.start + row.width - 1);
        }
        pad = std::max(-left, right);
        plane = cv::Mat(kSide, kSide + 2 * pad, CV_8U, cv::Scalar(255));
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                plane.at<uint8_t>(y, pad + x) = uint8_t(source().pixels[size_t(y) * kSide + size_t(x)] >> 24);
        kernel = cv::Mat(int(k.size()), right - left + 1, CV_32F, cv::Scalar(0));
        const float weight = float(1.0 / double(kernel_area(k)));
        for (size_t i = 0; i < k.size(); ++i)
            for (int c = 0; c < k[i].width; ++c)
                kernel.at<float>(int(i), k[i].start - left + c) = weight;
        anchor = cv::Point(-left, -k.front().v);
    }
    void blur() { cv::filter2D(plane, out, CV_8U, kernel, anchor, 0, cv::BORDER_REPLICATE); }
    uint8_t at(int x, int y) const { return out.at<uint8_t>(y, pad + x); }
};

// Before anything is timed: the blur agrees with the plain sum on every pixel of bands at the top, in the
// middle and at the bottom of the picture, and with filter2D on every pixel but those whose mean lies
// within kNearHalf of a half, which differ by one level at most. why tells what differs; differing counts
// the pixels filter2D rounds the other way.
bool same_pixels(float r, std::string& why, int64_t& differing) {
    picture* p = filled_picture();
    if (p == nullptr) {
        why = "no picture";
        return false;
    }
    const Rect all{0, 0, kSide, kSide};
    if (!elliptic_alpha_blur(p, all, r, kAngle, kThinness)) {
        release_picture(p);
        why = "blur failed";
        return false;
    }
    std::vector<uint32_t> got(size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        slot_database(p->image_plane)->pb_get(short(y), 0, kSide, &got[size_t(y) * kSide]);
    release_picture(p);
    const std::vector<kernel_row> k = kernel_rows(r, kAngle, kThinness);
    const int64_t area = kernel_area(k);
    for (int band : {0, kSide / 2 - 4, kSide - 8})
        for (int y = band; y < band + 8; ++y)
            for (int x = 0; x < kSide; ++x) {
                const uint32_t want = uint32_t((kernel_sum(k, x, y) + area / 2) / area) << 24;
                if ((got[size_t(y) * kSide + size_t(x)] & 0xFF000000u) != want) {
                    why = "the blur and the plain sum differ at " + std::to_string(x) + ", " +
                          std::to_string(y);
                    return false;
                }
            }
    opencv_side peer(r);
    peer.blur();
    differing = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const int ours = int(got[size_t(y) * kSide + size_t(x)] >> 24), theirs = peer.at(x, y);
            if (ours == theirs) continue;
            const double mean = double(kernel_sum(k, x, y)) / double(area);
            if (std::abs(ours - theirs) > 1 || std::fabs(mean - std::floor(mean) - 0.5) > kNearHalf) {
                char text[160];
                std::snprintf(text, sizeof text, "filter2D gives %d, the blur %d at %d, %d (exact mean %.4f)",
                              theirs, ours, x, y, mean);
                why = text;
                return false;
            }
            ++differing;
        }
    return true;
}

// Each radius is checked once, by whichever of the two runs first.
bool checked(benchmark::State& state) {
    static std::vector<int> passed;
    const int r = int(state.range(0));
    if (std::find(passed.begin(), passed.end(), r) != passed.end()) return true;
    if (!init_tiles()) {
        state.SkipWithError("tile library");
        return false;
    }
    std::string why;
    int64_t differing = 0;
    if (!same_pixels(float(r), why, differing)) {
        state.SkipWithError(why.c_str());
        return false;
    }
    std::printf("radius %d: %lld pixels where filter2D rounds a mean within %.4f of a half the other way\n",
                r, static_cast<long long>(differing), kNearHalf);
    passed.push_back(r);
    return true;
}

void BM_shadow_blur(benchmark::State& state) {
    const float r = float(state.range(0));
    if (!checked(state)) return;
    const Rect all{0, 0, kSide, kSide};
    for (auto _ : state) {
        state.PauseTiming();
        picture* p = filled_picture();
        state.ResumeTiming();
        if (p == nullptr || !elliptic_alpha_blur(p, all, r, kAngle, kThinness))
            return state.SkipWithError("blur failed");
        state.PauseTiming();
        release_picture(p);
        state.ResumeTiming();
    }
}

void BM_opencv_filter2D(benchmark::State& state) {
    if (!checked(state)) return;
    opencv_side peer(float(state.range(0)));
    for (auto _ : state) {
        peer.blur();
        benchmark::DoNotOptimize(peer.out.data);
    }
}

BENCHMARK(BM_shadow_blur)->Arg(5)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_opencv_filter2D)->Arg(5)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    cv::setNumThreads(0); // OpenCV's own loops run on the calling thread alone, as the blur does
    return run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        std::printf("\nfilter2D time / blur time (above 1: the blur is faster)\n");
        for (int r : {5, 25, 100}) {
            const std::string arg = "/" + std::to_string(r);
            const double ours = reporter.time_of("BM_shadow_blur" + arg);
            const double peer = reporter.time_of("BM_opencv_filter2D" + arg);
            if (ours > 0 && peer > 0) std::printf("  radius %3d  %.2f\n", r, peer / ours);
        }
    });
}
