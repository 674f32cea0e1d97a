// The paint well: loading at a stroke's start, pick-up and resaturation per dab, dry-out, and the
// pixel well with its depth.
#include "Platform/Daubery/well_paint.h"

#include <algorithm>
#include <cmath>

#include "Platform/Daubery/clone_mapping.h"
#include "Platform/Daubery/color_variability.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Daubery/engine_state.h"
#include "Platform/Daubery/stroke_path.h"
#include "Source/Brushes/brush_variant.h"

namespace {

struct WellCell {
    float rgb[3];
    float depth;
};

struct Well {
    bool loaded = false;
    bool taken = false;
    bool clone_pending = false;
    bool pixel_loaded = false;
    bool depth_loaded = false;
    uint32_t loaded_colour = 0;
    WellCell cells[kPixelWellCells] = {};
} g_well;

float clamp01(float x) {
    if (!(x > 0.0f)) return 0.0f;
    return x < 1.0f ? x : 1.0f;
}

void set_rgb(float out[3], uint32_t c) {
    out[0] = float((c >> 16) & 0xFF), out[1] = float((c >> 8) & 0xFF), out[2] = float(c & 0xFF);
}

uint32_t pack_rgb(const float c[3]) {
    uint32_t out = 0;
    for (int i = 0; i < 3; ++i) {
        long v = std::lround(c[i]);
        out = out << 8 | uint32_t(v < 0 ? 0 : (v > 255 ? 255 : v));
    }
    return out;
}

// The target's colour under (x, y) averaged over radius, and how much paint lies there (0..1): a layer
// keeps 255 minus its coverage in the top byte, the document its selection mask (always painted). A wide
// dab reads the point and the four points half its radius away across and down; each point's colour
// counts by the paint it holds, so a layer's empty pixels lend no colour.
bool sample_under(float x, float y, float radius, uint32_t* rgb, float* coverage) {
    picture* target = stroke_paint_target();
    GessaryGlobalFunctions* f = engine_functions();
    if (!target || !f || !f->get_picture_pixel_averaged) return false;
    bool document = static_cast<void*>(target) == static_cast<void*>(engine_current_canvas());
    const int16_t cx = int16_t(std::floor(x)), cy = int16_t(std::floor(y));
    const int16_t h = radius >= 3.0f ? int16_t(std::lround(radius * 0.5f)) : int16_t(0);
    int16_t points[5][2] = {
        {cx, cy}, {int16_t(cx - h), cy}, {int16_t(cx + h), cy}, {cx, int16_t(cy - h)}, {cx, int16_t(cy + h)}};
    const int n = h > 0 ? 5 : 1;
    // The picture reads wrap around its edges; a dab near an edge reads its own side instead.
    int16_t height = 0, width = 0;
    if (f->get_picture_dimensions) f->get_picture_dimensions(target, &height, &width);
    if (height > 0 && width > 0)
        for (auto& p : points) {
            p[0] = std::clamp<int16_t>(p[0], 0, int16_t(width - 1));
            p[1] = std::clamp<int16_t>(p[1], 0, int16_t(height - 1));
        }
    float sum[3] = {0, 0, 0}, paint = 0;
    for (int i = 0; i < n; ++i) {
        // A radius of 0 reads the one pixel as it is, its top byte kept.
        uint32_t px = f->get_picture_pixel_averaged(target, points[i][0], points[i][1], 0);
        float a = document ? 1.0f : float(255 - (px >> 24)) / 255.0f;
        float c[3];
        set_rgb(c, px);
        for (int k = 0; k < 3; ++k)
            sum[k] += c[k] * a;
        paint += a;
    }
    *coverage = paint / float(n);
    if (paint > 0.0f)
        for (float& v : sum)
            v /= paint;
    *rgb = pack_rgb(sum);
    return true;
}

const BrushVariant* variant() {
    return engine_current_variant();
}

int clamp_cell(int cell) {
    return cell < 0 ? 0 : (cell >= kPixelWellCells ? kPixelWellCells - 1 : cell);
}

// Where a cell of the pixel well lies for a dab at whole pixel (x, y): cells run across the dab along
// the line the rake's bristles take at a stroke's start (the dab angle turned toward a direction of 0
// by the turn amount), from one edge of the dab to the other.
void cell_position(const BrushVariant& v, int x, int y, int cell, float* cx, float* cy) {
    float turn = v.stroke_type == stroke_rake ? clamp01(v.turn) : 0.0f;
    float phi = (1.0f - turn) * v.base_angle;
    float r = v.radius > 0.5f ? v.radius : 0.5f;
    float off = (float(cell) + 0.5f - kPixelWellCells * 0.5f) * (2.0f * r / kPixelWellCells);
    *cx = float(x) + 0.5f - std::sin(phi) * off;
    *cy = float(y) + 0.5f + std::cos(phi) * off;
}

float variant_radius() {
    const BrushVariant* v = variant();
    return v && v->radius > 0.5f ? v->radius : 0.5f;
}

} // namespace

bool well_in_use(const BrushVariant& v) {
    return well_picks_up(v) || g_well.pixel_loaded;
}

