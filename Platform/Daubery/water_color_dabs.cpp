// Watercolour dabs: the watercolour dab types (18 to 22) and the wet methods of the computed dabs (pen
// types 22 to 24) lay water and suspended pigment into a watercolour layer's planes, never its image:
// the program renders the image from the pigment and lets the water flow and dry.
#include "Platform/Daubery/water_color_dabs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/Daubery/brush_dab.h"
#include "Platform/Daubery/dab_forms.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Daubery/engine_state.h"
#include "Source/Brushes/brush_variant.h"

namespace {

// The share of the paint's absorbance one full-coverage dab adds to the suspended pigment: a stroke's
// overlapping dabs build the wash up, as a subtractive method does.
constexpr float kPigmentShare = 0.22f;
// What lifting takes of the pigment under a full-coverage dab.
constexpr float kLiftShare = 0.35f;
// The top of a ten-bit channel. Both the paint's absorbance and every repacked pigment value are
// held to it.
constexpr uint32_t kMost = 1023;

// Scratch rows shared by all dabs, so a dab allocates only when it is wider than any before. The
// vectors grow together, which is why testing the size of one is enough. Contents left from the
// previous row are stale until overwritten.
struct WetRows {
    std::vector<float> mask, cov, water;
    std::vector<uint32_t> suspended, deposited;
    std::vector<uint8_t> grain;
    void fit(size_t n) {
        if (cov.size() >= n) return;
        mask.resize(n);
        cov.resize(n);
        water.resize(n);
        suspended.resize(n);
        deposited.resize(n);
        grain.resize(n);
    }
};
WetRows g_wet;

enum class WetMethod { lay, lift, diffuse };

// Every pen type not named here lays paint, so a watercolour dab type with an ordinary pen type
// still works as a plain wash.
WetMethod wet_method_of(int16_t pen_type) {
    switch (pen_type) {
    case pen_wet_remove_density:
        return WetMethod::lift;
    case pen_wet_diffuse_subtractive:
        return WetMethod::diffuse;
    default:
        return WetMethod::lay;
    }
}

// c is 0 for red, 1 for green and 2 for blue, giving shifts of 20, 10 and 0.
uint32_t channel(uint32_t p, int c) {
    return (p >> (20 - 10 * c)) & 0x3FF;
}

// Clamping comes before shifting because an overfull channel would spill into its neighbour: a
// green of 1024 would set the lowest bit of red.
uint32_t packed(const uint32_t ch[3]) {
    return std::min(ch[0], kMost) << 20 | std::min(ch[1], kMost) << 10 | std::min(ch[2], kMost);
}

} // namespace

// A watercolour dab type qualifies whatever its pen type; a computed dab needs a wet pen type as
// well.
bool variant_paints_water_color(const BrushVariant& v) {
    return dab_type_is_water_color(v.dab_type) ||
           (dab_type_is_computed_dab(v.dab_type) && pen_type_is_water_color(v.pen_type));
}

