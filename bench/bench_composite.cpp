// The composite of a 4096 x 4096 document with 8 normal-method layers, built row by row through the
// layer compositor, against pixman's OVER laying the same 8 rows over the same canvas row (sources
// premultiplied and held in plain memory, pixman's best case). Prints Mpixel/s and the ratio.
#include "ratio_reporter.h"
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"

#ifdef GESSARY_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

constexpr int kSide = 4096;
constexpr int kLayers = 8;

uint32_t hash(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// Layer pixels: a third empty, a third opaque, a third partly covered.
uint32_t layer_pixel(int x, int y, int layer) {
    uint32_t h = hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(layer + 2));
    uint32_t top = h >> 24;
    top = top < 85 ? 255 : (top < 170 ? 0 : top);
    return top << 24 | (h & 0x00FFFFFFu);
}

// The same pixel as pixman takes it: alpha = coverage, colour premultiplied.
uint32_t premultiplied(uint32_t p) {
    uint32_t a = 255 - (p >> 24);
    uint32_t out = a << 24;
    for (int shift = 0; shift <= 16; shift += 8)
        out |= ((((p >> shift) & 0xFF) * a + 127) / 255) << shift;
    return out;
}

struct document {
    canvas* c = nullptr;
    std::vector<std::vector<uint32_t>> plain; // canvas, then the layers, for pixman
    bool ok = false;

    document() {
        std::string folder = std::filesystem::temp_directory_path().string() + "/benchcomp-XXXXXX";
        if (mkdtemp(folder.data()) == nullptr) return;
        folder += "/";
        std::string prefixed(1, static_cast<char>(folder.size()));
        prefixed += folder;
        RIP_instance().SetSystemPreferences(prefixed.c_str(), true);
        if (!RIP_instance().init() || !alloc_composite_buffers()) return;
        c = new_canvas(kSide, kSide, nullptr, 0x00FFFFFF, false);
        if (c == nullptr) return;
        plain.assign(kLayers + 1, std::vector<uint32_t>(static_cast<size_t>(kSide) * kSide));
        std::vector<uint32_t> row(kSide);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                row[static_cast<size_t>(x)] =
                    hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 1) & 0x00FFFFFFu;
                plain[0][static_cast<size_t>(y) * kSide + static_cast<size_t>(x)] =
                    row[static_cast<size_t>(x)] | 0xFF000000u;
            }
            slot_database(c->image_plane)->pb_put(static_cast<short>(y), 0, kSide, row.data());
        }
        for (int i = 0; i < kLayers; ++i) {
            picture* l = new_picture(kSide, kSide, 0xff000000u);
            if (l == nullptr) return;
            l->bounds = Rect{0, 0, kSide, kSide};
            l->opacity = 0xFFFF;
            l->transparency_on = 1;
            list_insert_after(c->children.prev, as_node(static_cast<layer_header*>(l)));
            for (int y = 0; y < kSide; ++y) {
                for (int x = 0; x < kSide; ++x) {
                    row[static_cast<size_t>(x)] = layer_pixel(x, y, i);
                    plain[static_cast<size_t>(i + 1)]
                         [static_cast<size_t>(y) * kSide + static_cast<size_t>(x)] =
                             premultiplied(row[static_cast<size_t>(x)]);
                }
                slot_database(l->image_plane)->pb_put(static_cast<short>(y), 0, kSide, row.data());
            }
        }
        ok = true;
    }
};

document& doc() {
    static document d;
    return d;
}

void BM_composite_canvas_rows(benchmark::State& state) {
    document& d = doc();
    if (!d.ok) {
        state.SkipWithError("the document could not be built");
        return;
    }
    std::vector<uint32_t> out(kSide);
    for (auto _ : state) {
        reset_composite_cache();
        for (int y = 0; y < kSide; ++y) {
            composite_canvas_row(d.c, static_cast<int16_t>(y), 0, kSide, out.data(), false);
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kSide) * kSide);
}
BENCHMARK(BM_composite_canvas_rows)->Unit(benchmark::kMillisecond)->MinTime(3.0);

#ifdef GESSARY_HAVE_PIXMAN
void BM_pixman_over_rows(benchmark::State& state) {
    document& d = doc();
    if (!d.ok) {
        state.SkipWithError("the document could not be built");
        return;
    }
    std::vector<uint32_t> out(kSide);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, 1, out.data(), kSide * 4);
    std::vector<pixman_image_t*> layers;
    for (int i = 1; i <= kLayers; ++i)
        layers.push_back(pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide,
                                                  d.plain[static_cast<size_t>(i)].data(), kSide * 4));
    for (auto _ : state) {
        for (int y = 0; y < kSide; ++y) {
            std::copy_n(d.plain[0].data() + static_cast<size_t>(y) * kSide, kSide, out.data());
            for (pixman_image_t* src : layers)
                pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, y, 0, 0, 0, 0, kSide, 1);
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kSide) * kSide);
    for (pixman_image_t* img : layers)
        pixman_image_unref(img);
    pixman_image_unref(dst);
}
BENCHMARK(BM_pixman_over_rows)->Unit(benchmark::kMillisecond)->MinTime(3.0);
#endif

} // namespace

int main(int argc, char** argv) {
    return run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        const double pixels = static_cast<double>(kSide) * kSide;
        const double ours = reporter.time_of("BM_composite_canvas_rows/min_time:3.000");
        if (ours > 0)
            std::printf("composite_canvas_row: %.1f Mpixel/s (8 layers per pixel)\n", pixels / (ours * 1e3));
#ifdef GESSARY_HAVE_PIXMAN
        const double theirs = reporter.time_of("BM_pixman_over_rows/min_time:3.000");
        if (theirs > 0) std::printf("pixman OVER:          %.1f Mpixel/s\n", pixels / (theirs * 1e3));
        if (ours > 0 && theirs > 0) std::printf("ratio (ours / pixman): %.2f\n", theirs / ours);
#else
        std::printf("pixman-1 was not found at configure time: the comparison with pixman OVER is skipped\n");
#endif
    });
}