bool well_picks_up(const BrushVariant& v) {
    return v.bleed > 0.0f;
}

float well_dryout(const BrushVariant& v, float travelled) {
    if (!v.tapering_resat || !(v.resat_taper_dist > 0.0f)) return 1.0f;
    return clamp01(1.0f - travelled / v.resat_taper_dist);
}

uint32_t well_paint_dab(int cell, uint32_t brush, float resat, float bleed, float x, float y, float radius) {
    WellCell& c = g_well.cells[clamp_cell(cell)];
    bleed = clamp01(bleed);
    resat = clamp01(resat);
    uint32_t under;
    float coverage;
    if (bleed > 0.0f && sample_under(x, y, radius, &under, &coverage)) {
        float u[3];
        set_rgb(u, under);
        float w = bleed * coverage;
        for (int i = 0; i < 3; ++i)
            c.rgb[i] += (u[i] - c.rgb[i]) * w;
    }
    float b[3];
    set_rgb(b, brush);
    for (int i = 0; i < 3; ++i)
        c.rgb[i] += (b[i] - c.rgb[i]) * resat;
    return pack_rgb(c.rgb);
}

bool well_depth_loaded() {
    return g_well.depth_loaded;
}

float well_cell_depth(int cell) {
    return g_well.cells[clamp_cell(cell)].depth;
}

bool well_loaded() {
    return g_well.loaded;
}

bool well_take_for_stroke() {
    bool fresh = g_well.loaded && !g_well.taken;
    g_well.taken = true;
    return fresh;
}

uint32_t well_loaded_colour() {
    return g_well.loaded_colour;
}

void well_reset() {
    g_well = Well{};
}

namespace {

void load_colour(uint32_t c) {
    g_well.loaded_colour = c;
    for (WellCell& cell : g_well.cells)
        set_rgb(cell.rgb, c);
}

} // namespace

// A replayed point is not yet where the replay puts it: its clone colour is taken at the first point,
// which knows the placement.
uint32_t well_init(const BrushSavePnt* p, uint32_t colour, uint8_t clone_sample, bool replay) {
    install_color_hooks();
    well_reset();
    uint32_t c = colour & 0xFFFFFF;
    g_well.loaded = true;
    load_colour(c);
    if (clone_sample && replay) g_well.clone_pending = true;
    if (clone_sample && p && !replay) {
        double x = p->x / 65536.0, y = p->y / 65536.0;
        clone_stroke_start(x, y);
        uint32_t sampled;
        if (clone_sample_colour(float(x), float(y), int32_t(variant_radius()), &sampled))
            load_colour(c = sampled);
    }
    return c;
}

void well_load_clone_at(float x, float y) {
    if (!g_well.clone_pending) return;
    g_well.clone_pending = false;
    uint32_t sampled;
    if (clone_sample_colour(x, y, int32_t(variant_radius()), &sampled)) load_colour(sampled);
}

bool use_pixel_well() {
    const BrushVariant* v = variant();
    return v && v->dab_type >= dab_circular && v->dab_type <= dab_captured &&
           v->stroke_type != stroke_image_hose && (v->behavior_flags & behavior_two_dimensional_well);
}

bool use_multi_color_loading() {
    const BrushVariant* v = variant();
    return use_pixel_well() && (v->behavior_flags & behavior_multi_color_brush);
}

// Cells start with the loaded colour; multi-colour loading fills them from the picture under the dab
// instead, so the brush starts with the colours it was dipped in.
void pixel_well_init(int16_t x, int16_t y) {
    if (!use_pixel_well()) return;
    if (!g_well.loaded) {
        uint32_t main = engine_value<uint32_t>(ctx_main_color, 0);
        well_init(nullptr, main, 0, false);
    }
    g_well.pixel_loaded = true;
    if (!use_multi_color_loading()) return;
    for (int i = 0; i < kPixelWellCells; ++i) {
        uint32_t under;
        float coverage, cx, cy;
        cell_position(*variant(), x, y, i, &cx, &cy);
        if (sample_under(cx, cy, 1.0f, &under, &coverage) && coverage > 0.0f)
            set_rgb(g_well.cells[i].rgb, under);
    }
}

bool use_pixel_well_depth() {
    const BrushVariant* v = variant();
    return use_pixel_well() && (v->z_drawing_mask & z_mask_draw_depth);
}

// The depth cells take the target's impasto depth under the dab (0..1 of the extra plane's range).
void pixel_well_depth_init(int16_t x, int16_t y) {
    GessaryGlobalFunctions* f = engine_functions();
    picture* target = stroke_paint_target();
    if (!use_pixel_well_depth() || !f || !f->get_extra_value_averaged || !target) return;
    for (int i = 0; i < kPixelWellCells; ++i) {
        float cx, cy;
        cell_position(*variant(), x, y, i, &cx, &cy);
        uint16_t d = f->get_extra_value_averaged(target, int16_t(std::floor(cx)), int16_t(std::floor(cy)), 1);
        g_well.cells[i].depth = float(d) / 65535.0f;
    }
    g_well.depth_loaded = true;
}
