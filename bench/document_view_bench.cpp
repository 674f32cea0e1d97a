// The document view's bands over a whole 1920 x 1080 window onto a 4096 x 4096 document of 8 normal-method
// layers with partly transparent content, from zoom 1/4 to 4, in frames per second (the bands as the view
// draws them, without the window copy). Rows:
// - stack unchanged: the view draws from the picture it combined during the first frames; its peer is
//   pixman sampling a flattened copy of the document (what pixman would keep), and a second peer row has
//   pixman recompositing the 9 images, the work done without a kept picture;
// - stack changed: the top layer's opacity changes before each frame (the layers under it drawn from the
//   bands the view kept of them), and the row after it: the first frame that combines the kept picture
//   anew, once the changed stack has been drawn for two frames; their peer is pixman recompositing with
//   the top layer through a solid mask of the same opacity;
// - a tile written: at zoom 1 a write into one tile of the top layer before each frame, as a dab does;
// - the drag: the top layer's opacity set to 60 values in turn through the Layers palette's setter, each
//   followed by the view's bands copied into the window's frame (the present), each drag from a view settled
//   after a scroll, frames per second and the longest frame, beside pixman doing the same 60 redraws.
// The rows of the frames after a change and of the drag are also measured on an 8192 x 8192 document of
// the same layers (named ..._8192): about 5 GB with pixman's copies, built when one of them first runs, so
// run them on their own (--benchmark_filter=8192) and the others without them (--benchmark_filter=-8192).
// The sides are compared pixel by pixel before the first timing of each document and zoom; all run on the
// calling thread alone. Run with --benchmark_enable_random_interleaving=true so that a fast spell of the
// machine favours neither side.
#include "layered_document.h"
#include "ratio_reporter.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "DocumentWindows/canvas_view_rendering.h"
#include "DocumentWindows/view_band_compositing.h"
#include "Effects/fixed_affine.h"
#include "Base/current_document.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_opacity_apply.h"
#include "Pictures/layer_property_fields.h"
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
constexpr int kBigSide = 8192;

// The zooms measured, as numerator and denominator.
constexpr int kZooms[][2] = {{1, 4}, {1, 3}, {1, 2}, {1, 1}, {2, 1}, {4, 1}};
// The zooms of the drag.
constexpr int kDragZooms[][2] = {{1, 4}, {1, 2}, {1, 1}};
constexpr int kDragSteps = 60;

// The two opacities the stack-changed rows alternate between (stored form, 0xFFFF full).
constexpr uint16_t kChangedOpacity[2] = {0x999A, 0x9C29};

picture* top_layer_of(layered_document::document& d) {
    return reinterpret_cast<picture*>(d.c->children.prev);
}

// The shared document of the side, built when first asked for, with the whole window visible; its top
// layer is the selected one, as the Layers palette's setter acts on the selected layers. The current
// canvas is the one asked for last.
layered_document::document& doc(int side = kSide) {
    static std::map<int, std::unique_ptr<layered_document::document>> docs;
    std::unique_ptr<layered_document::document>& d = docs[side];
    if (d == nullptr) {
        d = std::make_unique<layered_document::document>("benchview", side);
        set_rect_region(view_visible_region(), 0, 0, kWindowWidth, kWindowHeight);
        if (d->ok) {
            top_layer_of(*d)->selected = true;
            d->c->current_layer = top_layer_of(*d);
        }
    }
    if (d->ok) current_canvas = d->c;
    return *d;
}

// zoom = numerator / denominator, the picture's centre at the window's centre (moved right by shift
// window pixels).
void make_view(view_transform* view, int numerator, int denominator, int side, int shift = 0) {
    const int32_t rotation[4] = {0x10000, 0, 0, 0x10000};
    build_view_transform(view, FixedPoint{side / 2 * 65536, side / 2 * 65536},
                         FixedPoint{(kWindowWidth / 2 + shift) * 65536, kWindowHeight / 2 * 65536},
                         fixed_ratio(int16_t(numerator), int16_t(denominator)), rotation);
}

