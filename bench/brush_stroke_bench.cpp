// One fixed stroke of 2000 points painted with a soft round cover brush of size (diameter) 8, 32 and
// 128 pixels, dabs spaced at a tenth of the size: through our brush engine's stroke calls into a
// 1024 x 1024 canvas, and through libmypaint into its fixed tiled surface of the same size, with a
// brush of the same radius, spacing and mid hardness, in the same run. Prints the ratios.
#include "ratio_reporter.h"
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
void BM_libmypaint_stroke(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    MyPaintFixedTiledSurface* surface = mypaint_fixed_tiled_surface_new(kSide, kSide);
    MyPaintSurface* s = reinterpret_cast<MyPaintSurface*>(surface);
    MyPaintBrush* brush = mypaint_brush_new();
    mypaint_brush_from_defaults(brush);
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_RADIUS_LOGARITHMIC, std::log(size * 0.5f));
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_HARDNESS, 0.5f);
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_OPAQUE, 1.0f);
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_DABS_PER_ACTUAL_RADIUS,
                                 5.0f); // 0.1 of the size
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_DABS_PER_BASIC_RADIUS, 0.0f);
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_DABS_PER_SECOND, 0.0f);
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_SLOW_TRACKING, 0.0f);
    mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_COLOR_V, 0.0f);
    const std::vector<PathPoint>& path = stroke_path();
    for (auto _ : state) {
        mypaint_brush_reset(brush);
        mypaint_brush_new_stroke(brush);
        mypaint_surface_begin_atomic(s);
        for (const PathPoint& p : path)
            mypaint_brush_stroke_to(brush, s, p.x, p.y, 1.0f, 0.0f, 0.0f, 0.01);
        MyPaintRectangle roi;
        mypaint_surface_end_atomic(s, &roi);
    }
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
