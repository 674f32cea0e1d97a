// One fixed stroke of 2000 points painted with a soft round cover brush of size (diameter) 8, 32 and
// 128 pixels, dabs spaced at a tenth of the size: through our brush engine's stroke calls into a
// 1024 x 1024 canvas, and through libmypaint into its fixed tiled surface of the same size, with a
// brush of the same radius, spacing and mid hardness, in the same run, each on one thread. Before
// timing, both engines paint the stroke once on a fresh surface and their footprints (the pixels they
// touch) must match; the ratios printed are libmypaint's median time over ours.
#include "ratio_reporter.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <cstdint>
#include <string>
#include <vector>

#include "Brushes/brush_variant.h"
#include "Brushes/engine_handoff.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/Daubery/daubery.h"
#include "tests/support/engine_stroke.h"

#ifdef GESSARY_HAVE_MYPAINT
extern "C" {
#include <mypaint-brush.h>
#include <mypaint-fixed-tiled-surface.h>
}
#ifdef GESSARY_HAVE_OPENMP
#include <omp.h>
#endif
#endif

namespace {

constexpr int kSide = 1024;
constexpr int kPoints = 2000;
constexpr int kSizes[] = {8, 32, 128};

struct PathPoint {
    float x, y;
};

// Three waves across the canvas, about a pixel between points.
const std::vector<PathPoint>& stroke_path() {
    static std::vector<PathPoint> path = [] {
        std::vector<PathPoint> p;
        for (int i = 0; i < kPoints; ++i) {
            double t = static_cast<double>(i) / (kPoints - 1);
            p.push_back({static_cast<float>(100.0 + 800.0 * t),
                         static_cast<float>(512.0 + 300.0 * std::sin(2.0 * 3.141592653589793 * 3.0 * t))});
        }
        return p;
    }();
    return path;
}

// The engine's world: its two records kept for the whole run, a canvas to paint on.
struct EngineWorld {
    GessaryGlobalContext context{};
    GessaryGlobalFunctions functions{};
    BrushVariant variant;
    BrushVariant built;
    picture* target = nullptr;
    canvas* doc = nullptr;
    uint32_t main_colour = 0;
    void (*store)() = nullptr;
    uint8_t started = 0;
    bool ok = false;

    EngineWorld() {
        std::string folder = std::filesystem::temp_directory_path().string() + "/benchstroke-XXXXXX";
        if (mkdtemp(folder.data()) == nullptr) return;
        folder += "/";
        std::string prefixed(1, static_cast<char>(folder.size()));
        prefixed += folder;
        RIP_instance().SetSystemPreferences(prefixed.c_str(), true);
        if (!RIP_instance().init()) return;
        doc = new_canvas(kSide, kSide, nullptr, 0x00FFFFFF, false);
        if (!doc) return;
        target = doc;
        context.slot[ctx_current_variant] = &variant;
        context.slot[ctx_built_variant] = &built;
        context.slot[ctx_stroke_target] = &target;
        context.slot[ctx_stroke_picture] = &target;
        context.slot[ctx_stroke_layer] = &target;
        context.slot[ctx_current_canvas] = &doc;
        context.slot[ctx_main_color] = &main_colour;
        context.slot[ctx_dab_store_proc] = &store;
        context.slot[ctx_stroke_started] = &started;
        functions.describe_dab_target = &describe_dab_target;
        DYInit(context, functions);
        ok = Daubery_brush_init(RIP_instance());
    }
    ~EngineWorld() {
        if (doc) dispose_layer(doc);
    }

