// Whether a point of the picture falls on a text: an even-odd crossing test against the mapped layout
// frame (the whole frame bent along the curve in curve mode 1), or, when the glyphs stand rigidly along
// the curve, against each glyph's box on its own.
#include <cmath>

#include "Shapes/float_shape_raster.h"
#include "Shapes/float_shape_visitors.h"
#include "Shapes/placement_mapping.h"
#include "Text/text_block.h"
#include "Text/text_glyph.h"
#include "Text/text_placement.h"

namespace {

// A bent edge is halved until it lies within a quarter unit of its chords; a placement that tears the
// edge apart would never get there, so halving stops as deep as the shapes' bent edges do and the chord
// is taken.
constexpr float kHitFlatness = 0.25f;

// Adds the crossings of the ray from p towards +x with the image of the straight layout edge a-b.
void add_crossings(float_point p, uint16_t& counter, float_point a, float_point b, const placement_mapper& mapper,
                   int32_t depth) {
    float_point ma, mb, mm;
    map_placement_point(mapper, a, ma);
    map_placement_point(mapper, b, mb);
    const float_point m = float_midpoint(a, b);
    map_placement_point(mapper, m, mm);
    const float_point chord = float_midpoint(ma, mb);
    if (depth < kBentEdgeDepthLimit && std::hypot(mm.x - chord.x, mm.y - chord.y) >= kHitFlatness) {
        add_crossings(p, counter, a, m, mapper, depth + 1);
        add_crossings(p, counter, m, b, mapper, depth + 1);
        return;
    }
    counter = static_cast<uint16_t>(counter + std::abs(edge_ray_crossing(p, mb, ma)));
}

// The four edges of a rectangle, top-left to top-right and round, mapped point by point (straight).
void add_mapped_box(float_point p, uint16_t& counter, const float_rect& box, const placement_mapper& mapper) {
    float_point corners[4];
    float_rect_corners(box, corners);
    for (float_point& c : corners)
        map_placement_point(mapper, c, c);
    for (int i = 0; i < 4; ++i)
        counter = static_cast<uint16_t>(counter + std::abs(edge_ray_crossing(p, corners[(i + 1) % 4], corners[i])));
}

} // namespace

bool CTextPlacement::HitTest(const float point[2]) {
    const float_point p{point[0], point[1]};
    uint16_t counter = 0;
    const int32_t mode = owner != nullptr ? owner->curve_mode : 0;
    const placement_mapper origin_anchored{this, {0, 0}, {layout_origin[0], layout_origin[1]}};
    if (mode == 2) {
        if (glyph_array.count == 0) return false;
        float px = 1.0f, py = 1.0f;
        GetPixelSize(px, py);
        for (uint32_t i = 0; i < glyph_array.count; ++i) {
            text_glyph* g = Glyph(i);
            if (g->code == 13) continue;
            float_rect box = GlyphBox(i);
            inset_float_rect(box, -px, -py);
            float anchor[2];
            glyph_anchor(g, anchor);
            add_mapped_box(p, counter, box, placement_mapper{this, {0, 0}, {anchor[0], anchor[1]}});
            if (counter & 1) return true;
        }
        return false;
    }
    float_rect frame;
    GetFrameRect(frame);
    if (mode == 0) {
        add_mapped_box(p, counter, frame, origin_anchored);
    } else {
        float_point corners[4];
        float_rect_corners(frame, corners);
        for (int i = 0; i < 4; ++i)
            add_crossings(p, counter, corners[i], corners[(i + 1) % 4], origin_anchored, 0);
    }
    return (counter & 1) != 0;
}
