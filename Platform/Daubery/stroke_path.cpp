// The engine's stroke calls: pen samples become dabs along the stroke path.
#include "Platform/Daubery/stroke_path.h"

#include <algorithm>
#include <cmath>

#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/Daubery/clone_mapping.h"
#include "Platform/Daubery/color_variability.h"
#include "Platform/Daubery/dab_forms.h"
#include "Platform/Daubery/dab_method_objects.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Daubery/engine_state.h"
#include "Platform/Daubery/expressions.h"
#include "Platform/Daubery/hose_dabs.h"
#include "Platform/Daubery/pickup_strip.h"
#include "Platform/Daubery/stroke_cover.h"
#include "Platform/Daubery/stroke_random.h"
#include "Platform/Daubery/well_paint.h"
#include "Source/Brushes/brush_variant.h"

namespace {

constexpr double kFixedOne = 65536.0;
constexpr float kPi = 3.14159265358979f;

// One pen sample in target pixels, its expression values 0..1.
struct PenSample {
    double x = 0, y = 0;
    float pressure = 1, tilt = 0, bearing = 0, wheel = 0, rotation = 0;
    int32_t time = -1;
};

struct Stroke {
    bool active = false;
    bool painting = false; // the stroke and dab types are ones the engine paints
    PenSample last, before;
    int samples = 0;
    double remainder = 0; // path length since the last dab
    double spacing = 0;   // path length from the last dab to the next
    double travelled = 0; // path length from the stroke's start
    float direction = 0, velocity = 0;
    uint32_t dab_index = 0;
    int dabs_this_sample = 0;
    StrokeRandom rng;
    bool undo_opened = false;
    Rect pending{};
    bool pending_empty = true;
    int16_t target_height = 0, target_width = 0;
    // Replayed strokes are placed at the kept origin plus the sub-stroke's offset, in their colour.
    bool replaying = false;
    double place_x = 0, place_y = 0;
    uint32_t kept_colour = 0;
    bool in_multi_step = false;
    // An image hose stroke lays nozzle items; the nozzle record is the caller's, valid during its call.
    bool hose = false;
    StructuredCloneParams* nozzle = nullptr;
    int32_t hose_item = 0;
};

Stroke g_stroke;
DabLayer g_layer = nullptr;
uint32_t g_fixed_seed = 0;

float clamp01(float x) {
    if (!(x > 0.0f)) return 0.0f;
    return x < 1.0f ? x : 1.0f;
}

float fixed_unit(int32_t v) {
    return clamp01(float(v / kFixedOne));
}

PenSample to_sample(const BrushSavePnt& p) {
    PenSample s;
    s.x = p.x / kFixedOne + g_stroke.place_x;
    s.y = p.y / kFixedOne + g_stroke.place_y;
    s.pressure = fixed_unit(p.pressure);
    s.tilt = fixed_unit(p.tilt);
    s.bearing = fixed_unit(p.bearing);
    s.wheel = fixed_unit(p.wheel);
    s.rotation = fixed_unit(p.rotation);
    s.time = p.time;
    return s;
}

PenSample lerp_sample(const PenSample& a, const PenSample& b, float t) {
    PenSample s = b;
    s.pressure = a.pressure + (b.pressure - a.pressure) * t;
    s.tilt = a.tilt + (b.tilt - a.tilt) * t;
    s.bearing = a.bearing + (b.bearing - a.bearing) * t;
    s.wheel = a.wheel + (b.wheel - a.wheel) * t;
    s.rotation = a.rotation + (b.rotation - a.rotation) * t;
    return s;
}

void report_pending(uint8_t force) {
    if (g_stroke.pending_empty) return;
    GessaryGlobalFunctions* f = engine_functions();
    Rect r = g_stroke.pending;
    g_stroke.pending_empty = true;
    if (f && f->add_stroke_changed_rect) f->add_stroke_changed_rect(&r, nullptr, force);
}

int16_t clamp16(double v) {
    return int16_t(std::clamp(v, -32768.0, 32767.0));
}

bool lay_stroke_hose_item(const DabInstance& d, Rect* changed) {
    return g_stroke.nozzle && lay_hose_item(d, *g_stroke.nozzle, g_stroke.hose_item, 1.0f, 1.0f, changed);
}

// Lays one dab (with own, or the stroke's dab layer); the stroke's undo step opens before the first dab
// that can reach the target.
void place_dab(const DabInstance& d, DabLayer own = nullptr) {
    if (!(d.opacity > 0.0f) || !(d.radius > 0.0f)) return;
    double reach = double(d.radius) + 2.0;
    Rect bounds{clamp16(std::floor(d.y - reach)), clamp16(std::floor(d.x - reach)),
                clamp16(std::ceil(d.y + reach)), clamp16(std::ceil(d.x + reach))};
    if (g_stroke.target_height > 0 && g_stroke.target_width > 0 &&
        (bounds.bottom <= 0 || bounds.right <= 0 || bounds.top >= g_stroke.target_height ||
         bounds.left >= g_stroke.target_width))
        return;
    if (!g_stroke.undo_opened) {
        // The sub-strokes of a multi stroke paint inside the step the multi-stroke painting opened.
        g_stroke.undo_opened = true;
        GessaryGlobalFunctions* f = engine_functions();
        if (!g_stroke.in_multi_step && f && f->engine_begin_stroke_undo) f->engine_begin_stroke_undo();
    }
    Rect changed{0, 0, 0, 0};
    DabLayer layer = own ? own : g_layer ? g_layer : &lay_dab;
    if (!layer(d, &changed) || rect_is_empty(changed)) return;
    // The pending area is stale while its empty flag is set: the first change replaces it.
    g_stroke.pending = g_stroke.pending_empty ? changed : rect_union_of_edges(g_stroke.pending, changed);
    g_stroke.pending_empty = false;
}

float luminance01(uint32_t c) {
    return (0.30f * float((c >> 16) & 0xFF) + 0.59f * float((c >> 8) & 0xFF) + 0.11f * float(c & 0xFF)) /
           255.0f;
}

uint32_t lerp_colour(uint32_t a, uint32_t b, float t) {
    uint32_t out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        float ca = float((a >> shift) & 0xFF), cb = float((b >> shift) & 0xFF);
        out |= uint32_t(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return out;
}

// The colour the brush offers before the well: the base colour, the gradient or the graduation
// between the two colours, the clone source's colour, then the colour variability.
uint32_t brush_colour(const BrushVariant& v, const float e[expr_param_count], double x, double y,
                      float radius) {
    uint32_t base;
    if (well_loaded())
        base = well_loaded_colour();
    else if (g_stroke.replaying)
        base = g_stroke.kept_colour;
    else
        base = engine_value<uint32_t>(ctx_main_color, 0);
    uint32_t c = base & 0xFFFFFF;
    const uint32_t* ramp = nullptr;
    if ((v.brush_source == source_gradient || v.brush_source == source_gradient_repeat) &&
        (ramp = gradient_ramp())) {
        float t = e[expr_param_graduation];
        // The repeating gradient runs the ramp forward and back again over the graduation's range.
        if (v.brush_source == source_gradient_repeat) t = t < 0.5f ? 2.0f * t : 2.0f - 2.0f * t;
        c = gradient_colour_at(ramp, t) & 0xFFFFFF;
    } else if (expression_source(v, expr_param_graduation) != expr_none) {
        c = lerp_colour(c, engine_value<uint32_t>(ctx_additional_color, 0), e[expr_param_graduation]);
    }
    uint32_t cloned;
    if (v.clone_sample && clone_sample_colour(float(x), float(y), int32_t(std::max(1.0f, radius)), &cloned))
        c = cloned;
    return vary_colour(v, c, g_stroke.rng) & 0xFFFFFF;
}

int32_t sample_tick(const PenSample& s) {
    if (s.time >= 0) return s.time;
    return int32_t(engine_value<uint32_t>(ctx_stroke_tick, 0));
}

// All the dabs of one place on the path: one dab, or the rake's row of bristles. Answers the dab's
// radius, which sets the distance to the next place.
float dabs_at(const BrushVariant& v, double x, double y, const PenSample& pen) {
    ExpressionInputs in;
    in.pressure = pen.pressure;
    in.velocity = g_stroke.velocity;
    in.direction = g_stroke.direction;
    in.tilt = pen.tilt;
    in.bearing = pen.bearing;
    in.wheel = pen.wheel;
    in.rotation = pen.rotation;
    in.dab_index = g_stroke.dab_index;
    clone_jitter_update(g_stroke.rng, sample_tick(pen), float(x), float(y));
    uint32_t clone_colour;
    if (any_expression_uses(v, expr_clone) &&
        clone_sample_colour(float(x), float(y), int32_t(std::max(1.0f, v.radius)), &clone_colour))
        in.clone = luminance01(clone_colour);
    float e[expr_param_count];
    evaluate_expressions(v, in, g_stroke.rng, e);

    DabInstance d{};
    d.radius = scale_by_expression(v.radius, v.min_radius_fraction, e[expr_param_size]);
    // A multi stroke spends its jitter (in pixels) on the offsets of its sub-strokes, not on its dabs.
    float jitter =
        v.stroke_type == stroke_multi ? 0.0f : (v.jitter > 0.0f ? v.jitter : 0.0f) * e[expr_param_jitter];
    if (jitter > 0.0f) {
        float jx, jy;
        g_stroke.rng.disc(&jx, &jy);
        x += double(jx * jitter * 2.0f * d.radius);
        y += double(jy * jitter * 2.0f * d.radius);
    }
    d.x = float(x);
    d.y = float(y);
    if (expression_source(v, expr_param_angle) == expr_angle) {
        // The direction source turns the dab with the stroke.
        d.angle =
            v.base_angle + (expression_inverted(v, expr_param_angle) ? -1.0f : 1.0f) * g_stroke.direction;
    } else {
        float turn = v.delta_angle * e[expr_param_angle];
        if (v.min_angle > 0.0f) turn = std::round(turn / v.min_angle) * v.min_angle;
        d.angle = v.base_angle + turn;
    }
    d.thinness = v.thinness > 0.0f && v.thinness < 1.0f ? v.thinness : 1.0f;
    float dry = well_dryout(v, float(g_stroke.travelled));
    d.opacity = clamp01(v.opacity) * e[expr_param_opacity] * dry;
    d.grain = clamp01(v.grain) * e[expr_param_grain];
    d.feature_size = scale_by_expression(v.feature_size, v.min_feature_size, e[expr_param_feature_size]);
    d.graduation = e[expr_param_graduation];
    d.depth = v.depth * e[expr_param_depth];
    uint32_t brush = brush_colour(v, e, x, y, d.radius);
    float resat = clamp01(v.resat) * e[expr_param_resat] * (v.tapering_resat ? dry : 1.0f);
    float bleed = clamp01(v.bleed) * e[expr_param_bleed];
    bool well = well_in_use(v);
    ++g_stroke.dab_index;
    d.tilt = pen.tilt;
    d.bearing = pen.bearing;
    d.direction = g_stroke.direction;
    d.index = g_stroke.dab_index;
    d.flow = e[expr_param_flow];
    d.volume = e[expr_param_volume];

    if (g_stroke.hose) {
        // Each place takes the next item of the nozzle, sized by the dab.
        d.colour = brush;
        d.seed = g_stroke.rng.next();
        if (hose_nozzle_usable(g_stroke.nozzle)) {
            const float ranks[3] = {e[expr_param_rank1], e[expr_param_rank2], e[expr_param_rank3]};
            g_stroke.hose_item = hose_choose_item(v, *g_stroke.nozzle, ranks);
            place_dab(d, &lay_stroke_hose_item);
        }
        return d.radius;
    }

    if (v.stroke_type != stroke_rake) {
        int cell = kPixelWellCells / 2;
        d.colour = well ? well_paint_dab(cell, brush, resat, bleed, d.x, d.y, d.radius) : brush;
        if (well_depth_loaded()) d.depth += (v.depth * well_cell_depth(cell) - d.depth) * bleed;
        d.seed = g_stroke.rng.next();
        // The pick-up colours lie across the dab, from the stroke's left to its right.
        if (pickup_strip_loaded())
            pickup_set_place(d.x, d.y, -std::sin(g_stroke.direction), std::cos(g_stroke.direction), d.radius);
        place_dab(d);
        return d.radius;
    }

    // The rake: a row of bristles across the rake's orientation, which turns from the dab angle toward
    // the stroke's direction by the turn amount.
    float turn = clamp01(v.turn);
    float phi = (1.0f - turn) * d.angle + turn * g_stroke.direction;
    float ax = -std::sin(phi), ay = std::cos(phi);
    int count = rake_bristle_count(v, d.radius, d.feature_size, pen.pressure);
    float width = 2.0f * d.radius * (v.pressure_radius ? clamp01(pen.pressure) : 1.0f);
    float gap = count > 1 ? width / float(count - 1) : 0.0f;
    float scale = v.bristle_scale > 0.0f ? v.bristle_scale : 1.0f;
    float bristle_radius = std::max(0.5f, 0.5f * std::max(1.0f, d.feature_size) * scale);
    // A rake held at a contact angle touches with its middle bristles first; pressure lays it down.
    float contact = std::clamp(v.contact_angle, 0.0f, kPi / 2.0f);
    float reach = 1.0f - std::sin(contact) * (1.0f - clamp01(pen.pressure));
    bool soft_edge = !(v.behavior_flags & behavior_full_edge);
    // Each bristle paints the pick-up colours where it lies along the rake.
    if (pickup_strip_loaded()) pickup_set_place(d.x, d.y, ax, ay, 0.5f * width);
    for (int i = 0; i < count; ++i) {
        float u = count > 1 ? float(i) / float(count - 1) * 2.0f - 1.0f : 0.0f;
        if (std::fabs(u) > reach + 1e-6f) continue;
        DabInstance b = d;
        float offset = (float(i) - float(count - 1) * 0.5f) * gap;
        b.x = d.x + ax * offset;
        b.y = d.y + ay * offset;
        b.radius = bristle_radius;
        b.angle = phi;
        if (soft_edge) b.opacity *= 1.0f - 0.5f * u * u;
        int cell = (2 * i + 1) * kPixelWellCells / (2 * count); // the cell under the bristle
        b.colour = well ? well_paint_dab(cell, brush, resat, bleed, b.x, b.y, b.radius) : brush;
        if (well_depth_loaded()) b.depth += (v.depth * well_cell_depth(cell) - b.depth) * bleed;
        b.seed = g_stroke.rng.next();
        place_dab(b);
    }
    return d.radius;
}

void dab_and_advance(const BrushVariant& v, double x, double y, const PenSample& pen) {
    if (g_stroke.dabs_this_sample >= kMaxDabsPerSample) return;
    ++g_stroke.dabs_this_sample;
    g_stroke.spacing = stroke_dab_spacing(v, dabs_at(v, x, y, pen));
}

// Walks one straight piece of the path, laying dabs wherever the spacing falls. t0 and t1 are the
// piece's ends as fractions of the whole sample-to-sample segment, for the pen values.
void walk_piece(const BrushVariant& v, double ax, double ay, double bx, double by, float t0, float t1,
                const PenSample& from, const PenSample& to) {
    double dx = bx - ax, dy = by - ay;
    double length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0.0)) return;
    double along = 0, start = g_stroke.travelled;
    while (g_stroke.remainder + (length - along) >= g_stroke.spacing &&
           g_stroke.dabs_this_sample < kMaxDabsPerSample) {
        along += g_stroke.spacing - g_stroke.remainder;
        g_stroke.remainder = 0;
        double f = along / length;
        g_stroke.travelled = start + along;
        // Positions on a 1/256 pixel grid: the same place whichever samples led to it.
        double x = std::round((ax + dx * f) * 256.0) / 256.0, y = std::round((ay + dy * f) * 256.0) / 256.0;
        dab_and_advance(v, x, y, lerp_sample(from, to, t0 + float(f) * (t1 - t0)));
    }
    g_stroke.travelled = start + length;
    g_stroke.remainder += length - along;
}