void check_once(layered_document::document& d, int numerator, int denominator);

// One frame of the view: every band of the window, each rendered into band and, with a frame, copied
// into it as the window's present does.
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

// The view set up for a row's zoom, the top layer at full opacity and the kept picture built, as a
// window that has been drawn at this zoom before.
bool prepare(benchmark::State& state, layered_document::document& d, view_transform* view, int numerator,
             int denominator, std::vector<uint32_t>& band) {
    if (!d.ok) {
        state.SkipWithError("the document could not be built");
        return false;
    }
    check_once(d, numerator, denominator);
    make_view(view, numerator, denominator, d.side);
    d.c->zoom = fixed_ratio(int16_t(numerator), int16_t(denominator));
    top_layer_of(d)->opacity = 0xFFFF;
    for (int frame = 0; frame < 3; ++frame)
        render_frame(d, *view, band, nullptr);
    return true;
}

void set_fps(benchmark::State& state, double frames_per_iteration) {
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()) * frames_per_iteration, benchmark::Counter::kIsRate);
}

void BM_document_view(benchmark::State& state) {
    layered_document::document& d = doc();
    view_transform view{};
    std::vector<uint32_t> band(view_band_capacity);
    if (!prepare(state, d, &view, int(state.range(0)), int(state.range(1)), band)) return;
    for (auto _ : state) {
        render_frame(d, view, band, nullptr);
        benchmark::ClobberMemory();
    }
    set_fps(state, 1);
}

// Each frame after the top layer's opacity changed: the view draws from the layers themselves, those under
// the top one from the bands it kept of them in the frames before.
template <int Side> void BM_document_view_stack_changed(benchmark::State& state) {
    layered_document::document& d = doc(Side);
    view_transform view{};
    std::vector<uint32_t> band(view_band_capacity);
    if (!prepare(state, d, &view, int(state.range(0)), int(state.range(1)), band)) return;
    picture* top = top_layer_of(d);
    int k = 0;
    for (auto _ : state) {
        top->opacity = kChangedOpacity[k ^= 1];
        render_frame(d, view, band, nullptr);
        benchmark::ClobberMemory();
    }
    top->opacity = 0xFFFF;
    set_fps(state, 1);
}

// The first frame in which the view combines its kept picture anew under the window: the changed stack
// has been drawn for two whole frames (a change of one layer the view keeps the layers under waits one
// frame more, as a dragged slider may show a value twice).
template <int Side> void BM_document_view_after_change(benchmark::State& state) {
    layered_document::document& d = doc(Side);
    view_transform view{};
    std::vector<uint32_t> band(view_band_capacity);
    if (!prepare(state, d, &view, int(state.range(0)), int(state.range(1)), band)) return;
    picture* top = top_layer_of(d);
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        top->opacity = kChangedOpacity[k ^= 1];
        render_frame(d, view, band, nullptr);
        render_frame(d, view, band, nullptr);
        state.ResumeTiming();
        render_frame(d, view, band, nullptr);
        benchmark::ClobberMemory();
    }
    top->opacity = 0xFFFF;
    set_fps(state, 1);
}

// Zoom 1, each frame after a write into the top layer's tile under the window's centre.
void BM_document_view_after_write(benchmark::State& state) {
    layered_document::document& d = doc();
    view_transform view{};
    std::vector<uint32_t> band(view_band_capacity);
    if (!prepare(state, d, &view, 1, 1, band)) return;
    IPictureDatabase* top = slot_database(top_layer_of(d)->image_plane);
    const short tile = short(d.side / 2 / kRipTileSide);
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
    set_fps(state, 1);
}

// The opacity of drag step k, as the Layers palette's slider gives it (16.16): from 100 % down by 1 %.
int32_t drag_opacity(int k) {
    return fixed_ratio(int16_t(100 - k), 100);
}

