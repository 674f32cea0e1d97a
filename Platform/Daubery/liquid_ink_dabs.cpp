// Liquid ink dabs: the liquid ink dab types (13 to 17) lay ink volume on a liquid ink layer's pixel
// corners and ink colour on its pixels, never its image: the program renders the image by thresholding
// the volume. The dab's coverage is taken at the corners (the dab moved by half a pixel), and a pixel
// takes colour where any of its four corners is covered, so every pixel that shows new ink has its colour.
#include "Platform/Daubery/liquid_ink_dabs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/Daubery/brush_dab.h"
#include "Platform/Daubery/dab_forms.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Daubery/engine_state.h"
#include "Platform/Daubery/expressions.h"
#include "Platform/Daubery/stroke_random.h"
#include "Source/Brushes/brush_variant.h"

namespace {

// A sample this close to the empty level counts as neither ink nor resist.
constexpr float kLevelSlack = 1e-4f;

enum class InkOp { none, add, resist, erase };

struct InkKind {
    InkOp volume;
    bool colour;        // the ink takes the current colour (where the pixel had no ink, fully)
    bool tint_only;     // colour only where ink already lies
    bool soften_volume; // the ink's edge is blurred under the dab
    bool soften_colour; // the colours of the ink under the dab are blurred together
    bool dome;          // the ink is laid already soft: thickest at the dab's centre
};

// By liquid ink kind 1..9.
constexpr InkKind kKinds[] = {
    {InkOp::add, true, false, false, false, false},     // 1 InkPlusColor
    {InkOp::add, false, false, false, false, false},    // 2 InkOnly
    {InkOp::none, true, true, false, false, false},     // 3 ColorOnly
    {InkOp::add, true, false, true, false, false},      // 4 SoftenInkPlusColor
    {InkOp::add, false, false, true, false, false},     // 5 SoftenInkOnly
    {InkOp::none, true, true, false, true, false},      // 6 SoftenColorOnly
    {InkOp::resist, false, false, false, false, false}, // 7 Resist
    {InkOp::erase, false, false, false, false, false},  // 8 Erase
    {InkOp::add, true, false, false, false, true},      // 9 PresoftenedInkPlusColor
};

float unit_or(float value, float fallback) {
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : fallback;
}

float sane_volume(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    return std::isfinite(f) ? std::clamp(f, kInkResistVolume, kInkMostVolume) : kInkEmptyVolume;
}

uint32_t volume_bits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}

uint32_t mix(uint32_t old, uint32_t paint, float w) {
    uint32_t out = old & 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const float a = float((old >> shift) & 0xFF), b = float((paint >> shift) & 0xFF);
        out |= uint32_t(std::clamp<long>(std::lround(a + (b - a) * w), 0, 255)) << shift;
    }
    return out;
}

// The dab's box of corner samples with a border of one for the blurs and for the pixels whose
// corners the dab reaches: old and new volumes, the corners' coverage, the pixels' colours.
struct InkGrid {
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<float> old_volume, volume, cover, shape, scratch, share;
    std::vector<uint32_t> colour, colour_scratch, tinted, row;
    std::vector<float> mask;
    size_t at(int x, int y) const { return size_t(y - y0) * size_t(w) + size_t(x - x0); }
    bool inside(int x, int y) const { return x >= x0 && x < x0 + w && y >= y0 && y < y0 + h; }
    float cover_at(int x, int y) const { return inside(x, y) ? cover[at(x, y)] : 0.0f; }
    float shape_at(int x, int y) const { return inside(x, y) ? shape[at(x, y)] : 0.0f; }
    // A corner past the plane's last column or row repeats the last, as the renderer reads it.
    float old_at(int x, int y) const {
        return old_volume[at(std::min(x, x0 + w - 1), std::min(y, y0 + h - 1))];
    }
};
InkGrid g_ink;

