// The reduced copies of a 4096 x 4096 one-tile pattern: Mip::BuildAll, every level from 2048 x 2048 down
// to one pixel, beside libvips building the same 2 x 2 box pyramid with vips_shrink by 2 per level, each
// level made in memory before the next is read, on one thread each. The levels are compared first: each of
// ours against libvips's shrink of our level before it, within 1 per channel (ours floors the mean,
// libvips rounds it).
//
// Release build, one core (taskset -c 5), 15 cores and 32 MB of outer cache: ours 13 to 15 ms (1.1 to 1.3
// Gpixel/s of source), libvips 366 to 374 ms (45 Mpixel/s), ratio 24 to 28; ours took 26 ms before its
// rows were averaged four outputs at a time. libvips's CPU column counts only the calling thread: its work
// runs on its worker thread, so the real time is the one compared. Of ours, about a third is the row copies
// out of the tiles and a fifth the averaging.
#include <benchmark/benchmark.h>

#include <vips/vips.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Libraries/mip.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "ratio_reporter.h"
#include "scratch_tiles.h"

namespace {

constexpr int kSide = 4096;
constexpr double kPixels = double(kSide) * kSide;

// A pattern with detail at every scale: rings, a diagonal ramp and a checker of coverage.
uint32_t pattern_pixel(int x, int y) {
    const uint32_t ring = uint32_t(((x - 2048) * (x - 2048) + (y - 1500) * (y - 1500)) >> 9) & 0xFF;
    const uint32_t ramp = uint32_t((x + 3 * y) >> 4) & 0xFF;
    const uint32_t top = ((x >> 3) ^ (y >> 5)) & 1 ? 0x00 : uint32_t(x ^ y) & 0xFF;
    return top << 24 | ring << 16 | ramp << 8 | (uint32_t(x * y) >> 5 & 0xFF);
}

struct fixture {
    picture* source = nullptr;
    Mip mip;
    std::vector<uint32_t> pixels; // the source, row by row, for libvips
};

fixture* the_fixture() {
    static fixture f;
    static bool tried = false;
    if (tried) return f.source ? &f : nullptr;
    tried = true;
    if (!start_scratch_tiles("mip-build-bench")) return nullptr;
    f.source = new_picture(kSide, kSide, 0);
    if (!f.source) return nullptr;
    f.source->wrap_on = 1;
    f.source->wrap_kind = 1;
    f.pixels.resize(size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y) {
        uint32_t* row = f.pixels.data() + size_t(y) * kSide;
        for (int x = 0; x < kSide; ++x)
            row[x] = pattern_pixel(x, y);
        slot_database(f.source->image_plane)->pb_put(int16_t(y), 0, kSide, row);
    }
    if (!f.mip.Prepare(f.source, false, 1, 1)) return nullptr;
    return &f;
}

// Level i of ours without its wrap column and row, row by row.
std::vector<uint32_t> our_level(fixture& f, int32_t i, int32_t* w, int32_t* h) {
    if (i == 0) {
        *w = *h = kSide;
        return f.pixels;
    }
    *w = f.mip.TileWidth(i) - 1;
    *h = f.mip.TileHeight(i) - 1;
    std::vector<uint32_t> out(size_t(*w) * size_t(*h));
    for (int32_t v = 0; v < *h; ++v)
        slot_database(f.mip.Reduced()->image_plane)
            ->pb_get(int16_t(f.mip.LevelRow(i) + v), 0, int16_t(*w), out.data() + size_t(v) * size_t(*w));
    return out;
}

VipsImage* vips_of(const std::vector<uint32_t>& pixels, int w, int h) {
    return vips_image_new_from_memory(pixels.data(), pixels.size() * 4, w, h, 4, VIPS_FORMAT_UCHAR);
}

// Each of our levels against libvips's shrink of our level before it.
bool levels_agree(fixture& f, std::string& why) {
    f.mip.BuildAll(nullptr);
    int most = 0;
    for (int32_t i = 1; i < f.mip.Levels(); ++i) {
        int32_t bw = 0, bh = 0, w = 0, h = 0;
        const std::vector<uint32_t> before = our_level(f, i - 1, &bw, &bh);
        const std::vector<uint32_t> ours = our_level(f, i, &w, &h);
        VipsImage* in = vips_of(before, bw, bh);
        VipsImage* out = nullptr;
        if (!in || vips_shrink(in, &out, 2.0, 2.0, nullptr) != 0) {
            if (in) g_object_unref(in);
            why = vips_error_buffer();
            return false;
        }
        size_t size = 0;
        auto* peer = static_cast<uint8_t*>(vips_image_write_to_memory(out, &size));
        const int pw = vips_image_get_width(out), ph = vips_image_get_height(out);
        g_object_unref(out);
        g_object_unref(in);
        if (!peer || pw != w || ph != h || size != ours.size() * 4) {
            g_free(peer);
            char text[160];
            std::snprintf(text, sizeof text, "level %d: ours %d x %d, libvips %d x %d", int(i), int(w),
                          int(h), pw, ph);
            why = text;
            return false;
        }
        const auto* mine = reinterpret_cast<const uint8_t*>(ours.data());
        for (size_t k = 0; k < size; ++k)
            most = std::max(most, std::abs(int(mine[k]) - int(peer[k])));
        g_free(peer);
    }
    static bool said = false;
    if (!said) {
        said = true;
        std::printf("%d levels; largest difference from libvips's shrink of the level before: %d\n",
                    int(f.mip.Levels()), most);
    }
    if (most > 1) {
        why = "levels differ by " + std::to_string(most);
        return false;
    }
    return true;
}

void BM_mip_build_all(benchmark::State& state) {
    fixture* f = the_fixture();
    std::string why = "no pattern";
    if (!f || !levels_agree(*f, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state)
        f->mip.BuildAll(nullptr);
}

void BM_vips_shrink_pyramid(benchmark::State& state) {
    fixture* f = the_fixture();
    std::string why = "no pattern";
    if (!f || !levels_agree(*f, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state) {
        VipsImage* level = vips_of(f->pixels, kSide, kSide);
        while (level && vips_image_get_width(level) > 1) {
            VipsImage* half = nullptr;
            VipsImage* kept = nullptr;
            const bool ok = vips_shrink(level, &half, 2.0, 2.0, nullptr) == 0 &&
                            (kept = vips_image_copy_memory(half)) != nullptr;
            if (half) g_object_unref(half);
            g_object_unref(level);
            level = ok ? kept : nullptr;
        }
        if (!level) {
            state.SkipWithError(vips_error_buffer());
            break;
        }
        g_object_unref(level);
    }
}

BENCHMARK(BM_mip_build_all)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_vips_shrink_pyramid)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (VIPS_INIT(argv[0]) != 0) return 1;
    vips_concurrency_set(1);
    vips_cache_set_max(0);
    const int code = run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& r) {
        const double ours = r.time_of("BM_mip_build_all"), peer = r.time_of("BM_vips_shrink_pyramid");
        if (ours > 0 && peer > 0)
            std::printf(
                "\nthe 4096 x 4096 pattern's pyramid: ours %.1f Mpixel/s, libvips %.1f Mpixel/s, ratio %.2f "
                "(libvips time / our time; above 1: ours is faster)\n",
                kPixels / 1e6 / (ours / 1e3), kPixels / 1e6 / (peer / 1e3), peer / ours);
    });
    vips_shutdown();
    return code;
}