// The longest frame of each drag row over all its runs, in seconds, by the row's name.
std::map<std::string, double>& longest_frames() {
    static std::map<std::string, double> longest;
    return longest;
}

// The longest frame of a drag row, in milliseconds, as a counter (the largest over its iterations), and
// kept for the summary.
void set_drag_counters(benchmark::State& state, const char* row, int side, double longest) {
    set_fps(state, kDragSteps);
    state.counters["longest_ms"] = benchmark::Counter(longest * 1e3);
    const std::string name = std::string(row) + (side == kSide ? "" : "_" + std::to_string(side)) + "/" +
                             std::to_string(state.range(0)) + "/" + std::to_string(state.range(1));
    double& kept = longest_frames()[name];
    kept = std::max(kept, longest);
}

// The drag: each of 60 opacities through the palette's setter for a dragged slider, then the view's
// redraw and present; the release ends the drag's one undo step. Each drag starts from a view that has
// settled at full opacity after it was scrolled by a window pixel and back (as a window that was scrolled
// before the drag), so that its first frame keeps nothing the view drew in an earlier drag.
template <int Side> void BM_document_view_drag(benchmark::State& state) {
    layered_document::document& d = doc(Side);
    view_transform view{}, scrolled{};
    std::vector<uint32_t> band(view_band_capacity), frame(size_t(kWindowWidth) * kWindowHeight);
    if (!prepare(state, d, &view, int(state.range(0)), int(state.range(1)), band)) return;
    make_view(&scrolled, int(state.range(0)), int(state.range(1)), d.side, 1);
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        top_layer_of(d)->opacity = 0xFFFF;
        for (int settle = 0; settle < 5; ++settle)
            render_frame(d, scrolled, band, nullptr);
        render_frame(d, view, band, nullptr);
        state.ResumeTiming();
        for (int k = 0; k < kDragSteps; ++k) {
            const auto start = std::chrono::steady_clock::now();
            set_opacity_field(drag_opacity(k));
            track_opacity_of_selected_layers();
            render_frame(d, view, band, &frame);
            benchmark::DoNotOptimize(frame.data());
            longest = std::max(
                longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        apply_opacity_to_selected_layers();
        benchmark::ClobberMemory();
    }
    top_layer_of(d)->opacity = 0xFFFF;
    set_drag_counters(state, "BM_document_view_drag", d.side, longest);
}

#ifdef GESSARY_HAVE_PIXMAN
// The window pixels whose sample lies inside the picture: the view's samples are the pixels at or left
// of and above each window pixel's picture position, which an unturned view keeps per column and row.
struct covered_span {
    int first = 0, last = 0; // [first, last)
};
covered_span covered(const view_transform& view, bool columns, int side) {
    covered_span s{};
    const int n = columns ? kWindowWidth : kWindowHeight;
    bool seen = false;
    for (int i = 0; i < n; ++i) {
        const FixedPoint p =
            map_view_window_to_picture(view, columns ? Point{0, int16_t(i)} : Point{int16_t(i), 0});
        const int at = (columns ? p.h : p.v) >> 16;
        if (at < 0 || at >= side) continue;
        if (!seen) s.first = i;
        seen = true;
        s.last = i + 1;
    }
    return s;
}

// The document flattened by pixman (the canvas, the 8 layers OVER it at full opacity) once, in pixman's
// own format: what a program built on pixman keeps to draw an unchanged stack.
const std::vector<uint32_t>& flattened(layered_document::document& d) {
    static std::map<int, std::vector<uint32_t>> flats;
    std::vector<uint32_t>& flat = flats[d.side];
    if (!flat.empty()) return flat;
    flat = d.plain[0];
    const int side = d.side;
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, side, side, flat.data(), side * 4);
    for (int i = 1; i <= kLayers; ++i) {
        pixman_image_t* img =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, side, side, d.plain[size_t(i)].data(), side * 4);
        pixman_image_composite32(PIXMAN_OP_OVER, img, nullptr, dst, 0, 0, 0, 0, 0, 0, side, side);
        pixman_image_unref(img);
    }
    pixman_image_unref(dst);
    return flat;
}