// Each marked sample moves toward the 3 x 3 mean of its neighbours in the box by its share.
void soften_volume(InkGrid& g, const std::vector<float>& share) {
    std::copy(g.volume.begin(), g.volume.end(), g.scratch.begin());
    for (int y = g.y0; y < g.y0 + g.h; ++y)
        for (int x = g.x0; x < g.x0 + g.w; ++x) {
            const float s = share[g.at(x, y)];
            if (!(s > 0.0f)) continue;
            float sum = 0;
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (g.inside(x + dx, y + dy)) {
                        sum += g.scratch[g.at(x + dx, y + dy)];
                        ++n;
                    }
            const float v = g.scratch[g.at(x, y)];
            g.volume[g.at(x, y)] = v + s * (sum / float(n) - v);
        }
}

} // namespace

bool variant_paints_liquid_ink(const BrushVariant& v) {
    return dab_type_is_liquid_ink(v.dab_type);
}

int16_t liquid_ink_kind_of(const BrushVariant& v) {
    return v.liquid_ink_type >= ink_plus_color && v.liquid_ink_type <= ink_presoftened_ink_plus_color
               ? v.liquid_ink_type
               : int16_t(ink_plus_color);
}

float liquid_ink_dab_rise(const BrushVariant& v, float volume_expression) {
    const float volume = scale_by_expression(unit_or(v.volume, 1.0f), unit_or(v.min_volume, 0.0f),
                                             std::isfinite(volume_expression) ? volume_expression : 1.0f);
    // Even the least volume builds ink up over a stroke's overlapping dabs; a full one crosses the
    // layer's default threshold with one dab.
    return 0.25f + 0.75f * volume;
}

