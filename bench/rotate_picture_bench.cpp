// Turning a 4096 x 4096 32-bit picture held in memory by 30 degrees, a band of rows at a time as a canvas or
// layer turn samples each plane (bilinear, 16-bit weights), beside libvips's rotate on one thread with its bilinear
// interpolator and pixman's bilinear affine transform. The outputs are compared first over the pixels whose
// four source pixels all lie inside the picture (the edges differ by design): the mean difference must stay
// within a level and the largest within a few.
#include <benchmark/benchmark.h>

#include <pixman.h>
#include <vips/vips.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "EditOps/turn_sampling.h"
#include "ratio_reporter.h"
#include "wave_picture.h"

namespace {

constexpr int kSide = 4096;
constexpr double kDegrees = 30.0;

const std::vector<uint32_t>& source() {
    static const std::vector<uint32_t> p = wave_picture(kSide, 71);
    return p;
}

// The turn about the picture's centre: the turned size and where each new pixel centre comes from.
struct turn_case {
    int side;
    double c, s;
    inverse_turn m;
};

const turn_case& the_turn() {
    static const turn_case t = [] {
        const double a = kDegrees * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
        const int side = int(std::trunc(kSide * c + kSide * s + 0.5));
        const double half = kSide / 2.0, new_half = side / 2.0;
        // (dx, dy) about the new centre comes from (c dx - s dy, s dx + c dy) about the old one.
        return turn_case{side, c, s,
                         inverse_turn{c, -s, half - c * new_half + s * new_half, s, c, half - s * new_half - c * new_half}};
    }();
    return t;
}

bool ours(std::vector<uint32_t>& out) {
    const turn_case& t = the_turn();
    out.resize(size_t(t.side) * t.side);
    constexpr int kBand = 16; // as a canvas turn samples them
    for (int y = 0; y < t.side; y += kBand)
        sample_turned_rows(source().data(), kSide, kSide, t.m, true, 0, y, std::min(kBand, t.side - y), t.side,
                           out.data() + size_t(y) * t.side);
    return true;
}

// libvips turns clockwise on the screen for a positive angle, ours counter-clockwise; its output is the
// turned picture's bounding box, cropped here to ours about the same centre.
bool vips(std::vector<uint32_t>& out, int* vips_side) {
    const std::vector<uint32_t>& in = source();
    VipsImage* image = vips_image_new_from_memory(in.data(), in.size() * 4, kSide, kSide, 4, VIPS_FORMAT_UCHAR);
    if (image == nullptr) return false;
    VipsImage* turned = nullptr;
    bool ok = vips_rotate(image, &turned, -kDegrees, "interpolate", vips_interpolate_bilinear_static(), nullptr) == 0;
    if (ok) {
        size_t size = 0;
        void* bytes = vips_image_write_to_memory(turned, &size);
        const int w = vips_image_get_width(turned), h = vips_image_get_height(turned);
        ok = bytes != nullptr && size == size_t(w) * h * 4;
        if (ok && vips_side != nullptr) {
            *vips_side = w;
            out.resize(size_t(w) * h);
            std::memcpy(out.data(), bytes, size);
        }
        g_free(bytes);
        g_object_unref(turned);
    }
    g_object_unref(image);
    return ok;
}

bool pixman(std::vector<uint32_t>& out) {
    const turn_case& t = the_turn();
    const std::vector<uint32_t>& in = source();
    out.assign(size_t(t.side) * t.side, 0);
    pixman_image_t* from =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, const_cast<uint32_t*>(in.data()), kSide * 4);
    pixman_image_t* to = pixman_image_create_bits(PIXMAN_a8r8g8b8, t.side, t.side, out.data(), t.side * 4);
    if (from == nullptr || to == nullptr) return false;
    pixman_transform_t m;
    const auto f = [](double v) { return pixman_double_to_fixed(v); };
    pixman_transform_init_identity(&m);
    m.matrix[0][0] = f(t.m.xx);
    m.matrix[0][1] = f(t.m.xy);
    m.matrix[0][2] = f(t.m.x0);
    m.matrix[1][0] = f(t.m.yx);
    m.matrix[1][1] = f(t.m.yy);
    m.matrix[1][2] = f(t.m.y0);
    pixman_image_set_transform(from, &m);
    pixman_image_set_filter(from, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(from, PIXMAN_REPEAT_NONE);
    pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, t.side, t.side);
    pixman_image_unref(from);
    pixman_image_unref(to);
    return true;
}