const BrushVariant* variant() {
    return engine_current_variant();
}

void end_stroke(uint8_t force) {
    report_pending(force);
    g_stroke.active = false;
    stroke_cover_close();
    well_reset();
    clone_jitter_reset();
    pickup_stroke_end();
}

void set_started(uint8_t value) {
    if (uint8_t* started = engine_global<uint8_t>(ctx_stroke_started)) *started = value;
}

void read_target_size() {
    g_stroke.target_height = g_stroke.target_width = 0;
    GessaryGlobalFunctions* f = engine_functions();
    picture* target = stroke_paint_target();
    if (f && f->get_picture_dimensions && target)
        f->get_picture_dimensions(target, &g_stroke.target_height, &g_stroke.target_width);
}

uint32_t stroke_seed(const BrushSavePnt& p) {
    if (g_fixed_seed) return g_fixed_seed;
    uint32_t h = 0x2545F491u;
    for (int32_t w : {p.x, p.y, p.pressure, p.tilt, int32_t(g_stroke.place_x * kFixedOne),
                      int32_t(g_stroke.place_y * kFixedOne)})
        h = stroke_seed_mix(h, uint32_t(w));
    return h;
}

} // namespace

picture* stroke_paint_target() {
    picture* t = engine_stroke_target();
    return t ? t : engine_stroke_picture();
}

