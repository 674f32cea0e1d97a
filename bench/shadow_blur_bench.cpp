// The drop shadow's elliptical blur over a 2048 x 2048 picture at radii 5, 25 and 100 (a turned, thin
// ellipse), beside a plain reference measured in the same run: each output pixel the sum of the top bytes
// under the same kernel, pixel by pixel. Both are checked to give the same pixels first. The running sums
// cost one step per kernel row, so the time per pixel grows with the radius far slower than the plain
// sum's, which grows with the kernel's area.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

// The plain blur of rows y0 to y1: every output pixel sums the top bytes under its kernel (rows beyond
// the picture repeat its edge rows, columns beyond it are transparent).
void plain_blur(const std::vector<uint32_t>& src, std::vector<uint32_t>& out, float r, int y0, int y1) {
    const std::vector<kernel_row> k = kernel_rows(r, kAngle, kThinness);
    int64_t area = 0;
    for (const kernel_row& row : k)
        area += row.width;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < kSide; ++x) {
            int64_t sum = 0;
            for (const kernel_row& row : k) {
                const uint32_t* line = &src[size_t(std::clamp(y + row.v, 0, kSide - 1)) * kSide];
                for (int i = 0, sx = x + row.start; i < row.width; ++i, ++sx)
                    sum += (sx < 0 || sx >= kSide) ? 255 : line[sx] >> 24;
            }
            const size_t at = size_t(y) * kSide + size_t(x);
            out[at] = uint32_t((sum + area / 2) / area) << 24 | (src[at] & 0xFFFFFF);
        }
}

// The plain sum's cost grows with the kernel's area: it is timed over a band of rows as tall as keeps
// one pass near a second, and reported per pixel.
int plain_band(float r) {
    return r <= 5 ? kSide : r <= 25 ? 128 : 16;
}

// Before anything is timed: the blur and the plain sum agree on every pixel of bands at the top, in the
// middle and at the bottom of the picture.
bool same_pixels(float r) {
    picture* p = filled_picture();
    if (p == nullptr) return false;
    const Rect all{0, 0, kSide, kSide};
    const bool blurred = elliptic_alpha_blur(p, all, r, kAngle, kThinness);
    std::vector<uint32_t> want(size_t(kSide) * kSide);
    std::vector<uint32_t> row(kSide);
    bool same = blurred;
    for (int band : {0, kSide / 2 - 4, kSide - 8}) {
        plain_blur(source().pixels, want, r, band, band + 8);
        for (int y = band; same && y < band + 8; ++y) {
            slot_database(p->image_plane)->pb_get(short(y), 0, kSide, row.data());
            for (int x = 0; same && x < kSide; ++x)
                same = row[size_t(x)] == want[size_t(y) * kSide + size_t(x)];
        }
    }
    release_picture(p);
    return same;
}

void BM_shadow_blur(benchmark::State& state) {
    const float r = float(state.range(0));
    if (!init_tiles()) return state.SkipWithError("tile library");
    static bool checked[128] = {};
    if (!checked[state.range(0)]) {
        if (!same_pixels(r)) return state.SkipWithError("the blur and the plain sum differ");
        checked[state.range(0)] = true;
    }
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

void BM_plain_kernel_sum(benchmark::State& state) {
    const float r = float(state.range(0));
    std::vector<uint32_t> out(size_t(kSide) * kSide);
    const int band = plain_band(r);
    for (auto _ : state) {
        plain_blur(source().pixels, out, r, kSide / 2 - band / 2, kSide / 2 + band / 2);
        benchmark::DoNotOptimize(out.data());
    }
}

BENCHMARK(BM_shadow_blur)->Arg(5)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_plain_kernel_sum)->Arg(5)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        const double pixels = double(kSide) * kSide;
        for (int r : {5, 25, 100}) {
            const std::string arg = "/" + std::to_string(r);
            const double ours = reporter.time_of("BM_shadow_blur" + arg + "/iterations:3");
            const double plain = reporter.time_of("BM_plain_kernel_sum" + arg + "/iterations:1");
            if (ours > 0)
                std::printf("elliptical blur, radius %d: %.1f Mpixel/s\n", r, pixels / (ours * 1e3));
            // The plain sum covers a band of rows: its time per pixel is scaled to the whole picture.
            const double plain_whole = plain * double(kSide) / plain_band(float(r));
            if (plain > 0)
                std::printf("plain kernel sum, radius %d: %.2f Mpixel/s\n", r, pixels / (plain_whole * 1e3));
            if (ours > 0 && plain > 0)
                std::printf("ratio (plain time / blur time), radius %d: %.1f\n", r, plain_whole / ours);
        }
    });
}