// Pixel format: water is f32 per pixel; pigment is packed absorbance, red bits 20-29, green 10-19, blue
// 0-9, 0..1023 each; the paint colour is 0x00RRGGBB.
bool lay_water_color_dab(const DabInstance& instance, const EngineDabTarget& target, const BrushVariant& v,
                         Rect* changed) {
    if (target.water_db == nullptr || target.suspended_db == nullptr || target.deposited_db == nullptr ||
        target.absorbance == nullptr)
        return false;
    // The current dab is shared between calls and rebuilt only when it no longer matches the
    // variant.
    BrushDab* dab = current_brush_dab();
    if (!dab_is_current(*dab, v)) {
        if (build_dab_from_variant(*dab, v) != 0) return false;
    }
    DabInstance d = instance;
    // The flat's and the knife's blades are thin across the stroke.
    d.thinness = tool_dab_squeeze(dab_tool_of(v.dab_type), d.thinness);
    DabRaster raster;
    if (!raster.begin(*dab, d)) return false;
    // Clips the dab to the target, right and bottom edges exclusive: a raster at left -5 and 20
    // wide covers columns 0 to 14.
    const int x0 = std::max(raster.left(), 0),
              x1 = std::min(raster.left() + raster.width(), int(target.width));
    const int y0 = std::max(raster.top(), 0),
              y1 = std::min(raster.top() + raster.height(), int(target.height));
    if (x0 >= x1 || y0 >= y1) return false;
    const float opacity = std::clamp(d.opacity, 0.0f, 1.0f);
    if (opacity <= 0.0f) return false;
    const WetMethod method = wet_method_of(v.pen_type);
    // Tiles must be saved before the first row is written. The deposited plane is saved only for
    // lifting, the one method that writes it.
    if (engine_value<uint8_t>(ctx_undo_saving, 0) != 0) {
        save_dab_tiles_for_undo(target.water_db, x0, y0, x1, y1);
        save_dab_tiles_for_undo(target.suspended_db, x0, y0, x1, y1);
        if (method == WetMethod::lift) save_dab_tiles_for_undo(target.deposited_db, x0, y0, x1, y1);
    }
    // Diffusing lays twice the water and half the pigment, a share of 0.11 instead of 0.22.
    const float wetness = std::max(v.wetness, 0.0f) * (method == WetMethod::diffuse ? 2.0f : 1.0f);
    const float share = method == WetMethod::diffuse ? kPigmentShare * 0.5f : kPigmentShare;
    const uint32_t paint[3] = {
        uint32_t(std::clamp<int>(target.absorbance[(d.colour >> 16) & 0xFF], 0, kMost)),
        uint32_t(std::clamp<int>(target.absorbance[(d.colour >> 8) & 0xFF], 0, kMost)),
        uint32_t(std::clamp<int>(target.absorbance[d.colour & 0xFF], 0, kMost))};
    GessaryGlobalFunctions* f = engine_functions();
    const bool grained = f != nullptr && f->get_grain_row != nullptr;
    const float grain = std::clamp(d.grain, 0.0f, 1.0f);
    const int span = raster.width();
    // Sized by the unclipped raster width, because the mask is indexed from the raster's left edge
    // even when that lies outside the target.
    g_wet.fit(static_cast<size_t>(span));
    float* mask = g_wet.mask.data();
    // The bounds start inside out, so the first touched row sets them and top >= bottom afterwards
    // means nothing was touched.
    int top = y1, bottom = y0, left = x1, right = x0;
    for (int y = y0; y < y1; ++y) {
        int first = 0, end = 0;
        raster.row_span(y, mask, &first, &end, opacity);
        // first and end count from the raster's left edge. With left -5, first 2, end 18 and x1
        // 15, a is 0 and n is 13.
        const int a = std::max(x0, raster.left() + first), n = std::min(x1, raster.left() + end) - a;
        if (n <= 0) continue;
        float* cov = g_wet.cov.data();
        // Shifts the coverage so that index 0 is column a, in step with the grain and plane rows.
        std::memcpy(cov, mask + (a - raster.left()), size_t(n) * sizeof(float));
        if (grained) {
            f->get_grain_row(int16_t(y + target.grain_origin_v), int16_t(a + target.grain_origin_h),
                             int16_t(n), g_wet.grain.data());
            for (int i = 0; i < n; ++i)
                cov[i] *= soft_grain_share(float(g_wet.grain[i]) / 255.0f, grain);
        }
        float* water = g_wet.water.data();
        uint32_t* suspended = g_wet.suspended.data();
        uint32_t* deposited = g_wet.deposited.data();
        // The plane is read as 32-bit words, and the cast lets the water's float bits pass through
        // unconverted.
        target.water_db->pb_get(short(y), short(a), short(n), reinterpret_cast<uint32_t*>(water));
        target.suspended_db->pb_get(short(y), short(a), short(n), suspended);
        if (method == WetMethod::lift) target.deposited_db->pb_get(short(y), short(a), short(n), deposited);
        int lo = n, hi = -1;
        for (int i = 0; i < n; ++i) {
            const float c = std::min(cov[i], 1.0f);
            // Written this way round, the test also skips a NaN coverage.
            if (!(c > 0.0f)) continue;
            lo = std::min(lo, i);
            hi = i;
            // Water takes the larger value rather than a sum, so overlapping dabs never exceed the
            // wetness: at wetness 100, half coverage raises 20 to 50 but leaves 80 alone.
            water[i] = std::max(water[i], c * wetness);
            uint32_t s[3] = {channel(suspended[i], 0), channel(suspended[i], 1), channel(suspended[i], 2)};
            if (method == WetMethod::lift) {
                uint32_t p[3] = {channel(deposited[i], 0), channel(deposited[i], 1),
                                 channel(deposited[i], 2)};
                for (int k = 0; k < 3; ++k) {
                    // Rounds down and never exceeds p[k], since c is at most 1, so the unsigned
                    // subtraction cannot wrap. The pigment taken is not moved into the suspended
                    // plane; both planes lose theirs.
                    const auto taken = uint32_t(float(p[k]) * c * kLiftShare);
                    p[k] -= taken;
                    s[k] = uint32_t(float(s[k]) * (1.0f - c * kLiftShare));
                }
                deposited[i] = packed(p);
            } else {
                // At full coverage a paint channel of 1023 adds 225 per dab, so the fifth dab on
                // bare paper reaches 1125 and packed holds it at 1023.
                for (int k = 0; k < 3; ++k)
                    s[k] += uint32_t(std::lround(float(paint[k]) * c * share));
            }
            suspended[i] = packed(s);
        }
        // A row whose coverage is all zero, for example after the grain, is neither written back
        // nor counted as changed.
        if (hi < 0) continue;
        target.water_db->pb_put(short(y), short(a), short(n), reinterpret_cast<const uint32_t*>(water));
        target.suspended_db->pb_put(short(y), short(a), short(n), suspended);
        if (method == WetMethod::lift) target.deposited_db->pb_put(short(y), short(a), short(n), deposited);
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
        left = std::min(left, a + lo);
        right = std::max(right, a + hi + 1);
    }
    if (top >= bottom) return false;
    if (changed) {
        // An empty *changed is replaced, not joined, so its old position cannot stretch the
        // result. It is read here, so the caller must initialise it.
        const Rect r{int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)};
        *changed = rect_is_empty(*changed) ? r : rect_union_of_edges(*changed, r);
    }
    return true;
}