void set_stroke_dab_layer(DabLayer layer) {
    g_layer = layer;
}

void set_stroke_seed(uint32_t seed) {
    g_fixed_seed = seed;
}

float stroke_dab_spacing(const BrushVariant& v, float radius) {
    float s = v.advance > 0.0f && radius > 0.0f ? v.advance * 2.0f * radius : 0.0f;
    if (v.min_advance > s) s = v.min_advance;
    return s >= kMinDabSpacing ? s : kMinDabSpacing;
}

int rake_bristle_count(const BrushVariant& v, float radius, float feature_size, float pressure) {
    float width = 2.0f * radius * (v.pressure_radius ? clamp01(pressure) : 1.0f);
    float gap = feature_size >= 1.0f ? feature_size : 1.0f;
    float n = std::floor(width / gap) + 1.0f;
    if (!(n >= 1.0f)) return 1;
    return n > float(kMaxRakeBristles) ? kMaxRakeBristles : int(n);
}

bool stroke_type_supported(const BrushVariant& v) {
    bool stroke_ok =
        v.stroke_type == stroke_single || v.stroke_type == stroke_multi || v.stroke_type == stroke_rake;
    // The tools, liquid ink and watercolour included, lay one dab at each place.
    if (dab_type_is_tool(dab_tool_of(v.dab_type))) return v.stroke_type == stroke_single;
    return stroke_ok && v.dab_type >= dab_circular && v.dab_type <= dab_captured;
}

