// A feathered selection outline on a 2048 x 2048 canvas at feather radii 8 and 32: the frisket renderer
// (scan conversion into a plane of its own, the feather's box passes, the plane laid into the mask)
// beside libvips's gaussblur of the same unfeathered mask on one thread, with the sigma of our box
// passes (the variance of a box of half-width h is h (h + 1) / 3). Both outputs are compared first: they
// must agree to within a few levels, as a box-pass feather and a gaussian do.
#include <benchmark/benchmark.h>

#include <vips/vips.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "EditOps/mask_feather.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Selections/frisket.h"
#include "Selections/frisket_render.h"
#include "ratio_reporter.h"
#include "scratch_tiles.h"

namespace {

// Each benchmark first goes through outputs_agree, so no time is taken at a radius whose two masks
// differ too much. fixture_for builds one canvas and one outline per radius and keeps them for the
// whole run, with the unfeathered mask that libvips blurs. Our side draws into that shared canvas,
// so reset has to come before each render_frisket. main prints throughput from the times the
// reporter collected.
constexpr int kSide = 2048;
constexpr double kPixels = double(kSide) * kSide;

bool init_tiles() {
    if (!start_scratch_tiles("frisket-feather-bench")) return false;
    install_mask_feather();
    return true;
}

// A wavy ring: an outline of 720 points with a hole, over most of the canvas.
frisket* ring_frisket(Fixed radius) {
    auto polygon = [](double r0, double wobble, bool reverse) {
        frisket* f = new_frisket();
        const int n = 720;
        f->point_count = n;
        // One point more than n, because the last repeats the first to close the outline. At i =
        // 720, i % n is 0, so the angle is exactly 0 again and no rounding gap is left.
        f->points = NewHandle((n + 1) * int32_t(sizeof(frisket_point)));
        auto* p = reinterpret_cast<frisket_point*>(*f->points);
        for (int i = 0; i <= n; ++i) {
            const double a = (reverse ? -1 : 1) * 2 * M_PI * (i % n) / n;
            const double r = r0 + wobble * std::sin(9 * a);
            p[i] = frisket_point{Fixed((1024 + r * std::cos(a)) * 65536), Fixed((1024 + r * std::sin(a)) * 65536)};
        }
        // The widest reach of the wave on both axes: for the outer edge 1024 - 940 = 84 and 1024 +
        // 940 = 1964.
        f->bounds[0] = f->bounds[1] = Fixed((1024 - r0 - wobble) * 65536);
        f->bounds[2] = f->bounds[3] = Fixed((1024 + r0 + wobble) * 65536);
        return f;
    };
    frisket* outline = polygon(850, 90, false);
    list_insert_after(outline->holes.prev, as_node(polygon(300, 40, true)));
    outline->flags |= frisket_selected;
    outline->feather_radius = radius;
    return outline;
}

// Makes every pixel black with a top byte of 255, the byte mask_of reads, so each render starts
// from the same mask.
void reset(canvas* c) {
    std::vector<uint32_t> row(kSide, 0xff000000u);
    IPictureDatabase* db = slot_database(c->image_plane);
    for (int y = 0; y < kSide; ++y)
        db->pb_put(short(y), 0, kSide, row.data());
}

std::vector<uint8_t> mask_of(canvas* c) {
    std::vector<uint8_t> out(size_t(kSide) * kSide);
    std::vector<uint32_t> row(kSide);
    IPictureDatabase* db = slot_database(c->image_plane);
    for (int y = 0; y < kSide; ++y) {
        db->pb_get(short(y), 0, kSide, row.data());
        // The mask is the top byte of the pixel: 0x80000000 gives level 128.
        for (int x = 0; x < kSide; ++x)
            out[size_t(y) * kSide + x] = uint8_t(row[size_t(x)] >> 24);
    }
    return out;
}

struct fixture {
    canvas* c = nullptr;
    frisket* path = nullptr;
    std::vector<uint8_t> hard; // the unfeathered mask
};

// Radius 8 has the first slot and any other radius shares the second, so a third radius would need
// a slot of its own.
fixture& fixture_for(int radius) {
    static fixture f[2];
    fixture& x = f[radius == 8 ? 0 : 1];
    if (x.c == nullptr && init_tiles()) {
        x.c = new_canvas(kSide, kSide, nullptr, 0x00FFFFFF, false);
        // The radius stays 0 until the hard mask has been read back, and only then is the real one
        // set. The same outline thus gives both libvips's input and our feathered result.
        x.path = ring_frisket(0);
        if (x.c != nullptr) {
            reset(x.c);
            Rect changed{};
            render_frisket(x.c, x.path, &changed);
            x.hard = mask_of(x.c);
        }
        x.path->feather_radius = radius << 16;
    }
    return x;
}

// The variances of successive box passes add up, so the matching gaussian has the root of their
// sum. Half-widths 3 and 2, for example, give 12/3 + 6/3 = 6 and a sigma of about 2.449.
double sigma_of(int radius) {
    const feather_geometry geo = feather_geometry_of(Rect{0, 0, 1, 1}, radius << 16);
    double variance = 0;
    for (int32_t h : {geo.g, geo.q})
        variance += h * (h + 1) / 3.0;
    return std::sqrt(variance);
}

// The image borrows the bytes of in, which must stay alive until it is released. A copy, when
// asked for, must already have the size of in.
bool vips_feather(const std::vector<uint8_t>& in, int radius, std::vector<uint8_t>* copy) {
    VipsImage* image = vips_image_new_from_memory(in.data(), in.size(), kSide, kSide, 1, VIPS_FORMAT_UCHAR);
    if (image == nullptr) return false;
    VipsImage* blurred = nullptr;
    bool ok = vips_gaussblur(image, &blurred, sigma_of(radius), "min_ampl", 0.005, nullptr) == 0;
    if (ok) {
        size_t size = 0;
        // libvips works on demand: the blur is computed as the pixels are written out here, so
        // this call is needed even when the result is thrown away.
        void* bytes = vips_image_write_to_memory(blurred, &size);
        ok = bytes != nullptr && size == in.size();
        if (ok && copy != nullptr) std::memcpy(copy->data(), bytes, size);
        g_free(bytes);
        g_object_unref(blurred);
    }
    g_object_unref(image);
    return ok;
}

// Ours and libvips's feathered masks side by side: max and mean difference of the levels.
bool outputs_agree(int radius, std::string& why) {
    fixture& f = fixture_for(radius);
    if (f.c == nullptr) {
        why = "no canvas";
        return false;
    }
    // The canvas still holds the hard mask or an earlier render.
    reset(f.c);
    Rect changed{};
    render_frisket(f.c, f.path, &changed);
    const std::vector<uint8_t> ours = mask_of(f.c);
    std::vector<uint8_t> peer(ours.size());
    if (!vips_feather(f.hard, radius, &peer)) {
        why = vips_error_buffer();
        return false;
    }
    int most = 0;
    double sum = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
        const int d = std::abs(int(ours[i]) - int(peer[i]));
        most = std::max(most, d);
        sum += d;
    }
    const double mean = sum / double(ours.size());
    static bool said[2];
    // Both benchmarks call this, and the library may enter each more than once, so the figures are
    // printed once per radius.
    if (!said[radius == 8 ? 0 : 1]) {
        said[radius == 8 ? 0 : 1] = true;
        std::printf("radius %d (sigma %.3f): largest difference %d levels, mean %.4f\n", radius, sigma_of(radius),
                    most, mean);
    }
    // The mean takes in the large flat areas, where the masks hardly differ, so the limit on the
    // largest difference is what catches a local error at the edges.
    if (most > 16 || mean > 0.5) {
        char text[128];
        std::snprintf(text, sizeof text, "outputs differ: largest %d, mean %.3f", most, mean);
        why = text;
        return false;
    }
    return true;
}