    void set_brush(int size) {
        variant = BrushVariant();
        variant.version_number = 1;
        variant.dab_type = dab_circular;
        variant.pen_type = pen_opacity;
        variant.stroke_type = stroke_single;
        variant.profile = profile_soft_round;
        variant.radius = static_cast<float>(size) * 0.5f;
        variant.thinness = 1.0f;
        variant.opacity = 1.0f;
        variant.grain = 1.0f;
        variant.advance = 0.1f; // of the diameter
        variant.radius_animator = variant.opacity_animator = variant.angle_animator = 1;
        build_brush(current_brush_dab(), true);
        set_brush_state_opacity(0x10000);
    }
};

EngineWorld& engine_world() {
    static EngineWorld w;
    return w;
}

// Paints the fixed path as one stroke per iteration, pressure_at(i) giving point i's pressure (1 is full).
template <typename Pressure> void time_path_stroke(benchmark::State& state, Pressure pressure_at) {
    const std::vector<PathPoint>& path = stroke_path();
    StrokeParams params{};
    for (auto _ : state) {
        paint_engine_stroke(static_cast<int>(path.size()), params,
                            [&](int i) { return pen_sample(path[i].x, path[i].y, pressure_at(i)); });
    }
}

void BM_engine_stroke(benchmark::State& state) {
    EngineWorld& w = engine_world();
    if (!w.ok) {
        state.SkipWithError("the tile library or the canvas could not be made");
        return;
    }
    w.set_brush(static_cast<int>(state.range(0)));
    time_path_stroke(state, [](int) { return 1.0f; });
    const std::vector<PathPoint>& path = stroke_path();
    // The stroke must have painted: the path's first point is no longer white.
    uint32_t first =
        w.doc->image_plane.block->db->GetPixel(static_cast<short>(path[0].y), static_cast<short>(path[0].x));
    if ((first & 0xFFFFFF) == 0xFFFFFF) state.SkipWithError("the stroke painted nothing");
}
BENCHMARK(BM_engine_stroke)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Ours alone: the same stroke onto a transparent layer, whose coverage grows with the paint.
void BM_engine_stroke_layer(benchmark::State& state) {
    EngineWorld& w = engine_world();
    picture* layer = w.ok ? new_picture(kSide, kSide, 0xFF000000u) : nullptr;
    if (!layer) {
        state.SkipWithError("the tile library or the layer could not be made");
        return;
    }
    w.set_brush(static_cast<int>(state.range(0)));
    w.target = layer;
    time_path_stroke(state, [](int) { return 1.0f; });
    const std::vector<PathPoint>& path = stroke_path();
    uint32_t first =
        layer->image_plane.block->db->GetPixel(static_cast<short>(path[0].y), static_cast<short>(path[0].x));
    if ((first >> 24) == 0xFF) state.SkipWithError("the stroke painted nothing");
    w.target = w.doc;
    dispose_layer(layer);
}
BENCHMARK(BM_engine_stroke_layer)->Arg(32)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Ours alone: the same stroke with the size following a pressure that swings along the path, so the
// dab size changes at every dab.
void BM_engine_stroke_pressure(benchmark::State& state) {
    EngineWorld& w = engine_world();
    if (!w.ok) {
        state.SkipWithError("the tile library or the canvas could not be made");
        return;
    }
    w.set_brush(static_cast<int>(state.range(0)));
    w.variant.radius_animator = 4; // pressure
    w.variant.min_radius_fraction = 0.2f;
    time_path_stroke(state, [](int i) { return 0.55f + 0.45f * std::sin(static_cast<float>(i) * 0.05f); });
}
BENCHMARK(BM_engine_stroke_pressure)->Arg(32)->Unit(benchmark::kMillisecond)->MinTime(1.0);

#ifdef GESSARY_HAVE_MYPAINT
// libmypaint's dab shows less of its radius than ours (its soft edge falls under one 8-bit level about
// a tenth of the radius inside it): its radius is widened so that both lay the same footprint.
constexpr float kPeerRadiusScale = 1.1f;

MyPaintBrush* libmypaint_brush(int size) {
    MyPaintBrush* brush = mypaint_brush_new();
    mypaint_brush_from_defaults(brush);
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_RADIUS_LOGARITHMIC,
                                 std::log(size * 0.5f * kPeerRadiusScale));
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_HARDNESS, 0.5f);
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_OPAQUE, 1.0f);
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_DABS_PER_ACTUAL_RADIUS,
                                 5.0f); // 0.1 of the size
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_DABS_PER_BASIC_RADIUS, 0.0f);
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_DABS_PER_SECOND, 0.0f);
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_SLOW_TRACKING, 0.0f);
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_COLOR_V, 0.0f);
    return brush;
}

void libmypaint_path_stroke(MyPaintBrush* brush, MyPaintSurface* s) {
    mypaint_brush_reset(brush);
    mypaint_brush_new_stroke(brush);
    mypaint_surface_begin_atomic(s);
    for (const PathPoint& p : stroke_path())
        mypaint_brush_stroke_to(brush, s, p.x, p.y, 1.0f, 0.0f, 0.0f, 0.01);
    MyPaintRectangle roi;
    mypaint_surface_end_atomic(s, &roi);
}