struct pixman_view {
    std::vector<uint32_t> out;
    pixman_image_t* dst = nullptr;
    std::vector<pixman_image_t*> images; // canvas, then the layers
    pixman_image_t* flat = nullptr;      // the flattened copy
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
        t.matrix[0][2] = tx - pixman_fixed_t((int64_t(a) * ox + int64_t(c) * oy) >> 16) - half(a) - half(c) +
                         pixman_fixed_e;
        t.matrix[1][0] = b;
        t.matrix[1][1] = dd;
        t.matrix[1][2] = ty - pixman_fixed_t((int64_t(b) * ox + int64_t(dd) * oy) >> 16) - half(b) -
                         half(dd) + pixman_fixed_e;
        out.assign(size_t(kWindowWidth) * kWindowHeight, 0);
        dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWindowWidth, kWindowHeight, out.data(),
                                       kWindowWidth * 4);
        auto sampled = [&](uint32_t* pixels) {
            pixman_image_t* img =
                pixman_image_create_bits(PIXMAN_a8r8g8b8, d.side, d.side, pixels, d.side * 4);
            pixman_image_set_transform(img, &t);
            pixman_image_set_filter(img, PIXMAN_FILTER_NEAREST, nullptr, 0);
            return img;
        };
        for (int i = 0; i <= kLayers; ++i)
            images.push_back(sampled(d.plain[size_t(i)].data()));
        flat = sampled(const_cast<uint32_t*>(flattened(d).data()));
        across = covered(view, true, d.side);
        down = covered(view, false, d.side);
        const uint32_t p = pasteboard_color;
        pasteboard = pixman_color_t{uint16_t(((p >> 16) & 0xFF) * 0x101), uint16_t(((p >> 8) & 0xFF) * 0x101),
                                    uint16_t((p & 0xFF) * 0x101), 0xFFFF};
    }
    ~pixman_view() {
        for (pixman_image_t* img : images)
            pixman_image_unref(img);
        pixman_image_unref(flat);
        pixman_image_unref(dst);
    }
    pixman_view(const pixman_view&) = delete;
    pixman_view& operator=(const pixman_view&) = delete;

    // The same frame: the pasteboard, the canvas where the picture is, the layers over it, the top one
    // through a solid mask of top_opacity (0xFFFF full) when it is not full.
    void frame(uint16_t top_opacity = 0xFFFF) {
        const int x = across.first, y = down.first;
        const int w = across.last - across.first, h = down.last - down.first;
        if (!pasteboard_around(w, h)) return;
        pixman_image_composite32(PIXMAN_OP_SRC, images[0], nullptr, dst, x, y, 0, 0, x, y, w, h);
        for (int i = 1; i < kLayers; ++i)
            pixman_image_composite32(PIXMAN_OP_OVER, images[size_t(i)], nullptr, dst, x, y, 0, 0, x, y, w, h);
        pixman_image_t* mask = nullptr;
        if (top_opacity != 0xFFFF) {
            const pixman_color_t alpha{0, 0, 0, top_opacity};
            mask = pixman_image_create_solid_fill(&alpha);
        }
        pixman_image_composite32(PIXMAN_OP_OVER, images[size_t(kLayers)], mask, dst, x, y, 0, 0, x, y, w, h);
        if (mask != nullptr) pixman_image_unref(mask);
    }
    // The frame from the flattened copy.
    void flat_frame() {
        const int x = across.first, y = down.first;
        const int w = across.last - across.first, h = down.last - down.first;
        if (!pasteboard_around(w, h)) return;
        pixman_image_composite32(PIXMAN_OP_SRC, flat, nullptr, dst, x, y, 0, 0, x, y, w, h);
    }

  private:
    bool pasteboard_around(int w, int h) {
        const pixman_rectangle16_t whole{0, 0, uint16_t(kWindowWidth), uint16_t(kWindowHeight)};
        pixman_image_fill_rectangles(PIXMAN_OP_SRC, dst, &pasteboard, 1, &whole);
        return w > 0 && h > 0;
    }
};