void BM_frisket_feather(benchmark::State& state) {
    const int radius = int(state.range(0));
    std::string why;
    if (!outputs_agree(radius, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    fixture& f = fixture_for(radius);
    for (auto _ : state) {
        // Clearing the canvas is our side's preparation only, so it is left out of the time.
        state.PauseTiming();
        reset(f.c);
        state.ResumeTiming();
        Rect changed{};
        render_frisket(f.c, f.path, &changed);
        benchmark::DoNotOptimize(changed);
    }
}

void BM_vips_gaussblur(benchmark::State& state) {
    const int radius = int(state.range(0));
    std::string why;
    if (!outputs_agree(radius, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    fixture& f = fixture_for(radius);
    for (auto _ : state)
        if (!vips_feather(f.hard, radius, nullptr)) {
            state.SkipWithError(vips_error_buffer());
            break;
        }
}

BENCHMARK(BM_frisket_feather)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_vips_gaussblur)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (VIPS_INIT(argv[0]) != 0) return 1;
    vips_concurrency_set(1);
    // Every run evaluates its blur again instead of finding the last one in the operation cache.
    vips_cache_set_max(0);
    const int code = run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& r) {
        std::printf("\nMpixel/s of the 2048 x 2048 canvas; ratio = libvips time / our time (above 1: ours is faster)\n");
        for (int radius : {8, 32}) {
            const std::string arg = "/" + std::to_string(radius);
            const double ours = r.time_of("BM_frisket_feather" + arg), peer = r.time_of("BM_vips_gaussblur" + arg);
            // Times are in milliseconds: 4.19 Mpixel in 50 ms is about 84 Mpixel/s. Both must be
            // above zero, as each is a divisor.
            if (ours > 0 && peer > 0)
                std::printf("  radius %2d: ours %.1f Mpixel/s, libvips %.1f Mpixel/s, ratio %.2f\n", radius,
                            kPixels / 1e6 / (ours / 1e3), kPixels / 1e6 / (peer / 1e3), peer / ours);
        }
    });
    vips_shutdown();
    return code;
}