// What a stroke touches: one flag a pixel, row by row over the kSide square.
using Footprint = std::vector<uint8_t>;

// Ours on a fresh white canvas: pixels that are no longer white.
Footprint engine_footprint(int size) {
    EngineWorld& w = engine_world();
    Footprint touched;
    canvas* fresh = new_canvas(kSide, kSide, nullptr, 0x00FFFFFF, false);
    if (!fresh) return touched;
    canvas* kept = w.doc;
    w.doc = fresh;
    w.target = fresh;
    w.set_brush(size);
    StrokeParams params{};
    const std::vector<PathPoint>& path = stroke_path();
    paint_engine_stroke(static_cast<int>(path.size()), params,
                        [&](int i) { return pen_sample(path[i].x, path[i].y, 1.0f); });
    touched.resize(static_cast<size_t>(kSide) * kSide);
    std::vector<uint32_t> row(kSide);
    for (int y = 0; y < kSide; ++y) {
        fresh->image_plane.block->db->pb_get(static_cast<short>(y), 0, kSide, row.data());
        for (int x = 0; x < kSide; ++x)
            touched[static_cast<size_t>(y) * kSide + x] =
                (row[static_cast<size_t>(x)] & 0xFFFFFF) != 0xFFFFFF;
    }
    w.doc = kept;
    w.target = kept;
    dispose_layer(fresh);
    return touched;
}

// libmypaint's on a fresh (white) surface: pixels no longer white in 8 bits (its channels are 15-bit
// fixed point), the same least step as ours.
Footprint libmypaint_footprint(int size) {
    MyPaintFixedTiledSurface* surface = mypaint_fixed_tiled_surface_new(kSide, kSide);
    MyPaintTiledSurface* tiled = reinterpret_cast<MyPaintTiledSurface*>(surface);
    MyPaintBrush* brush = libmypaint_brush(size);
    libmypaint_path_stroke(brush, reinterpret_cast<MyPaintSurface*>(surface));
    Footprint touched(static_cast<size_t>(kSide) * kSide);
    const int tile = tiled->tile_size;
    for (int ty = 0; ty < kSide / tile; ++ty) {
        for (int tx = 0; tx < kSide / tile; ++tx) {
            MyPaintTileRequest request;
            mypaint_tile_request_init(&request, 0, tx, ty, TRUE);
            mypaint_tiled_surface_tile_request_start(tiled, &request);
            for (int y = 0; request.buffer && y < tile; ++y)
                for (int x = 0; x < tile; ++x) {
                    const uint32_t red = request.buffer[(static_cast<size_t>(y) * tile + x) * 4];
                    touched[static_cast<size_t>(ty * tile + y) * kSide + tx * tile + x] =
                        (red * 255u + (1u << 14)) >> 15 < 255;
                }
            mypaint_tiled_surface_tile_request_end(tiled, &request);
        }
    }
    mypaint_brush_unref(brush);
    mypaint_surface_unref(reinterpret_cast<MyPaintSurface*>(surface));
    return touched;
}

// The two footprints agree when, away from the round ends, every pixel that one engine touches and
// the other does not lies within the edge band of the other's footprint (2 pixels and a thirty-second
// of the size: 2, 3 and 6 pixels) but for a thousandth of the area, and their areas differ by at most
// 7 %. With the peer's radius matched, both strokes follow the same path at the same width, but their
// soft edges are not alike: ours, a (1 - d^2)^2 bell held at the stroke's opacity, against
// libmypaint's 1 - d^2 built up from overlapping dabs, each rounded to 8 bits, and the two place a
// pixel's centre half a pixel apart; the edges cross a few hundredths of the size apart, a little more
// on the inside of the wave crests, where the path turns hardest. libmypaint starts and ends a stroke
// its own way, so the round ends (a size about the first and last points) are left out of the band
// rule, though not out of the areas. A dab missing, the path shifted or another width leaves many
// pixels farther off or changes the area by more.
int edge_band(int size) {
    return 2 + size / 32;
}
constexpr double kAreaTolerance = 0.07;

