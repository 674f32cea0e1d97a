// Wet paint dabs: the wet paint methods lay their paint into the picture's wet-paint plane, never its
// image, so that it can spread at the stroke's end and stays apart until it is dried in.
#include "Platform/Daubery/wet_paint_dabs.h"

#include <algorithm>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/Daubery/brush_dab.h"
#include "Platform/Daubery/dab_methods.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Daubery/engine_state.h"
#include "Platform/Daubery/zizuduv_ore.h"
#include "Source/Brushes/brush_variant.h"

namespace {

// Wet values hold no paint as 0; the kernels read a top byte of 255 as no coverage.
constexpr uint32_t kNoCoverage = 0xFF000000u;

struct WetPaintRows {
    std::vector<float> mask;
    std::vector<uint32_t> wet, selection;
    std::vector<uint8_t> grain;
    void fit(size_t n) {
        if (mask.size() >= n) return;
        mask.resize(n);
        wet.resize(n);
        selection.resize(n);
        grain.resize(n);
    }
};
WetPaintRows g_rows;

// The document's selection (255 minus its top byte) limits the coverage of row y from column x0.
void limit_to_selection(const EngineDabTarget& target, int y, int x0, int n, float* cov) {
    uint32_t* sel = g_rows.selection.data();
    if (target.is_layer)
        target.selection_db->pb_get_extended(short(y + target.origin_v), short(x0 + target.origin_h),
                                             short(n), sel);
    else
        target.selection_db->pb_get(short(y), short(x0), short(n), sel);
    for (int i = 0; i < n; ++i)
        cov[i] *= float(255 - (sel[i] >> 24)) * (1.0f / 255.0f);
}

} // namespace

// Wet values: top byte 255 minus wet coverage, then red, green, blue, not premultiplied; 0 holds no
// paint. They combine as a layer's pixels do, so the layer kernels lay and lift them.
bool lay_wet_paint_dab(const DabInstance& d, const EngineDabTarget& target, const BrushVariant& v,
                       Rect* changed) {
    IPictureDatabase* db = target.wet_paint_db;
    if (db == nullptr || target.wet_paint == nullptr || !pen_type_is_wet_paint(v.pen_type)) return false;
    DabRaster raster;
    if (!raster.begin(*current_brush_dab(), d)) return false;
    const int x0 = std::max(raster.left(), 0),
              x1 = std::min(raster.left() + raster.width(), int(target.width));
    const int y0 = std::max(raster.top(), 0),
              y1 = std::min(raster.top() + raster.height(), int(target.height));
    if (x0 >= x1 || y0 >= y1) return false;
    const float opacity = std::clamp(d.opacity, 0.0f, 1.0f);
    if (opacity <= 0.0f) return false;
    if (engine_value<uint8_t>(ctx_undo_saving, 0) != 0) save_dab_tiles_for_undo(db, x0, y0, x1, y1);

    const bool lifts = v.pen_type == pen_wet_paint_remove_density;
    const DabKernel kernel = lifts ? DabKernel::remove_density : DabKernel::buildup;
    // Wet paint keeps its own coverage whatever the layer's transparency setting: it is not the layer's.
    const DabTargetKind wet_kind{true, false};
    GessaryGlobalFunctions* f = engine_functions();
    const bool grained = v.pen_type == pen_grain_wet_paint_subtractive && f && f->get_grain_row;
    const bool grain_invert = (v.behavior_flags & behavior_grain_invert) != 0;
    const float grain = std::clamp(d.grain, 0.0f, 1.0f);
    const bool keeps_transparency = target.is_layer && target.preserve_transparency && target.db;
    g_rows.fit(size_t(raster.width()));
    float* mask = g_rows.mask.data();
    uint32_t* wet = g_rows.wet.data();
    int top = y1, bottom = y0, left = x1, right = x0;
    for (int y = y0; y < y1; ++y) {
        int first = 0, end = 0;
        raster.row_span(y, mask, &first, &end, opacity);
        const int a = std::max(x0, raster.left() + first), n = std::min(x1, raster.left() + end) - a;
        if (n <= 0) continue;
        float* cov = mask + (a - raster.left());
        if (grained) {
            f->get_grain_row(int16_t(y + target.grain_origin_v), int16_t(a + target.grain_origin_h),
                             int16_t(n), g_rows.grain.data());
            for (int i = 0; i < n; ++i) {
                const float paper = float(g_rows.grain[size_t(i)]) / 255.0f;
                cov[i] *= soft_grain_share(grain_invert ? 1.0f - paper : paper, grain);
            }
        }
        if (target.selection_db) limit_to_selection(target, y, a, n, cov);
        // A layer that keeps its transparency takes wet paint only as far as it holds paint itself.
        if (keeps_transparency) {
            uint32_t* image = g_rows.selection.data();
            target.db->pb_get(short(y), short(a), short(n), image);
            for (int i = 0; i < n; ++i)
                cov[i] *= float(255 - (image[i] >> 24)) * (1.0f / 255.0f);
        }
        int lo = n, hi = -1;
        for (int i = 0; i < n; ++i)
            if (cov[i] > 0.0f) {
                lo = std::min(lo, i);
                hi = i;
            }
        if (hi < 0) continue;
        db->pb_get(short(y), short(a), short(n), wet);
        for (int i = 0; i < n; ++i)
            if (wet[i] == 0) wet[i] = kNoCoverage;
        combine_dab_row(kernel, false, wet_kind, wet, cov, d.colour, nullptr, n, 0);
        for (int i = 0; i < n; ++i)
            if ((wet[i] >> 24) == 0xFF) wet[i] = 0;
        db->pb_put(short(y), short(a), short(n), wet);
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
        left = std::min(left, a + lo);
        right = std::max(right, a + hi + 1);
    }
    if (top >= bottom) return false;
    const Rect r{int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)};
    const Rect area = target.wet_paint->GetWetRect();
    target.wet_paint->SetWetRect(target.wet_paint->AllDry() ? r : rect_union_of_edges(area, r));
    if (changed) *changed = rect_is_empty(*changed) ? r : rect_union_of_edges(*changed, r);
    return true;
}