// The blends round differently: the view's normal method dithers each partly covered pixel (within one
// level) where pixman rounds, and both carry the difference through 8 layers (whose colours and coverages
// are hashed).
constexpr int kTolerance = 2 * kLayers;

// The largest channel difference of two frames, red, green and blue (the top bytes mean coverage in one
// and alpha in the other); aborts the program with a message when it is beyond the tolerance.
void compare_frames(const char* what, int numerator, int denominator, const std::vector<uint32_t>& ours,
                    const std::vector<uint32_t>& theirs) {
    int worst = 0;
    size_t worst_at = 0, beyond = 0;
    for (size_t i = 0; i < ours.size(); ++i)
        for (int shift = 0; shift <= 16; shift += 8) {
            const int diff = std::abs(int((ours[i] >> shift) & 0xFF) - int((theirs[i] >> shift) & 0xFF));
            if (diff > kTolerance) ++beyond;
            if (diff > worst) {
                worst = diff;
                worst_at = i;
            }
        }
    std::printf("zoom %d/%d, %s: outputs compared, largest channel difference %d (tolerance %d)\n", numerator,
                denominator, what, worst, kTolerance);
    if (worst > kTolerance) {
        std::fprintf(stderr,
                     "zoom %d/%d, %s: the view and pixman differ beyond the blends' rounding: %zu channels, "
                     "window (%zu, %zu) shows %08x against pixman's %08x\n",
                     numerator, denominator, what, beyond, worst_at % kWindowWidth, worst_at / kWindowWidth,
                     ours[worst_at], theirs[worst_at]);
        std::exit(1);
    }
}

// Compares the frames of both sides at one zoom: the unchanged stack against pixman's recompositing
// and its flattened copy, and the frames after an opacity change (from the layers, then from the
// picture the view combines anew) against pixman's recompositing with that opacity.
void check_same_pixels(layered_document::document& d, int numerator, int denominator) {
    view_transform view{};
    std::vector<uint32_t> band(view_band_capacity), ours(size_t(kWindowWidth) * kWindowHeight);
    std::printf("%d x %d document:\n", d.side, d.side);
    make_view(&view, numerator, denominator, d.side);
    d.c->zoom = fixed_ratio(int16_t(numerator), int16_t(denominator));
    picture* top = top_layer_of(d);
    top->opacity = 0xFFFF;
    // The frame compared is drawn as the timed ones are: the view draws from the picture it combined
    // during the frames before.
    for (int frame = 0; frame < 3; ++frame)
        render_frame(d, view, band, &ours);
    pixman_view peer(d, view);
    peer.frame();
    compare_frames("stack unchanged", numerator, denominator, ours, peer.out);
    peer.flat_frame();
    compare_frames("flattened copy", numerator, denominator, ours, peer.out);
    // The change made as the drag makes it, through the palette's setter.
    set_opacity_field(drag_opacity(40));
    apply_opacity_to_selected_layers();
    if (top->opacity != kChangedOpacity[0]) {
        std::fprintf(stderr, "the Layers palette's setter gave the top layer %04x, not %04x\n", top->opacity,
                     kChangedOpacity[0]);
        std::exit(1);
    }
    peer.frame(kChangedOpacity[0]);
    render_frame(d, view, band, &ours);
    compare_frames("stack changed", numerator, denominator, ours, peer.out);
    render_frame(d, view, band, &ours);
    compare_frames("after the change", numerator, denominator, ours, peer.out);
    top->opacity = 0xFFFF;
}

