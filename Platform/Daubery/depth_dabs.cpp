/*
 * Lays one dab's relief on the target's depth plane, a pixel row at a time. begin copies the
 * variant's depth settings and the dab's depth into the object, and row turns coverage into a
 * height profile, softens it, moves existing relief by plowing and then raises or carves. row
 * needs the plane that begin stores and answers false until a begin has succeeded. The working
 * rows are shared by every DepthDab, so rows are laid one after another.
 */
#include "Platform/Daubery/depth_dabs.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/Daubery/dab_engine.h"
#include "Platform/Daubery/engine_state.h"
#include "Source/Brushes/brush_variant.h"

namespace {

// Both buffers only grow and are sized together, so checking one size in row is enough for both.
std::vector<float> g_profile;
std::vector<uint32_t> g_depths;

// The weights add up to 1, so white gives 1 and pure red 0.299; the top byte is ignored.
float luminance(uint32_t p) {
    return (0.299f * float((p >> 16) & 0xFF) + 0.587f * float((p >> 8) & 0xFF) + 0.114f * float(p & 0xFF)) /
           255.0f;
}

} // namespace

bool DepthDab::begin(const BrushVariant& v, const DabInstance& d, const EngineDabTarget& target, int x0,
                     int y0, int x1, int y1) {
    if (!(v.z_drawing_mask & z_mask_draw_depth) || target.depth_db == nullptr) return false;
    db_ = target.depth_db;
    type_ = v.z_drawing_type;
    subtract_ = (v.z_drawing_mask & z_mask_subtract) != 0;
    invert_ = (v.z_drawing_mask & z_mask_invert) != 0;
    colour_ = (v.z_drawing_mask & z_mask_draw_color) != 0;
    // Depth 1 gives 16384, a peak of 49152 over flat 32768. Depth 4 gives 65536, beyond the
    // plane's range, which row clamps when it stores. A non-finite depth becomes 0, and the dab
    // can then still plow.
    amount_ = std::isfinite(d.depth) ? std::clamp(d.depth, 0.0f, 4.0f) * kDepthPerUnit : 0.0f;
    smoothing_ = std::isfinite(v.smoothing) ? std::clamp(v.smoothing, 0.0f, 1.0f) : 0.0f;
    plow_ = std::isfinite(v.plow) ? std::clamp(v.plow, 0.0f, 1.0f) : 0.0f;
    if (engine_value<uint8_t>(ctx_undo_saving, 0) != 0) {
        GessaryGlobalFunctions* f = engine_functions();
        if (f && f->save_tile_for_undo) {
            // x1 and y1 are exclusive, hence the minus 1: an edge lying on a tile border does not
            // draw in the next tile. Saving happens here because row overwrites the old depths.
            for (int row = y0 / kRipTileSide; row <= (y1 - 1) / kRipTileSide; ++row)
                for (int column = x0 / kRipTileSide; column <= (x1 - 1) / kRipTileSide; ++column)
                    f->save_tile_for_undo(db_, int16_t(column), int16_t(row), true, nullptr);
        }
    }
    return true;
}

bool DepthDab::row(int y, int x0, int n, const float* coverage, const uint8_t* grain,
                   const uint32_t* colours) {
    if (db_ == nullptr || n <= 0) return false;
    if (g_profile.size() < size_t(n) + 2) {
        g_profile.resize(size_t(n) + 2);
        g_depths.resize(size_t(n) + 2);
    }
    // Shifted by one entry so that profile[-1] and profile[n] exist for the smoothing.
    float* profile = g_profile.data() + 1;
    for (int i = 0; i < n; ++i) {
        const float c = coverage[i];
        float p = 0.0f;
        if (c > 0.0f) {
            float source = c; // the dab itself
            switch (type_) {
            case z_pen_limit:
                // Half coverage already reaches full height, giving a flat top: 0.3 becomes 0.6,
                // 0.5 and above become 1.
                source = std::min(1.0f, 2.0f * c);
                break;
            case z_pen_grain:
            case z_pen_weaving: // the weave is the paper's texture here
                source = grain ? c * float(grain[i]) / 255.0f : c;
                break;
            case z_pen_original_lum:
                source = colours ? c * luminance(colours[i]) : c;
                break;
            default:
                break;
            }
            // The second factor brings the inverted profile down to 0 at the dab's edge instead of
            // leaving a cliff. With source equal to c, 0.1 gives 0.9 * 0.4 = 0.36, 0.25 gives 0.75
            // and full coverage 0.
            p = invert_ ? std::max(0.0f, 1.0f - source) * std::min(1.0f, 4.0f * c) : source;
        }
        profile[i] = p;
    }
    if (smoothing_ > 0.0f && n > 2) {
        profile[-1] = profile[0];
        profile[n] = profile[n - 1];
        // Keeps the unsmoothed left neighbour, since profile[i - 1] has been overwritten by the
        // time pixel i is averaged.
        float before = profile[-1];
        for (int i = 0; i < n; ++i) {
            const float here = profile[i];
            profile[i] = here + smoothing_ * ((before + here + profile[i + 1]) / 3.0f - here);
            before = here;
        }
    }
    uint32_t* depth = g_depths.data();
    db_->pb_get(short(y), short(x0), short(n), depth);
    // Plowing pushes the relief that is there out of the dab's way, by its coverage, and heaps it on the
    // dab's rim in this row (where the coverage falls off), so the paint is moved, not lost.
    float pushed = 0.0f, rim = 0.0f;
    if (plow_ > 0.0f) {
        for (int i = 0; i < n; ++i) {
            const float c = coverage[i];
            if (c <= 0.0f) continue;
            pushed += (float(depth[i] & 0xFFFF) - float(kFlatDepth)) * plow_ * c;
            rim += c * (1.0f - c);
        }
    }
    // A row without a falling edge has nowhere to put the paint: it is left as it is.
    const bool plowing = plow_ > 0.0f && rim > 0.0f;
    // Heaping by c * (1 - c) hands back exactly what was pushed, before rounding and clamping.
    // With plow 1, coverages 1 and 0.5 and depths 1000 above flat and flat, pushed is 1000, rim
    // 0.25 and heap 4000: the first pixel drops to flat and the second rises by 1000.
    const float heap = plowing ? pushed / rim : 0.0f;
    bool changed = false;
    for (int i = 0; i < n; ++i) {
        const float c = coverage[i];
        if (c <= 0.0f) continue;
        float value = float(depth[i] & 0xFFFF);
        if (plowing) value += heap * c * (1.0f - c) - (value - float(kFlatDepth)) * plow_ * c;
        // Without this test an amount of 0 would set the level to flat, and the max below would
        // fill carved places.
        if (amount_ > 0.0f) {
            const float level = float(kFlatDepth) + (subtract_ ? -1.0f : 1.0f) * amount_ * profile[i];
            // A stroke lifts the paint to its level and no further: overlapping dabs do not pile up.
            value = subtract_ ? std::min(value, level) : std::max(value, level);
        }
        const uint32_t v = uint32_t(std::lround(std::clamp(value, 0.0f, 65535.0f)));
        if (v != (depth[i] & 0xFFFF)) {
            depth[i] = v;
            changed = true;
        }
    }
    if (changed) db_->pb_put(short(y), short(x0), short(n), depth);
    return changed;
}