void Daubery_brush_first_point(BrushSavePnt* p, StrokeParams* params, StructuredCloneParams* nozzle,
                               uint8_t) {
    const BrushVariant* v = variant();
    if (!p || !v) return;
    // A sub-stroke of a multi stroke starts without the previous one having been ended; its well was
    // loaded afresh just before.
    if (g_stroke.active) report_pending(0);
    clone_jitter_reset();
    g_stroke = Stroke{};
    g_stroke.active = true;
    // Each stroke, and each sub-stroke of a multi stroke, holds its own cover.
    stroke_cover_open();
    g_stroke.hose = v->stroke_type == stroke_image_hose && hose_nozzle_usable(nozzle);
    g_stroke.painting = stroke_type_supported(*v) || g_stroke.hose;
    g_stroke.replaying = params && params->replaying;
    if (g_stroke.replaying) {
        g_stroke.place_x = (int64_t(params->kept_origin_x) + params->kept_offset_x) / kFixedOne;
        g_stroke.place_y = (int64_t(params->kept_origin_y) + params->kept_offset_y) / kFixedOne;
        g_stroke.kept_colour = params->kept_colour & 0xFFFFFF;
        g_stroke.in_multi_step = v->stroke_type == stroke_multi;
    }
    set_started(1);
    install_color_hooks();
    if (!g_stroke.painting) return;
    // Each stroke starts from the variant as it is now; within it, changed settings arrive by the dab
    // method's change notice.
    take_current_dab_method_settings();

    g_stroke.rng.seed(stroke_seed(*p));
    read_target_size();
    PenSample s = to_sample(*p);
    clone_stroke_start(s.x, s.y);
    if (v->brush_source == source_gradient || v->brush_source == source_gradient_repeat ||
        v->color_variability_type == variability_gradient)
        prepare_gradient_ramp();
    if (!well_take_for_stroke()) {
        uint32_t colour =
            g_stroke.replaying ? g_stroke.kept_colour : engine_value<uint32_t>(ctx_main_color, 0);
        BrushSavePnt at = *p;
        at.x = int32_t(s.x * kFixedOne);
        at.y = int32_t(s.y * kFixedOne);
        well_init(&at, colour, v->clone_sample, g_stroke.replaying);
        well_take_for_stroke();
    }
    well_load_clone_at(float(s.x), float(s.y));
    // A replayed stroke paints in its kept colour, whatever the mixer holds now.
    if (!g_stroke.replaying && !g_stroke.hose) pickup_stroke_begin(v->radius);
    g_stroke.last = g_stroke.before = s;
    g_stroke.samples = 1;
    g_stroke.nozzle = nozzle;
    dab_and_advance(*v, std::round(s.x * 256.0) / 256.0, std::round(s.y * 256.0) / 256.0, s);
    g_stroke.nozzle = nullptr;
    report_pending(0);
}