template <int Side> void BM_pixman_view(benchmark::State& state) {
    layered_document::document& d = doc(Side);
    if (!d.ok) {
        state.SkipWithError("the document could not be built");
        return;
    }
    check_once(d, int(state.range(0)), int(state.range(1)));
    view_transform view{};
    make_view(&view, int(state.range(0)), int(state.range(1)), d.side);
    pixman_view peer(d, view);
    int k = 0;
    // state.range(2): 0 the flattened copy sampled, 1 the 9 images recomposited, 2 the same with the top
    // layer's opacity changing before each frame.
    const int64_t form = state.range(2);
    for (auto _ : state) {
        if (form == 0)
            peer.flat_frame();
        else
            peer.frame(form == 2 ? kChangedOpacity[k ^= 1] : uint16_t(0xFFFF));
        benchmark::DoNotOptimize(peer.out.data());
        benchmark::ClobberMemory();
    }
    set_fps(state, 1);
}

// pixman's 60 redraws of the drag, each with its opacity.
template <int Side> void BM_pixman_view_drag(benchmark::State& state) {
    layered_document::document& d = doc(Side);
    if (!d.ok) {
        state.SkipWithError("the document could not be built");
        return;
    }
    check_once(d, int(state.range(0)), int(state.range(1)));
    view_transform view{};
    make_view(&view, int(state.range(0)), int(state.range(1)), d.side);
    pixman_view peer(d, view);
    double longest = 0;
    for (auto _ : state) {
        for (int k = 0; k < kDragSteps; ++k) {
            const auto start = std::chrono::steady_clock::now();
            const int32_t v = drag_opacity(k);
            peer.frame(v < 0x10000 ? uint16_t(v) : uint16_t(0xFFFF));
            benchmark::DoNotOptimize(peer.out.data());
            longest = std::max(
                longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        benchmark::ClobberMemory();
    }
    set_drag_counters(state, "BM_pixman_view_drag", d.side, longest);
}
#endif

// Compares both sides' frames of the document at the zoom before the first row that times them.
void check_once(layered_document::document& d, int numerator, int denominator) {
#ifdef GESSARY_HAVE_PIXMAN
    static std::set<std::tuple<int, int, int>> done;
    if (!done.insert({d.side, numerator, denominator}).second) return;
    check_same_pixels(d, numerator, denominator);
#else
    (void)d, (void)numerator, (void)denominator;
#endif
}

std::string zoom_name(const int (&z)[2]) {
    return std::to_string(z[0]) + "/" + std::to_string(z[1]);
}

void add(const char* name, void (*fn)(benchmark::State&), std::vector<int64_t> args, double min_time) {
    benchmark::RegisterBenchmark(name, fn)->Args(args)->Unit(benchmark::kMillisecond)->MinTime(min_time);
}

constexpr double kMinTime = 2.0;
const char* const kMinTimeSuffix = "/min_time:2.000";

void print_row(const char* what, const std::string& zoom, double ours, double theirs) {
    if (ours <= 0) return;
    if (theirs > 0)
        std::printf("%-16s %-6s %10.2f %10.2f %14.2f %8.1f\n", what, zoom.c_str(), ours, theirs,
                    theirs / ours, 1e3 / ours);
    else
        std::printf("%-16s %-6s %10.2f %10s %14s %8.1f\n", what, zoom.c_str(), ours, "-", "-", 1e3 / ours);
}

// The rows of one document side: suffix "" for the 4096 x 4096 document, "_8192" for the large one.
template <int Side> void add_side(const std::string& suffix, bool all_rows) {
    auto name = [&](const char* base) { return std::string(base) + suffix; };
    for (const auto& z : kZooms) {
        const bool drag_zoom = std::any_of(std::begin(kDragZooms), std::end(kDragZooms),
                                           [&](const int(&d)[2]) { return d[0] == z[0] && d[1] == z[1]; });
        if (!all_rows && !drag_zoom) continue;
        if (all_rows) add(name("BM_document_view").c_str(), BM_document_view, {z[0], z[1]}, kMinTime);
        add(name("BM_document_view_stack_changed").c_str(), BM_document_view_stack_changed<Side>,
            {z[0], z[1]}, kMinTime);
        add(name("BM_document_view_after_change").c_str(), BM_document_view_after_change<Side>, {z[0], z[1]},
            kMinTime);
#ifdef GESSARY_HAVE_PIXMAN
        for (int form = all_rows ? 0 : 2; form < 3; ++form)
            add(name("BM_pixman_view").c_str(), BM_pixman_view<Side>, {z[0], z[1], form}, kMinTime);
#endif
    }
    for (const auto& z : kDragZooms) {
        add(name("BM_document_view_drag").c_str(), BM_document_view_drag<Side>, {z[0], z[1]}, kMinTime);
#ifdef GESSARY_HAVE_PIXMAN
        add(name("BM_pixman_view_drag").c_str(), BM_pixman_view_drag<Side>, {z[0], z[1]}, kMinTime);
#endif
    }
}

void print_side(const RatioReporter& reporter, const std::string& suffix, int side, bool all_rows) {
    auto time = [&](const std::string& name) { return reporter.time_of(name + kMinTimeSuffix); };
    auto longest = [&](const std::string& name) {
        auto it = longest_frames().find(name);
        return it != longest_frames().end() ? it->second * 1e3 : 0.0;
    };
    bool ran = false;
    for (const auto& z : kDragZooms)
        ran = ran || time("BM_document_view_stack_changed" + suffix + "/" + zoom_name(z)) > 0 ||
              time("BM_document_view_drag" + suffix + "/" + zoom_name(z)) > 0;
    if (!ran) return;
    std::printf("%d x %d document\n", side, side);
    std::printf("%-16s %-6s %10s %10s %14s %8s\n", "frame", "zoom", "view ms", "pixman ms", "pixman / view",
                "fps");
    for (const auto& z : kZooms) {
        const std::string name = zoom_name(z);
        const std::string pixman = "BM_pixman_view" + suffix + "/" + name + "/";
        if (all_rows) {
            print_row("unchanged, flat", name, time("BM_document_view/" + name), time(pixman + "0"));
            print_row("unchanged, all", name, time("BM_document_view/" + name), time(pixman + "1"));
        }
        print_row("stack changed", name, time("BM_document_view_stack_changed" + suffix + "/" + name),
                  time(pixman + "2"));
        print_row("after change", name, time("BM_document_view_after_change" + suffix + "/" + name),
                  time(pixman + "2"));
    }
    if (all_rows) print_row("tile written", "1/1", time("BM_document_view_after_write"), 0);
    std::printf("drag of %d opacities: ms per drag, frames per second and the longest frame\n", kDragSteps);
    for (const auto& z : kDragZooms) {
        const std::string name = zoom_name(z);
        const std::string ours_row = "BM_document_view_drag" + suffix + "/" + name;
        const std::string theirs_row = "BM_pixman_view_drag" + suffix + "/" + name;
        const double ours = time(ours_row), theirs = time(theirs_row);
        if (ours <= 0) continue;
        std::printf(
            "drag %-6s view %8.1f ms (%5.1f fps, longest %5.1f ms)  pixman %8.1f ms (%5.1f fps, longest "
            "%5.1f ms)  pixman / view %5.2f\n",
            name.c_str(), ours, kDragSteps * 1e3 / ours, longest(ours_row), theirs,
            theirs > 0 ? kDragSteps * 1e3 / theirs : 0.0, longest(theirs_row),
            theirs > 0 ? theirs / ours : 0.0);
    }
}

} // namespace

int main(int argc, char** argv) {
    add_side<kSide>("", true);
    benchmark::RegisterBenchmark("BM_document_view_after_write", BM_document_view_after_write)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(kMinTime);
    add_side<kBigSide>("_8192", false);
    return run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        print_side(reporter, "", kSide, true);
        print_side(reporter, "_8192", kBigSide, false);
#ifndef GESSARY_HAVE_PIXMAN
        std::printf("pixman-1 was not found at configure time: the comparison with pixman is skipped\n");
#endif
    });
}
