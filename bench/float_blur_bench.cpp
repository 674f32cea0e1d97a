// Blurring a 2048 x 2048 plane of floats by amounts 2, 8 and 32 through the float pyramid blur
// (blur_picture), beside libvips's gaussblur of the same plane in float on one thread with sigma 0.41 x
// amount, about the spread of the blur's levels. Both outputs are compared first and their differences
// printed: levels of doubling spacing are no exact gaussian, so the peer is a yardstick for speed, not an
// oracle.
#include <benchmark/benchmark.h>

#include <vips/vips.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "PixelPasses/float_blur.h"
#include "ratio_reporter.h"
#include "scratch_tiles.h"

namespace {

// Both benchmarks share one lazily built fixture, which holds a generated float plane as a flat
// vector and two tile-backed planes, one to blur and one as scratch. Before its timed loop, each
// benchmark run blurs that source through both libraries and measures how far they differ; a
// missing plane or a libvips error skips the run, while a large difference does not. Our blur
// overwrites its plane, so the source is written back before each timed pass. The times collected
// by the reporter become throughputs and a ratio after the runs.
constexpr int kSide = 2048;
constexpr double kCells = double(kSide) * kSide;

// A lightness plane: a ramp, hard-edged squares and fine waves, in 0 .. 1.
std::vector<float> generated_plane() {
    // The three terms span 0 to 0.3, 0 or 0.4, and 0 to 0.3, so their sum stays within 0 .. 1
    // without clamping.
    std::vector<float> cells(size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            cells[size_t(y) * kSide + size_t(x)] =
                float(0.3 * x / (kSide - 1) + (((x / 64 + y / 64) % 2) ? 0.4 : 0.0) +
                      0.15 * (1 + std::sin(x * 0.3) * std::cos(y * 0.17)));
    return cells;
}

struct fixture {
    picture pic{};
    picture_database plane{}, scratch{};
    std::vector<float> source = generated_plane();
    bool ready = false;

    fixture() {
        pic.height = pic.width = kSide;
        // The scratch tiles must start before either plane is made; the && chain stops at the
        // first failure and leaves ready false.
        ready = start_scratch_tiles("float-blur-bench") &&
                make_plane_slot(plane, &pic, kSide, kSide, 0, tdt_pixels, 0, 0) &&
                make_plane_slot(scratch, &pic, kSide, kSide, 0, tdt_pixels, 0, 0);
    }
    void reset() {
        // The database moves 32-bit cells, so each float row passes through as its raw bits, with
        // no conversion to pixels.
        for (int y = 0; y < kSide; ++y)
            slot_database(plane)->pb_put(
                short(y), 0, kSide, reinterpret_cast<const uint32_t*>(source.data() + size_t(y) * kSide));
    }
    // The context is set up and freed on each call, so that cost is part of the measured time.
    void blur(float amount) {
        blur_context c;
        blur_context_init(&c);
        const Rect all{0, 0, kSide, kSide};
        blur_picture(&c, acquire_database_ref(plane), acquire_database_ref(scratch), &all, amount, nullptr);
        blur_context_free(&c);
    }
    std::vector<float> result() {
        std::vector<float> out(source.size());
        for (int y = 0; y < kSide; ++y)
            slot_database(plane)->pb_get(short(y), 0, kSide,
                                         reinterpret_cast<uint32_t*>(out.data() + size_t(y) * kSide));
        return out;
    }
};

fixture& the_fixture() {
    static fixture f;
    return f;
}

// The image wraps the caller's memory without copying, so the input must outlive the call. A null
// copy runs the same blur but drops the pixels, as the timed loop does.
bool vips_blur(const std::vector<float>& in, int amount, std::vector<float>* copy) {
    VipsImage* image =
        vips_image_new_from_memory(in.data(), in.size() * 4, kSide, kSide, 1, VIPS_FORMAT_FLOAT);
    if (image == nullptr) return false;
    VipsImage* blurred = nullptr;
    bool ok = vips_gaussblur(image, &blurred, 0.41 * amount, "precision", VIPS_PRECISION_FLOAT, nullptr) == 0;
    if (ok) {
        size_t size = 0;
        // libvips evaluates lazily: the gaussblur call only builds the pipeline, and writing to
        // memory computes the pixels.
        void* bytes = vips_image_write_to_memory(blurred, &size);
        ok = bytes != nullptr && size == in.size() * 4;
        if (ok && copy != nullptr) std::memcpy(copy->data(), bytes, size);
        g_free(bytes);
        g_object_unref(blurred);
    }
    g_object_unref(image);
    return ok;
}

// Ours and libvips's blurred planes side by side: largest and mean difference.
bool outputs_compared(int amount, std::string& why) {
    fixture& f = the_fixture();
    if (!f.ready) {
        why = "no planes";
        return false;
    }
    f.reset();
    f.blur(float(amount));
    const std::vector<float> ours = f.result();
    std::vector<float> peer(ours.size());
    if (!vips_blur(f.source, amount, &peer)) {
        why = vips_error_buffer();
        return false;
    }
    double most = 0, sum = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
        const double d = std::fabs(double(ours[i]) - double(peer[i]));
        most = std::max(most, d);
        sum += d;
    }
    // The library may call a benchmark several times while it settles on an iteration count, so
    // each amount prints once. The amount is the index and must stay below 64.
    static bool said[64];
    if (!said[amount]) {
        said[amount] = true;
        std::printf("amount %d (sigma %.2f): largest difference %.4f, mean %.5f (values 0 .. 1)\n", amount,
                    0.41 * amount, most, sum / double(ours.size()));
    }
    return true;
}

fixture* compared_fixture(benchmark::State& state) {
    std::string why;
    if (outputs_compared(int(state.range(0)), why)) return &the_fixture();
    state.SkipWithError(why.c_str());
    return nullptr;
}

void BM_blur_picture(benchmark::State& state) {
    const int amount = int(state.range(0));
    fixture* compared = compared_fixture(state);
    if (compared == nullptr) return;
    for (auto _ : state) {
        // Without this untimed restore, every pass after the first would blur an already blurred
        // plane.
        state.PauseTiming();
        compared->reset();
        state.ResumeTiming();
        compared->blur(float(amount));
    }
}

void BM_vips_gaussblur_float(benchmark::State& state) {
    const int amount = int(state.range(0));
    fixture* compared = compared_fixture(state);
    if (compared == nullptr) return;
    for (auto _ : state)
        if (!vips_blur(compared->source, amount, nullptr)) {
            state.SkipWithError(vips_error_buffer());
            break;
        }
}

BENCHMARK(BM_blur_picture)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_vips_gaussblur_float)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (VIPS_INIT(argv[0]) != 0) return 1;
    vips_concurrency_set(1);
    // With no operation cache, nothing computed in one iteration is kept for the next.
    vips_cache_set_max(0);
    const int code = run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& r) {
        std::printf(
            "\nMcell/s of the 2048 x 2048 float plane; ratio = libvips time / our time (above 1: ours "
            "is faster)\n");
        // These amounts must match the registered arguments, since the lookup uses names such as
        // "BM_blur_picture/8".
        for (int amount : {2, 8, 32}) {
            const std::string arg = "/" + std::to_string(amount);
            const double ours = r.time_of("BM_blur_picture" + arg),
                         peer = r.time_of("BM_vips_gaussblur_float" + arg);
            // Times are in milliseconds: at 10 ms for ours and 20 ms for libvips, 4.19 Mcells give
            // 419.4 and 209.7 Mcell/s, ratio 2.00.
            if (ours > 0 && peer > 0)
                std::printf("  amount %2d: ours %.1f Mcell/s, libvips %.1f Mcell/s, ratio %.2f\n", amount,
                            kCells / 1e6 / (ours / 1e3), kCells / 1e6 / (peer / 1e3), peer / ours);
        }
    });
    vips_shutdown();
    return code;
}