struct FootprintCheck {
    bool same = false;
    size_t ours = 0, theirs = 0, off_edge = 0; // areas, and pixels outside the other's band
};

// Within a size of the path's first or last point: a round end, not the stroke's run.
bool near_an_end(int x, int y, int size) {
    const std::vector<PathPoint>& path = stroke_path();
    for (const PathPoint& p : {path.front(), path.back()}) {
        const float dx = static_cast<float>(x) - p.x, dy = static_cast<float>(y) - p.y;
        if (dx * dx + dy * dy <= static_cast<float>(size * size)) return true;
    }
    return false;
}

size_t pixels_off_band(const Footprint& a, const Footprint& b, int size) {
    const int band = edge_band(size);
    size_t off = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            if (!a[static_cast<size_t>(y) * kSide + x] || b[static_cast<size_t>(y) * kSide + x] ||
                near_an_end(x, y, size))
                continue;
            bool near = false;
            for (int dy = -band; dy <= band && !near; ++dy)
                for (int dx = -band; dx <= band && !near; ++dx) {
                    const int u = x + dx, v = y + dy;
                    near =
                        u >= 0 && v >= 0 && u < kSide && v < kSide && b[static_cast<size_t>(v) * kSide + u];
                }
            off += !near;
        }
    return off;
}

FootprintCheck compare_footprints(int size) {
    FootprintCheck c;
    const Footprint ours = engine_footprint(size), theirs = libmypaint_footprint(size);
    if (ours.empty()) return c;
    for (size_t i = 0; i < ours.size(); ++i) {
        c.ours += ours[i];
        c.theirs += theirs[i];
    }
    c.off_edge = pixels_off_band(ours, theirs, size) + pixels_off_band(theirs, ours, size);
    const double area_gap =
        std::abs(static_cast<double>(c.ours) - static_cast<double>(c.theirs)) / std::max<size_t>(c.theirs, 1);
    c.same = c.theirs > 0 && c.off_edge * 1000 <= c.theirs && area_gap <= kAreaTolerance;
    return c;
}

void BM_libmypaint_stroke(benchmark::State& state) {
#ifdef GESSARY_HAVE_OPENMP
    omp_set_num_threads(1); // one thread, as ours
#endif
    const int size = static_cast<int>(state.range(0));
    if (!engine_world().ok) {
        state.SkipWithError("the tile library or the canvas could not be made");
        return;
    }
    // Once a size, not at every repetition.
    static std::map<int, FootprintCheck> checked;
    if (!checked.count(size)) {
        checked[size] = compare_footprints(size);
        std::printf("size %3d footprints: ours %zu pixels, libmypaint %zu, %zu off the %d-pixel edge band\n",
                    size, checked[size].ours, checked[size].theirs, checked[size].off_edge, edge_band(size));
    }
    if (!checked[size].same) {
        state.SkipWithError(
            "the two engines' footprints differ: the comparison would not be of the same work");
        return;
    }
    MyPaintFixedTiledSurface* surface = mypaint_fixed_tiled_surface_new(kSide, kSide);
    MyPaintSurface* s = reinterpret_cast<MyPaintSurface*>(surface);
    MyPaintBrush* brush = libmypaint_brush(size);
    for (auto _ : state)
        libmypaint_path_stroke(brush, s);
    mypaint_brush_unref(brush);
    mypaint_surface_unref(s);
}
BENCHMARK(BM_libmypaint_stroke)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMillisecond)->MinTime(1.0);
#endif

} // namespace

int main(int argc, char** argv) {
    return run_benchmarks_with_ratios(argc, argv, []([[maybe_unused]] const RatioReporter& reporter) {
#ifdef GESSARY_HAVE_MYPAINT
        for (int size : kSizes) {
            std::string suffix = "/" + std::to_string(size) + "/min_time:1.000";
            double ours = reporter.time_of("BM_engine_stroke" + suffix);
            double theirs = reporter.time_of("BM_libmypaint_stroke" + suffix);
            if (ours > 0 && theirs > 0)
                std::printf(
                    "size %3d: ours %.2f ms, libmypaint %.2f ms, speed ratio (libmypaint / ours) %.2f\n",
                    size, ours, theirs, theirs / ours);
        }
#else
        std::printf("libmypaint was not found at configure time: the comparison is skipped\n");
#endif
    });
}