// Ours against a peer's output of side `peer_side` (centred on ours), over the pixels whose source point
// lies a pixel or more inside the picture: the mean and largest channel difference, printed once.
bool agree(const char* what, const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int peer_side,
           std::string& why) {
    const turn_case& t = the_turn();
    const int shift = (peer_side - t.side) / 2;
    double sum = 0;
    long count = 0;
    int most = 0;
    for (int y = 0; y < t.side; ++y)
        for (int x = 0; x < t.side; ++x) {
            const double cx = x + 0.5, cy = y + 0.5;
            const double u = t.m.xx * cx + t.m.xy * cy + t.m.x0, v = t.m.yx * cx + t.m.yy * cy + t.m.y0;
            if (u < 2 || v < 2 || u > kSide - 2 || v > kSide - 2) continue;
            const int px = x + shift, py = y + shift;
            if (px < 0 || py < 0 || px >= peer_side || py >= peer_side) continue;
            const uint32_t p = a[size_t(y) * t.side + x], q = b[size_t(py) * peer_side + px];
            for (int s = 0; s < 32; s += 8) {
                const int d = std::abs(int((p >> s) & 0xff) - int((q >> s) & 0xff));
                sum += d;
                most = std::max(most, d);
            }
            ++count;
        }
    const double mean = count > 0 ? sum / (4.0 * double(count)) : 99;
    std::printf("%s: mean difference %.3f levels, largest %d, over %ld pixels\n", what, mean, most, count);
    if (mean > 1.0 || most > 8) {
        char text[96];
        std::snprintf(text, sizeof text, "outputs differ: mean %.3f, largest %d", mean, most);
        why = text;
        return false;
    }
    return true;
}

// Compared once per peer, before any timing.
bool checked(int peer, std::string& why) {
    static int verdicts[3] = {};
    int& v = verdicts[peer];
    if (v == 0) {
        std::vector<uint32_t> a, b;
        int side = the_turn().side;
        const bool ok = ours(a) && (peer == 1 ? vips(b, &side) : pixman(b));
        v = ok && agree(peer == 1 ? "30 degrees against libvips" : "30 degrees against pixman", a, b, side, why)
                ? 1
                : 2;
        if (!ok) why = "a turn failed";
    }
    return v == 1;
}

void BM_rotate_picture(benchmark::State& state) {
    std::string why;
    if (!checked(1, why) || !checked(2, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    std::vector<uint32_t> out;
    for (auto _ : state)
        benchmark::DoNotOptimize(ours(out));
}

void BM_vips_rotate(benchmark::State& state) {
    std::string why;
    if (!checked(1, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    std::vector<uint32_t> out;
    int side = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(vips(out, &side));
}

void BM_pixman_affine(benchmark::State& state) {
    std::string why;
    if (!checked(2, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    std::vector<uint32_t> out;
    for (auto _ : state)
        benchmark::DoNotOptimize(pixman(out));
}

BENCHMARK(BM_rotate_picture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_vips_rotate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_pixman_affine)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (VIPS_INIT(argv[0]) != 0) return 1;
    vips_concurrency_set(1);
    vips_cache_set_max(0);
    const int code = run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& r) {
        const double mine = r.time_of("BM_rotate_picture"), v = r.time_of("BM_vips_rotate"),
                     p = r.time_of("BM_pixman_affine");
        std::printf("\nratio = peer time / our time (above 1: ours is faster)\n");
        std::printf("  4096 at 30 degrees ours %8.2f ms", mine);
        if (mine > 0 && v > 0) std::printf(", libvips %8.2f ms (ratio %.2f)", v, v / mine);
        if (mine > 0 && p > 0) std::printf(", pixman %8.2f ms (ratio %.2f)", p, p / mine);
        std::printf("\n");
    });
    vips_shutdown();
    return code;
}
