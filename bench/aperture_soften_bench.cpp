// Softening a 2048 x 2048 picture by the aperture (the mean of a disc of radius 3, 8 and 32 around each
// pixel, Effects/aperture_filter.h), beside libvips's integer convolution with the same disc as its mask
// on one thread. Both outputs are compared first: the colour bytes should lie within 1 level of each
// other (the two round their means each their own way); the largest and mean differences are printed.
#include <benchmark/benchmark.h>

#include <vips/vips.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Effects/aperture_filter.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "edge_detail_picture.h"
#include "ratio_reporter.h"
#include "scratch_tiles.h"

namespace {

// The reset and read-back loops narrow each row number to short, so the side must stay at or below
// 32768.
constexpr int kSide = 2048;
constexpr double kPixels = double(kSide) * kSide;

// One picture shared by both benchmarks. The source pixels are never changed, while the canvas is
// softened in place, so reset() has to come before each soften() whose result or time matters.
struct aperture_fixture {
    canvas* doc = nullptr;
    std::vector<uint32_t> source = edge_detail_picture(kSide);
    bool ready = false;

    aperture_fixture() {
        set_alerts_silenced(true);
        // Leaving early keeps doc null and ready false; reset(), soften() and result() use doc
        // unchecked, so callers test ready first.
        if (!start_scratch_tiles("aperture-soften-bench")) return;
        doc = new_canvas(kSide, kSide, nullptr, 0x00FFFFFF, false);
        current_canvas = doc;
        ready = doc != nullptr;
    }
    void reset() {
        for (int y = 0; y < kSide; ++y)
            slot_database(doc->image_plane)->pb_put(short(y), 0, kSide, source.data() + size_t(y) * kSide);
    }
    bool soften(float radius) {
        return apply_focus_filter(aperture_soften, doc, Rect{0, 0, kSide, kSide}, radius, 1, 1, 0, 0);
    }
    std::vector<uint32_t> result() {
        std::vector<uint32_t> out(source.size());
        for (int y = 0; y < kSide; ++y)
            slot_database(doc->image_plane)->pb_get(short(y), 0, kSide, out.data() + size_t(y) * kSide);
        return out;
    }
};

// Built on the first call and then kept, so the canvas is set up once however many benchmarks run.
aperture_fixture& the_fixture() {
    static aperture_fixture f;
    return f;
}

// The disc of the radius as a libvips mask: ones at the disc's offsets, the centre at the matrix's middle
// (columns x_min .. x_max, rows top .. bottom), scaled by the disc's pixel count.
VipsImage* disc_mask(float radius) {
    std::vector<aperture_row> rows(kMostApertureRows);
    const aperture_shape shape = aperture_shape_of(radius, rows.data());
    // The width is made odd and symmetric about offset 0 even if the disc is not: x_min -3 with
    // x_max 2 still gives 2 * 3 + 1 = 7 columns.
    const int width = 2 * std::max(-shape.x_min, int(shape.x_max)) + 1, height = shape.bottom - shape.top + 1;
    VipsImage* mask = vips_image_new_matrix(width, height);
    if (mask == nullptr) return nullptr;
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            *VIPS_MATRIX(mask, i, j) = 0.0;
    // With 7 columns the centre is column 3, so a row starting at offset -3 begins at column 0.
    const int centre = width / 2;
    for (int k = 0; k < shape.rows; ++k)
        for (int n = 0; n < rows[size_t(k)].count; ++n)
            *VIPS_MATRIX(mask, centre + rows[size_t(k)].x_offset + n, k) = 1.0;
    // libvips divides the weighted sum by "scale", which turns the ones into a mean: 29 pixels of
    // value 200 sum to 5800, and 5800 / 29 is 200 again.
    vips_image_set_double(mask, "scale", double(shape.total));
    vips_image_set_double(mask, "offset", 0.0);
    return mask;
}

// Convolves all four bytes of each pixel as separate bands. When copy is given it must already
// hold as many pixels as the input; null leaves the result uncopied, as the timed runs do.
bool vips_disc_soften(const std::vector<uint32_t>& in, float radius, std::vector<uint32_t>* copy) {
    // libvips refers to these pixels without copying them, so the vector must outlive the image.
    VipsImage* image =
        vips_image_new_from_memory(in.data(), in.size() * 4, kSide, kSide, 4, VIPS_FORMAT_UCHAR);
    VipsImage* mask = disc_mask(radius);
    if (image == nullptr || mask == nullptr) {
        if (image) g_object_unref(image);
        if (mask) g_object_unref(mask);
        return false;
    }
    VipsImage* softened = nullptr;
    bool ok = vips_convi(image, &softened, mask, nullptr) == 0;
    if (ok) {
        size_t size = 0;
        // vips_convi only sets up the operation; the pixels are computed here, so a timing without
        // this call would miss the convolution itself. The returned buffer belongs to the caller
        // and is released with g_free.
        void* bytes = vips_image_write_to_memory(softened, &size);
        ok = bytes != nullptr && size == in.size() * 4;
        if (ok && copy != nullptr) std::memcpy(copy->data(), bytes, size);
        g_free(bytes);
        g_object_unref(softened);
    }
    g_object_unref(mask);
    g_object_unref(image);
    return ok;
}

// Ours and libvips's softened colours side by side: the largest and mean difference of the colour bytes.
bool outputs_compared(int radius, std::string& why) {
    aperture_fixture& f = the_fixture();
    if (!f.ready) {
        why = "no picture";
        return false;
    }
    f.reset();
    if (!f.soften(float(radius))) {
        why = "the aperture soften failed";
        return false;
    }
    const std::vector<uint32_t> ours = f.result();
    std::vector<uint32_t> peer(ours.size());
    if (!vips_disc_soften(f.source, float(radius), &peer)) {
        why = vips_error_buffer();
        return false;
    }
    int most = 0;
    double sum = 0;
    // Shifts 0, 8 and 16 cover the three colour bytes; the top byte is left out of the comparison.
    for (size_t i = 0; i < ours.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8) {
            const int d = std::abs(int((ours[i] >> shift) & 0xFF) - int((peer[i] >> shift) & 0xFF));
            most = std::max(most, d);
            sum += d;
        }
    // The benchmark library may enter a benchmark function several times while it settles the
    // iteration count, so each radius is reported once. The radius is the index and must stay
    // below 64.
    static bool said[64];
    if (!said[radius]) {
        said[radius] = true;
        // A difference above 1 level is only marked in the printout; the benchmark still runs.
        std::printf("radius %d: largest difference %d levels, mean %.4f%s\n", radius, most,
                    sum / double(ours.size() * 3), most <= 1 ? "" : "  (more than 1 level)");
    }
    return true;
}

// Runs the comparison before the timing loop starts. On null the state already carries the error,
// and the caller must return without timing.
aperture_fixture* compared_fixture(benchmark::State& state) {
    std::string why;
    if (outputs_compared(int(state.range(0)), why)) return &the_fixture();
    state.SkipWithError(why.c_str());
    return nullptr;
}

void BM_aperture_soften(benchmark::State& state) {
    const int radius = int(state.range(0));
    aperture_fixture* compared = compared_fixture(state);
    if (compared == nullptr) return;
    aperture_fixture& f = *compared;
    for (auto _ : state) {
        // Restoring the picture stays off the clock, yet is needed each time, or later iterations
        // would soften an already softened picture.
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
        if (!f.soften(float(radius))) {
            state.SkipWithError("the aperture soften failed");
            break;
        }
    }
}

// The source is only read, so nothing needs restoring between iterations. The time includes
// building the mask and allocating the output.
void BM_vips_convi(benchmark::State& state) {
    const int radius = int(state.range(0));
    aperture_fixture* compared = compared_fixture(state);
    if (compared == nullptr) return;
    aperture_fixture& f = *compared;
    for (auto _ : state)
        if (!vips_disc_soften(f.source, float(radius), nullptr)) {
            state.SkipWithError(vips_error_buffer());
            break;
        }
}

BENCHMARK(BM_aperture_soften)->Arg(3)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_vips_convi)->Arg(3)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Must precede every other libvips call.
    if (VIPS_INIT(argv[0]) != 0) return 1;
    vips_concurrency_set(1);
    // Every run evaluates its convolution again instead of finding the last one in the operation cache.
    vips_cache_set_max(0);
    const int code = run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& r) {
        std::printf("\nMpixel/s of the 2048 x 2048 picture; ratio = libvips time / our time (above 1: ours "
                    "is faster)\n");
        // These radii must match the registered arguments, since the times are looked up by names
        // such as "BM_vips_convi/8".
        for (int radius : {3, 8, 32}) {
            const std::string arg = "/" + std::to_string(radius);
            const double ours = r.time_of("BM_aperture_soften" + arg),
                         peer = r.time_of("BM_vips_convi" + arg);
            // Times are in milliseconds: 4.19 Mpixel in 20 ms is about 210 Mpixel/s, and a libvips
            // time of 40 ms then gives a ratio of 2.
            if (ours > 0 && peer > 0)
                std::printf("  radius %2d: ours %.1f Mpixel/s, libvips %.1f Mpixel/s, ratio %.2f\n", radius,
                            kPixels / 1e6 / (ours / 1e3), kPixels / 1e6 / (peer / 1e3), peer / ours);
        }
    });
    vips_shutdown();
    return code;
}
