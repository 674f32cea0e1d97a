// Quick sketching is many short strokes. The program's own stroke (press, the points that lay the rest,
// release: the target chosen, the undo step opened and committed, the view updated) with a soft round
// brush of size 32 and 128 on a 1024 x 1024 document, over and over at one place, at two lengths: their
// difference gives the cost of a dab, what remains of the short one the cost of a stroke beyond its
// dabs, printed after the runs.
#include "ratio_reporter.h"
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Base/current_document.h"
#include "Brushes/brush_variant.h"
#include "Brushes/engine_handoff.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Daubery/stroke_path.h"
#include "Strokes/kept_stroke.h"
#include "Strokes/stroke_driver.h"
#include "tests/support/engine_stroke.h"

namespace {

constexpr int kSide = 1024;
constexpr int kShortDabs = 2;
constexpr int kLongerDabs = 34;
constexpr int kSizes[] = {32, 128};

struct ProgramWorld {
    canvas* doc = nullptr;
    bool ok = false;

    ProgramWorld() {
        std::string folder = std::filesystem::temp_directory_path().string() + "/benchshort-XXXXXX";
        if (mkdtemp(folder.data()) == nullptr) return;
        folder += "/";
        std::string prefixed(1, static_cast<char>(folder.size()));
        prefixed += folder;
        RIP_instance().SetSystemPreferences(prefixed.c_str(), true);
        if (!RIP_instance().init()) return;
        build_engine_context();
        if (!start_brush_engine() || !alloc_kept_points()) return;
        doc = new_canvas(kSide, kSide, nullptr, 0x00FFFFFF, false);
        if (!doc) return;
        current_canvas = doc;
        BrushVariant& v = current_variant;
        v = BrushVariant();
        v.version_number = 1;
        v.dab_type = dab_circular;
        v.pen_type = pen_opacity;
        v.stroke_type = stroke_single;
        v.profile = profile_soft_round;
        v.radius = 16.0f; // each run sets its own
        v.thinness = 1.0f;
        v.opacity = 1.0f;
        v.grain = 1.0f;
        v.resat = 1.0f;
        v.advance = 0.1f;
        v.brush_source = source_color;
        build_brush(current_brush_dab(), true);
        set_brush_state_opacity(0x10000);
        set_brush_state_grain(0x10000);
        ok = true;
    }
};

ProgramWorld& program_world() {
    static ProgramWorld w;
    return w;
}

void BM_program_short_stroke(benchmark::State& state) {
    ProgramWorld& w = program_world();
    if (!w.ok) {
        state.SkipWithError("the tile library, the engine or the document could not be made");
        return;
    }
    const int dabs = static_cast<int>(state.range(0));
    current_variant.radius = static_cast<float>(state.range(1)) * 0.5f;
    build_brush(current_brush_dab(), true);
    const float spacing = stroke_dab_spacing(current_variant, current_variant.radius);
    // The last point a little past the last dab's place, so rounding never loses that dab.
    const float x0 = 300.0f, y0 = 300.5f;
    const float x1 = x0 + spacing * static_cast<float>(dabs - 1) + 0.25f * spacing;
    for (auto _ : state) {
        for (int i = 0; i < dabs; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(dabs - 1);
            BrushSavePnt p = pen_sample(x0 + (x1 - x0) * t, y0, 1.0f);
            if (i == 0)
                stroke_start_point(&p);
            else
                stroke_add_point(&p);
        }
        stroke_finish();
    }
    uint32_t first = w.doc->image_plane.block->db->GetPixel(static_cast<short>(y0), static_cast<short>(x0));
    if ((first & 0xFFFFFF) == 0xFFFFFF) state.SkipWithError("the stroke painted nothing");
}
BENCHMARK(BM_program_short_stroke)
    ->ArgsProduct({{kShortDabs, kLongerDabs}, {kSizes[0], kSizes[1]}})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5);

} // namespace

int main(int argc, char** argv) {
    return run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        for (int size : kSizes) {
            auto time_of = [&](int dabs) {
                return reporter.time_of("BM_program_short_stroke/" + std::to_string(dabs) + "/" +
                                        std::to_string(size) + "/min_time:0.500");
            };
            const double short_us = time_of(kShortDabs), longer_us = time_of(kLongerDabs);
            if (short_us <= 0 || longer_us <= 0) continue;
            const double per_dab = (longer_us - short_us) / (kLongerDabs - kShortDabs);
            std::printf("size %3d short stroke: %.1f us a dab, %.1f us a stroke beyond its %d dabs\n", size,
                        per_dab, short_us - kShortDabs * per_dab, kShortDabs);
        }
    });
}
