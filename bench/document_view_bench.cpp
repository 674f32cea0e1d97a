// The document view's bands over a whole 1920 x 1080 window onto a 4096 x 4096 document of 8 normal-method
// layers with partly transparent content, from zoom 1/4 to 4, in frames per second (the bands as the view
// draws them, without the window copy). The stack does not change between the frames, which the view
// draws from the picture it combined during the first ones; a last row at zoom 1 writes into one tile of
// the top layer before each frame, as a dab does, so that the frame combines that tile again. In the
// same run pixman doing the same work: the window filled with the pasteboard colour, the canvas copied
// and the 8 layers laid OVER it through the same view transform with the nearest filter, each the one
// call pixman has for a whole image. Before any timing both outputs are compared pixel by pixel; both
// run on the calling thread alone.
#include "layered_document.h"
#include "ratio_reporter.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DocumentWindows/canvas_view_rendering.h"
#include "DocumentWindows/view_band_compositing.h"
#include "Effects/fixed_affine.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_regions.h"

#ifdef GESSARY_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

constexpr int16_t kWindowWidth = 1920, kWindowHeight = 1080;

using layered_document::kLayers;
using layered_document::kSide;

// The zooms measured, as numerator and denominator.
constexpr int kZooms[][2] = {{1, 4}, {1, 3}, {1, 2}, {1, 1}, {2, 1}, {4, 1}};

// The shared document, with the whole window visible.
layered_document::document& doc() {
    static layered_document::document d("benchview");
    static const bool visible =
        (set_rect_region(view_visible_region(), 0, 0, kWindowWidth, kWindowHeight), true);
    (void)visible;
    return d;
}

// zoom = numerator / denominator, the picture's centre at the window's centre.
void make_view(view_transform* view, int numerator, int denominator) {
    const int32_t rotation[4] = {0x10000, 0, 0, 0x10000};
    build_view_transform(view, FixedPoint{kSide / 2 * 65536, kSide / 2 * 65536},
                         FixedPoint{kWindowWidth / 2 * 65536, kWindowHeight / 2 * 65536},
                         fixed_ratio(int16_t(numerator), int16_t(denominator)), rotation);
}

// One frame of the view: every band of the window, each rendered into band.
void render_frame(layered_document::document& d, const view_transform& view, std::vector<uint32_t>& band,
                  std::vector<uint32_t>* frame) {
    const int32_t rows = view_band_rows(kWindowWidth, kWindowHeight, view_band_capacity, false);
    for (int32_t top = 0; top < kWindowHeight; top += rows) {
        const int32_t bottom = std::min<int32_t>(top + rows, kWindowHeight);
        const Rect r{int16_t(top), 0, int16_t(bottom), kWindowWidth};
        render_view_band(d.c, band.data(), r, view, false, nullptr, d.c);
        if (frame != nullptr)
            std::copy_n(band.data(), size_t(bottom - top) * kWindowWidth,
                        frame->data() + size_t(top) * kWindowWidth);
        benchmark::DoNotOptimize(band.data());
    }
}