void Daubery_brush_next_point(BrushSavePnt* p, StrokeParams* params, StructuredCloneParams* nozzle,
                              uint8_t option) {
    const BrushVariant* v = variant();
    if (!p || !v) return;
    if (!g_stroke.active) {
        Daubery_brush_first_point(p, params, nozzle, option);
        return;
    }
    if (!g_stroke.painting) return;
    g_stroke.nozzle = nozzle;
    PenSample s = to_sample(*p);
    const PenSample from = g_stroke.last;
    float damping = std::clamp(v->damping, 0.0f, kMaxDamping);
    if (damping > 0.0f) {
        s.x += (from.x - s.x) * damping;
        s.y += (from.y - s.y) * damping;
    }
    double dx = s.x - from.x, dy = s.y - from.y;
    double distance = std::sqrt(dx * dx + dy * dy);
    int32_t ticks = (s.time >= 0 && from.time >= 0) ? s.time - from.time : 0;
    if (distance > 0.0) {
        g_stroke.direction = float(std::atan2(dy, dx));
        g_stroke.velocity = stroke_velocity_value(float(ticks > 0 ? distance / ticks : distance));
    } else if (ticks > 0) {
        g_stroke.velocity = 0.0f;
    }
    g_stroke.dabs_this_sample = 0;

    int n = v->ncubicintermediates;
    if (n >= 1 && g_stroke.samples >= 2 && distance > 0.0) {
        // A curve from the last sample to this one: the tangent at the start follows the samples on
        // either side of it, the one at the end the last step, so nothing waits for a later sample.
        n = std::min(n, 64);
        const PenSample& b = g_stroke.before;
        double m0x = (s.x - b.x) * 0.5, m0y = (s.y - b.y) * 0.5, m1x = dx, m1y = dy;
        double px = from.x, py = from.y;
        for (int k = 1; k <= n + 1; ++k) {
            double t = double(k) / double(n + 1), t2 = t * t, t3 = t2 * t;
            double h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
            double qx = k == n + 1 ? s.x : h00 * from.x + h10 * m0x + h01 * s.x + h11 * m1x;
            double qy = k == n + 1 ? s.y : h00 * from.y + h10 * m0y + h01 * s.y + h11 * m1y;
            walk_piece(*v, px, py, qx, qy, float(double(k - 1) / (n + 1)), float(t), from, s);
            px = qx, py = qy;
        }
    } else {
        walk_piece(*v, from.x, from.y, s.x, s.y, 0.0f, 1.0f, from, s);
    }

    // Continuous deposition keeps laying paint while the pen rests: at least one dab per tick.
    if (v->continuous_time_deposition && ticks > 0) {
        int extra = std::min(ticks, kMaxDepositionTicks) - g_stroke.dabs_this_sample;
        for (int i = 0; i < extra; ++i)
            dab_and_advance(*v, s.x, s.y, s);
    }
    g_stroke.before = from;
    g_stroke.last = s;
    ++g_stroke.samples;
    g_stroke.nozzle = nullptr;
    report_pending(0);
}

void Daubery_brush_draw_end() {
    if (g_stroke.active) {
        end_stroke(1);
        set_started(0);
    }
    // A well loaded for a stroke that never started is not carried into the next one.
    well_reset();
    stroke_cover_close();
    pickup_stroke_end();
}
