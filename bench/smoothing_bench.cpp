// Softening a 2048 x 2048 picture by radii 2, 8 and 32 through the smoothing passes (soften_pixels), and
// blurring a 2048 x 2048 plane of floats by amounts 2, 8 and 32 through the float pyramid blur
// (blur_picture), each beside libvips's gaussblur of the same cells on one thread (in 8-bit integers and in
// float) with sigma 0.41 x radius, about the spread of the passes' schedule. Both outputs are compared first
// and their differences printed: passes of doubling spacing are no exact gaussian, so the peer is a
// yardstick for speed, not an oracle.
#include <benchmark/benchmark.h>

#include <vips/vips.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "PixelPasses/float_blur.h"
#include "PixelPasses/smoothing_drivers.h"
#include "edge_detail_picture.h"
#include "ratio_reporter.h"
#include "scratch_tiles.h"

namespace {

// Row numbers are cast to short when rows are put and got, so the side cannot pass 32768 without
// the last rows wrapping to negative numbers.
constexpr int kSide = 2048;
constexpr double kPixels = double(kSide) * kSide;

// The source vector stays unchanged while image is softened in place, so the same start can be put
// back before each run and libvips can read the very cells ours began with.
struct fixture {
    picture pic{};
    picture_database image{}, scratch{};
    std::vector<uint32_t> source = edge_detail_picture(kSide);
    bool ready = false;

    fixture() {
        pic.height = pic.width = kSide;
        // The chain stops at the first failure: no plane is asked for unless the scratch tiles
        // started, and ready stays false if either plane is missing. Callers test ready before
        // they touch a plane.
        ready = start_scratch_tiles("smoothing-bench") &&
                make_plane_slot(image, &pic, kSide, kSide, 0, tdt_pixels, 0, 0) &&
                make_plane_slot(scratch, &pic, kSide, kSide, 0xFF000000u, tdt_pixels, 0, 0);
    }
    void reset() {
        for (int y = 0; y < kSide; ++y)
            slot_database(image)->pb_put(short(y), 0, kSide, source.data() + size_t(y) * kSide);
    }
    // Softens image in place, with scratch as the second plane. The context is made and freed
    // within the call, so a timed run includes that cost.
    void soften(float radius) {
        smoothing_pass_context c;
        smoothing_context_init(&c);
        const Rect all{0, 0, kSide, kSide};
        soften_pixels(&c, &pic, acquire_database_ref(image), acquire_database_ref(scratch), &all, radius,
                      nullptr, 0);
        smoothing_context_free(&c);
    }
    // Copies the rows end to end with no gap, so cell y * kSide + x here is the same pixel as that
    // cell in source and in libvips's output.
    std::vector<uint32_t> result() {
        std::vector<uint32_t> out(source.size());
        for (int y = 0; y < kSide; ++y)
            slot_database(image)->pb_get(short(y), 0, kSide, out.data() + size_t(y) * kSide);
        return out;
    }
};

// Built on the first call, which comes from a benchmark already running, and then shared by each
// radius and by both 8-bit benchmarks.
fixture& the_fixture() {
    static fixture f;
    return f;
}

// A lightness plane: a ramp, hard-edged squares and fine waves, in 0 .. 1.
std::vector<float> generated_plane() {
    std::vector<float> cells(size_t(kSide) * kSide);
    // The ramp reaches 0.3, the squares add 0.4 and the waves run from 0 to 0.3, so the sum stays
    // within 0 .. 1. At x = 70, y = 10 the square indices are 1 and 0, an odd sum, which adds 0.4;
    // at x = 70, y = 70 they are 1 and 1, which adds nothing.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            cells[size_t(y) * kSide + size_t(x)] =
                float(0.3 * x / (kSide - 1) + (((x / 64 + y / 64) % 2) ? 0.4 : 0.0) +
                      0.15 * (1 + std::sin(x * 0.3) * std::cos(y * 0.17)));
    return cells;
}

// The float counterpart of fixture: each 32-bit cell of the planes carries the bits of one float
// instead of four colour bytes.
struct float_fixture {
    picture pic{};
    picture_database plane{}, scratch{};
    std::vector<float> source = generated_plane();
    bool ready = false;