void BM_document_view(benchmark::State& state) {
    layered_document::document& d = doc();
    if (!d.ok) {
        state.SkipWithError("the document could not be built");
        return;
    }
    view_transform view{};
    make_view(&view, int(state.range(0)), int(state.range(1)));
    d.c->zoom = fixed_ratio(int16_t(state.range(0)), int16_t(state.range(1)));
    std::vector<uint32_t> band(view_band_capacity);
    for (auto _ : state) {
        render_frame(d, view, band, nullptr);
        benchmark::ClobberMemory();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// Zoom 1, each frame after a write into the top layer's tile under the window's centre.
void BM_document_view_after_write(benchmark::State& state) {
    layered_document::document& d = doc();
    if (!d.ok) {
        state.SkipWithError("the document could not be built");
        return;
    }
    view_transform view{};
    make_view(&view, 1, 1);
    d.c->zoom = 0x10000;
    IPictureDatabase* top = slot_database(reinterpret_cast<picture*>(d.c->children.prev)->image_plane);
    const short tile = short(kSide / 2 / kRipTileSide);
    std::vector<uint32_t> band(view_band_capacity);
    for (auto _ : state) {
        ITile* t = top->load_tile(tile, tile, true, false);
        if (t == nullptr || t->GetData() == nullptr) {
            state.SkipWithError("the tile could not be written");
            return;
        }
        // Loaded for writing, the tile takes a new content generation; its pixel is written back as it
        // was, so the document stays the one the other rows draw.
        benchmark::DoNotOptimize(t->GetData()[0] = t->GetData()[0]);
        render_frame(d, view, band, nullptr);
        benchmark::ClobberMemory();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

#ifdef GESSARY_HAVE_PIXMAN
// The window pixels whose sample lies inside the picture: the view's samples are the pixels at or left
// of and above each window pixel's picture position, which an unturned view keeps per column and row.
struct covered_span {
    int first = 0, last = 0; // [first, last)
};
covered_span covered(const view_transform& view, bool columns) {
    covered_span s{};
    const int n = columns ? kWindowWidth : kWindowHeight;
    bool seen = false;
    for (int i = 0; i < n; ++i) {
        const FixedPoint p =
            map_view_window_to_picture(view, columns ? Point{0, int16_t(i)} : Point{int16_t(i), 0});
        const int at = (columns ? p.h : p.v) >> 16;
        if (at < 0 || at >= kSide) continue;
        if (!seen) s.first = i;
        seen = true;
        s.last = i + 1;
    }
    return s;
}

struct pixman_view {
    std::vector<uint32_t> out;
    pixman_image_t* dst = nullptr;
    std::vector<pixman_image_t*> images; // canvas, then the layers
    covered_span across, down;
    pixman_color_t pasteboard{};

    pixman_view(layered_document::document& d, const view_transform& view) {
        int32_t a, b, c, dd, tx, ty, ox, oy;
        fixed_affine_get(&view.window_to_picture, &a, &b, &c, &dd, &tx, &ty, &ox, &oy);
        // The window-to-picture matrix in pixman's form. pixman samples at a window pixel's centre and
        // takes the pixel at or left of and above (position - pixman_fixed_e); the view samples at the
        // pixel's own position. The translation is moved back by the half pixel pixman adds (as its
        // rounded 16.16 product gives it) and on by pixman_fixed_e, so both read the same source pixels.
        auto half = [](int32_t m) { return pixman_fixed_t((int64_t(m) * 0x8000 + 0x8000) >> 16); };
        pixman_transform_t t;
        pixman_transform_init_identity(&t);
        t.matrix[0][0] = a;
        t.matrix[0][1] = c;
        t.matrix[0][2] =
            tx - pixman_fixed_t((int64_t(a) * ox + int64_t(c) * oy) >> 16) - half(a) - half(c) + pixman_fixed_e;
        t.matrix[1][0] = b;
        t.matrix[1][1] = dd;
        t.matrix[1][2] = ty - pixman_fixed_t((int64_t(b) * ox + int64_t(dd) * oy) >> 16) - half(b) - half(dd) +
                         pixman_fixed_e;
        out.assign(size_t(kWindowWidth) * kWindowHeight, 0);
        dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWindowWidth, kWindowHeight, out.data(),
                                       kWindowWidth * 4);
        for (int i = 0; i <= kLayers; ++i) {
            pixman_image_t* img =
                pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, d.plain[size_t(i)].data(), kSide * 4);
            pixman_image_set_transform(img, &t);
            pixman_image_set_filter(img, PIXMAN_FILTER_NEAREST, nullptr, 0);
            images.push_back(img);
        }
        across = covered(view, true);
        down = covered(view, false);
        const uint32_t p = pasteboard_color;
        pasteboard = pixman_color_t{uint16_t(((p >> 16) & 0xFF) * 0x101), uint16_t(((p >> 8) & 0xFF) * 0x101),
                                    uint16_t((p & 0xFF) * 0x101), 0xFFFF};
    }
    ~pixman_view() {
        for (pixman_image_t* img : images)
            pixman_image_unref(img);
        pixman_image_unref(dst);
    }
    // The same frame: the pasteboard, the canvas where the picture is, the layers over it.
    void frame() {
        const pixman_rectangle16_t whole{0, 0, uint16_t(kWindowWidth), uint16_t(kWindowHeight)};
        pixman_image_fill_rectangles(PIXMAN_OP_SRC, dst, &pasteboard, 1, &whole);
        const int x = across.first, y = down.first;
        const int w = across.last - across.first, h = down.last - down.first;
        if (w <= 0 || h <= 0) return;
        pixman_image_composite32(PIXMAN_OP_SRC, images[0], nullptr, dst, x, y, 0, 0, x, y, w, h);
        for (int i = 1; i <= kLayers; ++i)
            pixman_image_composite32(PIXMAN_OP_OVER, images[size_t(i)], nullptr, dst, x, y, 0, 0, x, y, w, h);
    }
};

// The blends round differently: the view's normal method dithers each partly covered pixel (within one
// of the exact blend), pixman lays a premultiplied colour (rounded once when the layer was made) OVER with
// its own rounding. Each partly covered layer can thus part the two by at most 2 per channel, and an
// earlier difference is only scaled down by later layers, so kLayers partly covered layers stay within
// 2 x kLayers. A sample taken from another source pixel differs by far more on most pixels (the colours
// are hashed).
constexpr int kTolerance = 2 * kLayers;

// Compares one frame of each, red, green and blue (the top bytes mean coverage in one and alpha in the
// other); aborts the program with a message when they differ beyond the tolerance.
void check_same_pixels(layered_document::document& d, int numerator, int denominator) {
    view_transform view{};
    make_view(&view, numerator, denominator);
    d.c->zoom = fixed_ratio(int16_t(numerator), int16_t(denominator));
    std::vector<uint32_t> band(view_band_capacity), ours(size_t(kWindowWidth) * kWindowHeight);
    // The frame compared is drawn as the timed ones are: the view draws from the picture it combined
    // during the frames before.
    for (int frame = 0; frame < 3; ++frame)
        render_frame(d, view, band, &ours);
    pixman_view peer(d, view);
    peer.frame();
    int worst = 0;
    size_t worst_at = 0, beyond = 0;
    for (size_t i = 0; i < ours.size(); ++i)
        for (int shift = 0; shift <= 16; shift += 8) {
            const int diff = std::abs(int((ours[i] >> shift) & 0xFF) - int((peer.out[i] >> shift) & 0xFF));
            if (diff > kTolerance) ++beyond;
            if (diff > worst) {
                worst = diff;
                worst_at = i;
            }
        }
    std::printf("zoom %d/%d: outputs compared, largest channel difference %d (tolerance %d)\n", numerator,
                denominator, worst, kTolerance);
    if (worst > kTolerance) {
        std::fprintf(stderr,
                     "zoom %d/%d: the view and pixman differ beyond the blends' rounding: %zu channels, "
                     "window (%zu, %zu) shows %08x against pixman's %08x\n",
                     numerator, denominator, beyond, worst_at % kWindowWidth, worst_at / kWindowWidth,
                     ours[worst_at], peer.out[worst_at]);
        std::exit(1);
    }
}

void BM_pixman_view(benchmark::State& state) {
    layered_document::document& d = doc();
    if (!d.ok) {
        state.SkipWithError("the document could not be built");
        return;
    }
    view_transform view{};
    make_view(&view, int(state.range(0)), int(state.range(1)));
    pixman_view peer(d, view);
    for (auto _ : state) {
        peer.frame();
        benchmark::DoNotOptimize(peer.out.data());
        benchmark::ClobberMemory();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
#endif

std::string zoom_name(const int (&z)[2]) {
    return std::to_string(z[0]) + "/" + std::to_string(z[1]);
}

} // namespace

int main(int argc, char** argv) {
    for (const auto& z : kZooms) {
        benchmark::RegisterBenchmark("BM_document_view", BM_document_view)
            ->Args({z[0], z[1]})
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
#ifdef GESSARY_HAVE_PIXMAN
        benchmark::RegisterBenchmark("BM_pixman_view", BM_pixman_view)
            ->Args({z[0], z[1]})
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
#endif
    }
    benchmark::RegisterBenchmark("BM_document_view_after_write", BM_document_view_after_write)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
#ifdef GESSARY_HAVE_PIXMAN
    if (doc().ok)
        for (const auto& z : kZooms)
            check_same_pixels(doc(), z[0], z[1]);
#endif
    return run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        std::printf("%-6s %12s %12s %16s %8s\n", "zoom", "view ms", "pixman ms", "pixman / view", "fps");
        for (const auto& z : kZooms) {
            const std::string name = zoom_name(z);
            const double ours = reporter.time_of("BM_document_view/" + name + "/min_time:2.000");
#ifdef GESSARY_HAVE_PIXMAN
            const double theirs = reporter.time_of("BM_pixman_view/" + name + "/min_time:2.000");
#else
            const double theirs = 0;
#endif
            if (ours <= 0) continue;
            if (theirs > 0)
                std::printf("%-6s %12.2f %12.2f %16.2f %8.1f\n", name.c_str(), ours, theirs, theirs / ours,
                            1e3 / ours);
            else
                std::printf("%-6s %12.2f %12s %16s %8.1f\n", name.c_str(), ours, "-", "-", 1e3 / ours);
        }
        const double written = reporter.time_of("BM_document_view_after_write/min_time:2.000");
        if (written > 0) std::printf("%-6s %12.2f %12s %16s %8.1f   (a tile written before each frame)\n", "1/1", written, "-", "-", 1e3 / written);
#ifndef GESSARY_HAVE_PIXMAN
        std::printf("pixman-1 was not found at configure time: the comparison with pixman is skipped\n");
#endif
    });
}