bool lay_liquid_ink_dab(const DabInstance& instance, const EngineDabTarget& target, const BrushVariant& v,
                        Rect* changed) {
    IPictureDatabase* volume_db = target.ink_volume_db;
    IPictureDatabase* colour_db = target.ink_color_db;
    if (volume_db == nullptr || colour_db == nullptr) return false;
    const InkKind& kind = kKinds[liquid_ink_kind_of(v) - 1];
    BrushDab* dab = current_brush_dab();
    if (!dab_is_current(*dab, v)) {
        if (build_dab_from_variant(*dab, v) != 0) return false;
    }
    const float opacity = std::clamp(instance.opacity, 0.0f, 1.0f);
    if (!(opacity > 0.0f)) return false;
    DabInstance d = instance;
    // The flat's and the knife's blades are thin across the stroke.
    d.thinness = tool_dab_squeeze(dab_tool_of(v.dab_type), d.thinness);
    // Pixel i of the raster of the dab moved by half a pixel is corner i of the unmoved dab.
    d.x += 0.5f;
    d.y += 0.5f;
    DabRaster raster;
    if (!raster.begin(*dab, d)) return false;
    // The planes hold whole tiles; the layer's size bounds them.
    const int plane_w = std::min<int>(
        {target.width, volume_db->tiles_across * kRipTileSide, colour_db->tiles_across * kRipTileSide});
    const int plane_h = std::min<int>(
        {target.height, volume_db->tiles_down * kRipTileSide, colour_db->tiles_down * kRipTileSide});
    const int cx0 = std::max(raster.left(), 0), cx1 = std::min(raster.left() + raster.width(), plane_w);
    const int cy0 = std::max(raster.top(), 0), cy1 = std::min(raster.top() + raster.height(), plane_h);
    if (cx0 >= cx1 || cy0 >= cy1) return false;

    InkGrid& g = g_ink;
    g.x0 = std::max(cx0 - 1, 0);
    g.y0 = std::max(cy0 - 1, 0);
    g.w = std::min(cx1 + 1, plane_w) - g.x0;
    g.h = std::min(cy1 + 1, plane_h) - g.y0;
    const size_t cells = size_t(g.w) * size_t(g.h);
    // Every buffer is had before the planes are touched: a dab too large for memory lays nothing.
    try {
        for (std::vector<float>* v : {&g.old_volume, &g.volume, &g.scratch, &g.share})
            v->resize(cells);
        for (std::vector<uint32_t>* v : {&g.colour, &g.colour_scratch, &g.tinted})
            v->resize(cells);
        g.cover.assign(cells, 0.0f);
        g.shape.assign(cells, 0.0f);
        g.row.resize(size_t(std::max(g.w, raster.width())));
        g.mask.resize(size_t(raster.width()));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int y = g.y0; y < g.y0 + g.h; ++y) {
        volume_db->pb_get(short(y), short(g.x0), short(g.w), g.row.data());
        for (int i = 0; i < g.w; ++i)
            g.old_volume[g.at(g.x0 + i, y)] = sane_volume(g.row[size_t(i)]);
        colour_db->pb_get(short(y), short(g.x0), short(g.w), &g.colour[g.at(g.x0, y)]);
    }
    std::copy(g.old_volume.begin(), g.old_volume.begin() + std::ptrdiff_t(cells), g.volume.begin());

    StrokeRandom random;
    random.seed(d.seed);
    const float rise =
        liquid_ink_dab_rise(v, d.volume) * (1.0f - unit_or(v.random_volume, 0.0f) * random.unit());
    const float r = std::max(d.radius, 0.5f);
    for (int y = cy0; y < cy1; ++y) {
        int first = 0, end = 0;
        raster.row_span(y, g.mask.data(), &first, &end);
        for (int x = std::max(cx0, raster.left() + first); x < std::min(cx1, raster.left() + end); ++x) {
            const float c = std::min(g.mask[size_t(x - raster.left())], 1.0f);
            if (!(c > 0.0f)) continue;
            g.shape[g.at(x, y)] = c;
            g.cover[g.at(x, y)] = c * opacity;
        }
    }

    const float soft = 0.5f + 0.5f * unit_or(v.smoothness, 0.0f);
    // The volume.
    for (int y = cy0; y < cy1; ++y)
        for (int x = cx0; x < cx1; ++x) {
            const size_t i = g.at(x, y);
            float c = g.cover[i];
            const float old = g.old_volume[i];
            if (!(c > 0.0f)) continue;
            if (kind.dome) {
                const float du = (float(x) - instance.x) / r, dv = (float(y) - instance.y) / r;
                c *= std::max(0.0f, 1.0f - (du * du + dv * dv));
            }
            switch (kind.volume) {
            case InkOp::add:
                if (old >= kInkEmptyVolume - kLevelSlack) // resist keeps the ink out
                    g.volume[i] = std::min(std::max(old, kInkEmptyVolume) + c * rise, kInkMostVolume);
                break;
            case InkOp::resist:
                g.volume[i] = std::min(old, kInkEmptyVolume + (kInkResistVolume - kInkEmptyVolume) * c);
                break;
            case InkOp::erase: {
                const float step = 2.0f * c * rise;
                g.volume[i] = old > kInkEmptyVolume ? std::max(kInkEmptyVolume, old - step)
                                                    : std::min(kInkEmptyVolume, old + step);
                break;
            }
            case InkOp::none:
                break;
            }
        }
    if (kind.soften_volume) {
        for (size_t i = 0; i < cells; ++i)
            g.share[i] = g.shape[i] * soft;
        soften_volume(g, g.share);
    }

    // The colours: pixel (x, y) has the corners (x, y) to (x + 1, y + 1).
    auto pixel_cover = [&](int x, int y) {
        return std::max(
            {g.cover_at(x, y), g.cover_at(x + 1, y), g.cover_at(x, y + 1), g.cover_at(x + 1, y + 1)});
    };
    // The soft kinds blur by the dab's shape, however faint the dab.
    auto pixel_shape = [&](int x, int y) {
        return std::max(
            {g.shape_at(x, y), g.shape_at(x + 1, y), g.shape_at(x, y + 1), g.shape_at(x + 1, y + 1)});
    };
    auto had_ink = [&](int x, int y) {
        return std::max({g.old_at(x, y), g.old_at(x + 1, y), g.old_at(x, y + 1), g.old_at(x + 1, y + 1)}) >
               kInkEmptyVolume + kLevelSlack;
    };
    const int px0 = g.x0, px1 = std::min(cx1, g.x0 + g.w), py0 = g.y0, py1 = std::min(cy1, g.y0 + g.h);
    const uint32_t paint = d.colour & 0xFFFFFFu;
    bool colour_changed = false;
    std::vector<uint32_t>& before = g.colour_scratch;
    std::copy(g.colour.begin(), g.colour.begin() + std::ptrdiff_t(cells), before.begin());
    if (kind.colour) {
        for (int y = py0; y < py1; ++y)
            for (int x = px0; x < px1; ++x) {
                const float c = pixel_cover(x, y);
                if (!(c > 0.0f)) continue;
                const bool inked = had_ink(x, y);
                if (kind.tint_only && !inked) continue;
                g.colour[g.at(x, y)] = mix(g.colour[g.at(x, y)], paint, inked ? c : 1.0f);
            }
    }
    if (kind.soften_colour) {
        std::vector<uint32_t>& tinted = g.tinted;
        std::copy(g.colour.begin(), g.colour.begin() + std::ptrdiff_t(cells), tinted.begin());
        for (int y = py0; y < py1; ++y)
            for (int x = px0; x < px1; ++x) {
                const float c = pixel_shape(x, y);
                if (!(c > 0.0f) || !had_ink(x, y)) continue;
                float sum[3] = {0, 0, 0};
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (!g.inside(nx, ny) || !g.inside(nx + 1, ny + 1) || !had_ink(nx, ny)) continue;
                        const uint32_t p = tinted[g.at(nx, ny)];
                        for (int k = 0; k < 3; ++k)
                            sum[k] += float((p >> (16 - 8 * k)) & 0xFF);
                        ++n;
                    }
                if (n == 0) continue;
                const uint32_t mean = uint32_t(std::lround(sum[0] / float(n))) << 16 |
                                      uint32_t(std::lround(sum[1] / float(n))) << 8 |
                                      uint32_t(std::lround(sum[2] / float(n)));
                g.colour[g.at(x, y)] = mix(tinted[g.at(x, y)], mean, c * soft);
            }
    }

    // What changed, in corners and pixels; a corner sample shows in the four pixels around it.
    int top = plane_h, left = plane_w, bottom = 0, right = 0;
    auto widen = [&](int x0, int y0, int x1, int y1) {
        left = std::min(left, std::max(x0, 0));
        top = std::min(top, std::max(y0, 0));
        right = std::max(right, std::min(x1, plane_w));
        bottom = std::max(bottom, std::min(y1, plane_h));
    };
    int vx0 = cx1, vx1 = cx0, vy0 = cy1, vy1 = cy0;
    for (int y = g.y0; y < g.y0 + g.h; ++y)
        for (int x = g.x0; x < g.x0 + g.w; ++x) {
            const size_t i = g.at(x, y);
            if (g.volume[i] != g.old_volume[i]) {
                widen(x - 1, y - 1, x + 1, y + 1);
                vx0 = std::min(vx0, x);
                vx1 = std::max(vx1, x + 1);
                vy0 = std::min(vy0, y);
                vy1 = std::max(vy1, y + 1);
            }
            if (g.colour[i] != before[i]) {
                widen(x, y, x + 1, y + 1);
                colour_changed = true;
            }
        }
    if (top >= bottom || left >= right) return false;

    // The stroke's undo step keeps the tiles before they are written.
    if (engine_value<uint8_t>(ctx_undo_saving, 0) != 0) {
        save_dab_tiles_for_undo(volume_db, vx0, vy0, vx1, vy1);
        if (colour_changed) save_dab_tiles_for_undo(colour_db, g.x0, g.y0, g.x0 + g.w, g.y0 + g.h);
    }
    for (int y = vy0; y < vy1; ++y) {
        for (int x = vx0; x < vx1; ++x)
            g.row[size_t(x - vx0)] = volume_bits(g.volume[g.at(x, y)]);
        volume_db->pb_put(short(y), short(vx0), short(vx1 - vx0), g.row.data());
    }
    if (colour_changed)
        for (int y = g.y0; y < g.y0 + g.h; ++y)
            colour_db->pb_put(short(y), short(g.x0), short(g.w), &g.colour[g.at(g.x0, y)]);
    if (changed) {
        const Rect rect{int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)};
        *changed = rect_is_empty(*changed) ? rect : rect_union_of_edges(*changed, rect);
    }
    return true;
}