    float_fixture() {
        pic.height = pic.width = kSide;
        ready = start_scratch_tiles("smoothing-bench") &&
                make_plane_slot(plane, &pic, kSide, kSide, 0, tdt_pixels, 0, 0) &&
                make_plane_slot(scratch, &pic, kSide, kSide, 0, tdt_pixels, 0, 0);
    }
    // The floats go in bit for bit, without conversion; this relies on a float being as wide as a
    // uint32_t. result() reads them back the same way.
    void reset() {
        for (int y = 0; y < kSide; ++y)
            slot_database(plane)->pb_put(
                short(y), 0, kSide, reinterpret_cast<const uint32_t*>(source.data() + size_t(y) * kSide));
    }
    // Blurs plane in place, so a second call without reset() would blur the blurred values again.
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

float_fixture& the_float_fixture() {
    static float_fixture f;
    return f;
}

// libvips's gaussblur of kSide x kSide cells of `bands` values of the format, into copy when given.
bool vips_blur(const void* in, int bands, VipsBandFormat format, VipsPrecision precision, int radius,
               void* copy) {
    // Four bytes a cell holds for both callers: four bands of one byte, or one band of a 4-byte
    // float. A format of another size would need this changed.
    const size_t expected = size_t(kSide) * kSide * 4;
    // libvips does not copy these cells but reads them from the caller's memory, so they must
    // outlive the image, which is released before the return.
    VipsImage* image = vips_image_new_from_memory(in, expected, kSide, kSide, bands, format);
    if (image == nullptr) return false;
    VipsImage* blurred = nullptr;
    // Radius 8 gives a sigma of 3.28. This call mostly sets the blur up, as libvips computes
    // pixels when they are asked for.
    bool ok = vips_gaussblur(image, &blurred, 0.41 * radius, "precision", precision, nullptr) == 0;
    if (ok) {
        size_t size = 0;
        // Writing the result out is what makes libvips compute the pixels, so it is done even when
        // no copy is wanted; otherwise a timed run would measure little but the set-up.
        void* bytes = vips_image_write_to_memory(blurred, &size);
        // The size is checked before the copy, as the caller's buffer holds just the expected
        // number of bytes.
        ok = bytes != nullptr && size == expected;
        if (ok && copy != nullptr) std::memcpy(copy, bytes, size);
        // g_free accepts null, so this also serves when the write failed. The blurred image is
        // released only here, as it exists only if the blur call succeeded.
        g_free(bytes);
        g_object_unref(blurred);
    }
    g_object_unref(image);
    return ok;
}

// Each pixel's four bytes go in as four bands and come out in the same order, so the words can be
// compared directly. The top byte is blurred too, though the comparison leaves it out.
bool vips_soften(const std::vector<uint32_t>& in, int radius, std::vector<uint32_t>* copy) {
    return vips_blur(in.data(), 4, VIPS_FORMAT_UCHAR, VIPS_PRECISION_INTEGER, radius,
                     copy != nullptr ? copy->data() : nullptr);
}

bool vips_float_blur(const std::vector<float>& in, int amount, std::vector<float>* copy) {
    return vips_blur(in.data(), 1, VIPS_FORMAT_FLOAT, VIPS_PRECISION_FLOAT, amount,
                     copy != nullptr ? copy->data() : nullptr);
}

// Ours and libvips's softened colours side by side: largest and mean difference of the colour bytes.
bool outputs_compared(int radius, std::string& why) {
    // Returns false only if the planes are missing or libvips fails. The size of the difference is
    // printed and never fails the run.
    fixture& f = the_fixture();
    if (!f.ready) {
        why = "no planes";
        return false;
    }
    // The order matters: image may still hold the softened output of an earlier run, so it is
    // refilled first and read back only after the softening.
    f.reset();
    f.soften(float(radius));
    const std::vector<uint32_t> ours = f.result();
    std::vector<uint32_t> peer(ours.size());
    if (!vips_soften(f.source, radius, &peer)) {
        why = vips_error_buffer();
        return false;
    }
    int most = 0;
    double sum = 0;
    for (size_t i = 0; i < ours.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8) {
            // Both bytes become signed ints before the subtraction, so 0x10 against 0x18 gives 8
            // rather than a wrapped unsigned value.
            const int d = std::abs(int((ours[i] >> shift) & 0xFF) - int((peer[i] >> shift) & 0xFF));
            most = std::max(most, d);
            sum += d;
        }
    // Several runs share a radius, so the line is printed once for each. The radius is the index,
    // so a benchmark argument must lie in 0 .. 63; the same holds for the float table.
    static bool said[64];
    if (!said[radius]) {
        said[radius] = true;
        std::printf("radius %d (sigma %.2f): largest difference %d levels, mean %.3f\n", radius,
                    0.41 * radius, most, sum / double(ours.size() * 3));
    }
    return true;
}

// Ours and libvips's blurred float planes side by side: largest and mean difference.
bool float_outputs_compared(int amount, std::string& why) {
    float_fixture& f = the_float_fixture();
    if (!f.ready) {
        why = "no planes";
        return false;
    }
    f.reset();
    f.blur(float(amount));
    const std::vector<float> ours = f.result();
    std::vector<float> peer(ours.size());
    if (!vips_float_blur(f.source, amount, &peer)) {
        why = vips_error_buffer();
        return false;
    }
    // Differences are taken and summed in double, so that adding up four million small values does
    // not lose them to float rounding.
    double most = 0, sum = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
        const double d = std::fabs(double(ours[i]) - double(peer[i]));
        most = std::max(most, d);
        sum += d;
    }
    static bool said[64];
    if (!said[amount]) {
        said[amount] = true;
        std::printf("float amount %d (sigma %.2f): largest difference %.4f, mean %.5f (values 0 .. 1)\n",
                    amount, 0.41 * amount, most, sum / double(ours.size()));
    }
    return true;
}

// The fixture once both outputs have been compared at the run's radius; null (the run skipped) otherwise.
template <class Fixture>
Fixture* compared(benchmark::State& state, bool (*compare)(int, std::string&), Fixture& (*fixture_of)()) {
    std::string why;
    // The comparison runs before the caller's timing loop, so its cost is not in the figures. It
    // has already built the fixture that is returned here.
    if (compare(int(state.range(0)), why)) return &fixture_of();
    state.SkipWithError(why.c_str());
    return nullptr;
}
fixture* compared_fixture(benchmark::State& state) {
    return compared(state, outputs_compared, the_fixture);
}
float_fixture* compared_float_fixture(benchmark::State& state) {
    return compared(state, float_outputs_compared, the_float_fixture);
}

void BM_soften_pixels(benchmark::State& state) {
    const int radius = int(state.range(0));
    fixture* compared = compared_fixture(state);
    if (compared == nullptr) return;
    fixture& f = *compared;
    for (auto _ : state) {
        // Each run softens in place, so without the refill the second would start from the first
        // one's output. The refill is kept out of the time.
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
        f.soften(float(radius));
    }
}

void BM_vips_gaussblur(benchmark::State& state) {
    const int radius = int(state.range(0));
    fixture* compared = compared_fixture(state);
    if (compared == nullptr) return;
    fixture& f = *compared;
    // libvips only reads the source and writes elsewhere, so no refill or pause is needed. Making
    // its output buffer is part of the time.
    for (auto _ : state)
        if (!vips_soften(f.source, radius, nullptr)) {
            state.SkipWithError(vips_error_buffer());
            break;
        }
}

void BM_blur_picture(benchmark::State& state) {
    const int amount = int(state.range(0));
    float_fixture* f = compared_float_fixture(state);
    if (f == nullptr) return;
    // As in BM_soften_pixels, the plane is refilled outside the timed part before each blur.
    for (auto _ : state) {
        state.PauseTiming();
        f->reset();
        state.ResumeTiming();
        f->blur(float(amount));
    }
}

void BM_vips_gaussblur_float(benchmark::State& state) {
    const int amount = int(state.range(0));
    float_fixture* f = compared_float_fixture(state);
    if (f == nullptr) return;
    for (auto _ : state)
        if (!vips_float_blur(f->source, amount, nullptr)) {
            state.SkipWithError(vips_error_buffer());
            break;
        }
}

// The report in main looks these runs up by name and argument, so a change to the radii here needs
// the same change in its list.
BENCHMARK(BM_soften_pixels)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_vips_gaussblur)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_blur_picture)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_vips_gaussblur_float)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // libvips must be started before any other call to it, including the two settings that follow.
    if (VIPS_INIT(argv[0]) != 0) return 1;
    vips_concurrency_set(1);
    // Every run evaluates its blur again instead of finding the last one in the operation cache.
    vips_cache_set_max(0);
    const int code = run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& r) {
        std::printf("\nMpixel/s of the 2048 x 2048 picture and float plane; ratio = libvips time / our time "
                    "(above 1: ours is faster)\n");
        const struct {
            const char *label, *ours, *peer;
        } rows[] = {{"soften_pixels", "BM_soften_pixels", "BM_vips_gaussblur"},
                    {"blur_picture (float)", "BM_blur_picture", "BM_vips_gaussblur_float"}};
        for (const auto& row : rows)
            for (int radius : {2, 8, 32}) {
                // The library names a run by its function and argument, so radius 8 is found as
                // "BM_soften_pixels/8".
                const std::string arg = "/" + std::to_string(radius);
                const double ours = r.time_of(row.ours + arg), peer = r.time_of(row.peer + arg);
                // A row is printed only when both times are above zero, which also keeps the
                // divisions valid. Times are in milliseconds: 20 ms for 4.19 Mpixel is about 210
                // Mpixel/s, and against 30 ms for libvips the ratio is 1.50.
                if (ours > 0 && peer > 0)
                    std::printf("  %s %2d: ours %.1f Mpixel/s, libvips %.1f Mpixel/s, ratio %.2f\n",
                                row.label, radius, kPixels / 1e6 / (ours / 1e3), kPixels / 1e6 / (peer / 1e3),
                                peer / ours);
            }
    });
    // Comes after the runs and the report, as nothing may use libvips once it is shut down.
    vips_shutdown();
    return code;
}
