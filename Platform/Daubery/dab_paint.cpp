// Laying one dab into the stroke target: coverage rows from the built dab, shaped by the method,
// the paper grain, the brush source and the selection, combined with the target's rows read from and
// written back through the tile library.
#include <algorithm>
#include <cmath>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/Daubery/brush_dab.h"
#include "Platform/Daubery/clone_mapping.h"
#include "Platform/Daubery/dab_engine.h"
#include "Platform/Daubery/dab_forms.h"
#include "Platform/Daubery/dab_method_objects.h"
#include "Platform/Daubery/dab_methods.h"
#include "Platform/Daubery/depth_dabs.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Daubery/engine_state.h"
#include "Platform/Daubery/hose_dabs.h"
#include "Platform/Daubery/stroke_cover.h"
#include "Platform/Daubery/liquid_ink_dabs.h"
#include "Platform/Daubery/pickup_strip.h"
#include "Platform/Daubery/water_color_dabs.h"
#include "Platform/Daubery/well_paint.h"
#include "Platform/Daubery/wet_paint_dabs.h"
#include "Source/Brushes/brush_variant.h"

namespace {

constexpr uint32_t kPaperWhite = 0x00FFFFFF;

// The next dab's target as the program describes it; false when there is none to paint.
bool describe_target(EngineDabTarget& t) {
    GessaryGlobalFunctions* f = engine_functions();
    picture* target = engine_stroke_target();
    return target && f && f->describe_dab_target &&
           f->describe_dab_target(target, engine_stroke_picture(), engine_current_canvas(), &t);
}

// Row buffers shared by every dab (the engine runs on the main thread).
struct RowBuffers {
    std::vector<float> mask, cov, grain_f;
    std::vector<uint32_t> colours, canvas_row;
    std::vector<uint8_t> grain;
    void fit(size_t n) {
        if (mask.size() >= n) return;
        mask.resize(n);
        cov.resize(n);
        grain_f.resize(n);
        colours.resize(n);
        canvas_row.resize(n);
        grain.resize(n);
    }
};

RowBuffers g_rows;
// The stroke's cover cells under the dab being laid.
CoverWindow g_cover;

float grain_factor(DabGrain mode, float p, float g) {
    switch (mode) {
    case DabGrain::soft:
        return soft_grain_share(p, g);
    case DabGrain::threshold:
        return std::clamp((p - (1.0f - g)) * 16.0f + 0.5f, 0.0f, 1.0f);
    case DabGrain::bandpass:
        return std::clamp(1.0f - std::fabs(p - (1.0f - g)) * 4.0f, 0.0f, 1.0f);
    case DabGrain::none:
        break;
    }
    return 1.0f;
}

inline float lum(uint32_t p) {
    return 0.299f * static_cast<float>((p >> 16) & 0xFF) + 0.587f * static_cast<float>((p >> 8) & 0xFF) +
           0.114f * static_cast<float>(p & 0xFF);
}

// Everything lay_dab decides once per dab.
struct DabPlan {
    DabMethod method;
    DabTargetKind target_kind{};
    int16_t source = source_color;
    bool grain_invert = false;
    int grain_dx = 0, grain_dy = 0; // picture position of target (0, 0) for grain reads
    int clone_dx = 0, clone_dy = 0;
    bool limited = false; // drawing limited to the canvas selection
    IPictureDatabase* canvas_db = nullptr;
    picture* source_pic = nullptr;   // clone source, also the pattern
    bool source_is_document = false; // cloning from the current document: its composite
    GessaryGlobalFunctions* f = nullptr;
};

bool plan_dab(const BrushVariant& v, const EngineDabTarget& target, DabPlan& plan) {
    if ((v.dab_type < dab_circular || v.dab_type > dab_captured) && !dab_type_is_tool(v.dab_type))
        return false;
    plan.method = dab_method_for(v.pen_type);
    if (plan.method.kernel == DabKernel::none) return false;
    // Grain also shapes the plain cover and buildup methods when the variant asks for it.
    if (plan.method.grain == DabGrain::none && (v.behavior_flags & behavior_grain) &&
        (v.pen_type == pen_opacity || v.pen_type == pen_subtractive))
        plan.method.grain = DabGrain::soft;
    plan.f = engine_functions();
    plan.source = v.brush_source;
    plan.grain_invert = (v.behavior_flags & behavior_grain_invert) != 0;
    plan.target_kind.layer = target.is_layer;
    plan.target_kind.preserve_transparency = target.is_layer && target.preserve_transparency;
    plan.grain_dx = target.grain_origin_h;
    plan.grain_dy = target.grain_origin_v;

    bool pattern = plan.source == source_pattern || plan.source == source_pattern_with_mask ||
                   plan.source == source_pattern_opacity;
    if (plan.method.clone || pattern) {
        // The current pattern reaches the engine as the clone source picture.
        plan.source_pic = engine_clone_source_picture();
        if (!plan.source_pic || !plan.f) return false;
        plan.source_is_document =
            plan.method.clone && plan.f->sample_picture_color &&
            static_cast<void*>(plan.source_pic) == static_cast<void*>(engine_current_canvas());
        if (plan.method.clone && !plan.source_is_document && !plan.f->sample_picture_bilinear &&
            !plan.f->get_picture_pixel_wrapped)
            return false;
        if (!plan.method.clone && !plan.f->get_picture_pixel_wrapped) return false;
    }
    if (plan.method.grain != DabGrain::none && (!plan.f || !plan.f->get_grain_row))
        plan.method.grain = DabGrain::none; // no paper: grain lets everything through

    if (target.selection_db && plan.method.kernel != DabKernel::mask) {
        plan.canvas_db = target.selection_db;
        plan.limited = true;
    }
    return true;
}

// A tile's share of row y from column x through the stroke's cover cells, one cell's share at a time
// (a cell lies inside one tile).
bool held_cover_span(DabTargetKind kind, int x, int y, uint32_t* px, const float* cov, uint32_t colour,
                     const uint32_t* colours, int count) {
    bool any = false;
    const int cell_row = (y % kCoverCellSide) * kCoverCellSide;
    for (int done = 0; done < count;) {
        const int in_cell = (x + done) % kCoverCellSide;
        const int k = std::min(count - done, kCoverCellSide - in_cell);
        CoverCell* cell = g_cover.cell(x + done, y);
        any |= combine_held_cover_row(kind, px + done, cell->before + cell_row + in_cell,
                                      cell->held + cell_row + in_cell, cov + done, colour,
                                      colours ? colours + done : nullptr, k);
        done += k;
    }
    return any;
}

// Colours of a row from the clone source, one per pixel; pixels without a source position get no
// coverage.
void clone_colours(const DabPlan& plan, int y, int x0, int n, uint32_t* out, float* cov) {
    for (int i = 0; i < n; ++i) {
        if (cov[i] <= 0.0f) continue;
        float sx, sy;
        if (!clone_source_position(static_cast<float>(x0 + i) + 0.5f, static_cast<float>(y) + 0.5f, &sx,
                                   &sy)) {
            cov[i] = 0.0f;
            continue;
        }
        const int32_t fx = static_cast<int32_t>(std::lround(sx * 65536.0f));
        const int32_t fy = static_cast<int32_t>(std::lround(sy * 65536.0f));
        if (plan.source_is_document) {
            out[i] = plan.f->sample_picture_color(engine_current_canvas(), fx, fy) & 0xFFFFFF;
        } else if (plan.f->sample_picture_bilinear) {
            out[i] = plan.f->sample_picture_bilinear(plan.source_pic, fx, fy) & 0xFFFFFF;
        } else {
            out[i] = plan.f->get_picture_pixel_wrapped(plan.source_pic, static_cast<int16_t>(std::floor(sx)),
                                                       static_cast<int16_t>(std::floor(sy))) &
                     0xFFFFFF;
        }
    }
}

// One dab of the pixel methods, the tools' included, into the described target.
bool lay_pixel_dab(const DabInstance& d, const EngineDabTarget& target, const BrushVariant* v, DabPlan plan,
                   Rect* changed) {
    IPictureDatabase* db = target.db;
    BrushDab* dab = current_brush_dab();
    DabRaster raster;
    if (!raster.begin(*dab, d)) return false;

    // Clip the dab to the target.
    int clip_x0 = std::max(raster.left(), 0);
    int clip_x1 = std::min(raster.left() + raster.width(), static_cast<int>(target.width));
    int y0 = std::max(raster.top(), 0);
    int y1 = std::min(raster.top() + raster.height(), static_cast<int>(target.height));
    if (clip_x0 >= clip_x1 || y0 >= y1) return false;
    // While the stroke's undo step is open, the tiles the dab may change join it before they are
    // written, so the step keeps their old pixels.
    if (engine_value<uint8_t>(ctx_undo_saving, 0) != 0) save_dab_tiles_for_undo(db, clip_x0, y0, clip_x1, y1);

    float opacity = std::clamp(d.opacity, 0.0f, 1.0f);
    float grain = std::clamp(d.grain, 0.0f, 1.0f);
    if (opacity <= 0.0f) return false;
    // A cover method holds the stroke at its opacity through the stroke's record; outside a stroke, or
    // when the record cannot grow, the dab lays its opacity over the pixels as they are. A stroke that
    // picks up the colour under it is not held: each dab moves the paint that the dabs before it moved,
    // which is what makes it smear.
    // The knife and digital oil take their colours from what lies under them, before this dab: each
    // dab moves or mixes what the dabs before it laid, so they are never held.
    const bool tool_colours =
        tool_colours_begin(*v, d, db, target.width, target.height, clip_x0, y0, clip_x1, y1);
    const bool held = plan.method.kernel == DabKernel::cover && !well_picks_up(*v) && !tool_colours &&
                      stroke_cover_is_open() &&
                      g_cover.reach(db, target.width, target.height, clip_x0, y0, clip_x1, y1);
    g_rows.fit(static_cast<size_t>(raster.width()));
    float* mask = g_rows.mask.data();
    uint32_t* colours = g_rows.colours.data();
    bool per_pixel_colour = plan.method.clone || plan.source == source_pattern ||
                            plan.source == source_pattern_with_mask || tool_colours;
    // A brush carrying the mixer's pick-up colours paints them across the dab over its own colour.
    const bool pickup = !per_pixel_colour && pickup_strip_loaded();
    per_pixel_colour |= pickup;
    if (plan.method.grain != DabGrain::none && (v->behavior_flags & behavior_random_grain_lookup)) {
        plan.grain_dx += static_cast<int>(d.seed & 0xFF);
        plan.grain_dy += static_cast<int>((d.seed >> 8) & 0xFF);
    }

    // Impasto: the dab raises or carves the depth plane; without colour drawing the colour stays.
    DepthDab depth;
    const bool draws_depth = depth.begin(*v, d, target, clip_x0, y0, clip_x1, y1);
    const bool draws_colour = !draws_depth || depth.draws_colour();

    int changed_top = y1, changed_bottom = y0, changed_left = clip_x1, changed_right = clip_x0;
    for (int y = y0; y < y1; ++y) {
        int first = 0, end = 0;
        // Soft methods take the coverage with the opacity in it straight from the rasteriser.
        bool soft = plan.method.coverage == DabCoverage::soft;
        raster.row_span(y, mask, &first, &end, soft ? opacity : 1.0f);
        // The covered part of the row inside the target: columns x0 .. x0 + n.
        const int x0 = std::max(clip_x0, raster.left() + first);
        const int n = std::min(clip_x1, raster.left() + end) - x0;
        if (n <= 0) continue;
        const float* m = mask + (x0 - raster.left());
        float* cov = soft ? mask + (x0 - raster.left()) : g_rows.cov.data();
        // The dab's own coverage, shaped by the method.
        bool any = soft;
        switch (plan.method.coverage) {
        case DabCoverage::soft:
            break;
        case DabCoverage::flat:
            for (int i = 0; i < n; ++i)
                any |= (cov[i] = m[i] >= 0.5f ? opacity : 0.0f) > 0.0f;
            break;
        case DabCoverage::bandpass:
            // Paint where the dab is half covered: rims of soft dabs, edges of hard ones.
            for (int i = 0; i < n; ++i)
                any |= (cov[i] = std::max(0.0f, 1.0f - std::fabs(2.0f * m[i] - 1.0f)) * (m[i] > 0.0f) *
                                 opacity) > 0.0f;
            break;
        }
        if (!any) continue;

        if (plan.method.grain != DabGrain::none) {
            uint8_t* g = g_rows.grain.data();
            plan.f->get_grain_row(static_cast<int16_t>(y + plan.grain_dy),
                                  static_cast<int16_t>(x0 + plan.grain_dx), static_cast<int16_t>(n), g);
            for (int i = 0; i < n; ++i) {
                float p = static_cast<float>(g[i]) * (1.0f / 255.0f);
                if (plan.grain_invert) p = 1.0f - p;
                cov[i] *= grain_factor(plan.method.grain, p, grain);
            }
        }
        if (plan.limited) {
            uint32_t* sel = g_rows.canvas_row.data();
            if (plan.target_kind.layer) {
                plan.canvas_db->pb_get_extended(static_cast<short>(y + target.origin_v),
                                                static_cast<short>(x0 + target.origin_h),
                                                static_cast<short>(n), sel);
            } else {
                db->pb_get(static_cast<short>(y), static_cast<short>(x0), static_cast<short>(n), sel);
            }
            for (int i = 0; i < n; ++i)
                cov[i] *= static_cast<float>(255 - (sel[i] >> 24)) * (1.0f / 255.0f);
        }
        if (plan.method.clone) {
            clone_colours(plan, y, x0, n, colours, cov);
        } else if (plan.source_pic) {
            for (int i = 0; i < n; ++i) {
                if (cov[i] <= 0.0f) continue;
                uint32_t p = plan.f->get_picture_pixel_wrapped(plan.source_pic, static_cast<int16_t>(x0 + i),
                                                               static_cast<int16_t>(y));
                if (plan.source == source_pattern_opacity) {
                    cov[i] *= 1.0f - lum(p) / 255.0f;
                } else {
                    colours[i] = p & 0xFFFFFF;
                    if (plan.source == source_pattern_with_mask)
                        cov[i] *= static_cast<float>(255 - (p >> 24)) * (1.0f / 255.0f);
                }
            }
        }
        if (tool_colours) tool_row_colours(y, x0, n, colours);
        if (pickup) pickup_row_colours(y, x0, n, d.colour, colours);

        bool row_changed = false;
        if (draws_depth) {
            const uint8_t* paper = nullptr;
            if (plan.method.grain != DabGrain::none) {
                paper = g_rows.grain.data();
            } else if (plan.f && plan.f->get_grain_row) {
                plan.f->get_grain_row(static_cast<int16_t>(y + plan.grain_dy),
                                      static_cast<int16_t>(x0 + plan.grain_dx), static_cast<int16_t>(n),
                                      g_rows.grain.data());
                paper = g_rows.grain.data();
            }
            uint32_t* before = g_rows.canvas_row.data();
            db->pb_get(static_cast<short>(y), static_cast<short>(x0), static_cast<short>(n), before);
            row_changed = depth.row(y, x0, n, cov, paper, before);
        }
        // Combine in place in the target's tiles, one tile's share of the row at a time; everything
        // that may load other tiles (selection, grain, sources) is read by now.
        const int tile_row = y / kRipTileSide, in_tile = (y % kRipTileSide) * kRipTileSide;
        for (int done = 0; draws_colour && done < n;) {
            const int x = x0 + done, offset = x % kRipTileSide;
            const int count = std::min(n - done, kRipTileSide - offset);
            if (ITile* tile = db->load_tile(static_cast<short>(x / kRipTileSide),
                                            static_cast<short>(tile_row), true, false)) {
                uint32_t* px = tile->pixel_data + in_tile + offset;
                const uint32_t* row_colours = per_pixel_colour ? colours + done : nullptr;
                row_changed |=
                    held ? held_cover_span(plan.target_kind, x, y, px, cov + done, d.colour, row_colours,
                                           count)
                         : combine_dab_row(plan.method.kernel, plan.method.invert_target, plan.target_kind,
                                           px, cov + done, d.colour, row_colours, count, kPaperWhite);
            }
            done += count;
        }
        if (!row_changed) continue;
        int lo = 0, hi = n - 1;
        while (lo < n && cov[lo] <= 0.0f)
            ++lo;
        while (hi > lo && cov[hi] <= 0.0f)
            --hi;
        changed_top = std::min(changed_top, y);
        changed_bottom = std::max(changed_bottom, y + 1);
        changed_left = std::min(changed_left, x0 + lo);
        changed_right = std::max(changed_right, x0 + hi + 1);
    }
    if (changed_top >= changed_bottom) return false;
    if (changed) {
        Rect r{static_cast<int16_t>(changed_top), static_cast<int16_t>(changed_left),
               static_cast<int16_t>(changed_bottom), static_cast<int16_t>(changed_right)};
        *changed = rect_is_empty(*changed) ? r : rect_union_of_edges(*changed, r);
    }
    return true;
}

} // namespace

// A low grain gives a broken mark, not a fainter one.
float soft_grain_share(float paper, float grain) {
    if (grain < 0.5f)
        return grain > 0.0f ? std::clamp((paper + 2.0f * grain - 1.0f) / (2.0f * grain), 0.0f, 1.0f) : 0.0f;
    return std::clamp(paper + 2.0f * grain - 1.0f, 0.0f, 1.0f);
}

void save_dab_tiles_for_undo(IPictureDatabase* db, int x0, int y0, int x1, int y1) {
    GessaryGlobalFunctions* f = engine_functions();
    if (db == nullptr || f == nullptr || f->save_tile_for_undo == nullptr || x0 >= x1 || y0 >= y1) return;
    for (int row = y0 / kRipTileSide; row <= (y1 - 1) / kRipTileSide; ++row)
        for (int column = x0 / kRipTileSide; column <= (x1 - 1) / kRipTileSide; ++column)
            f->save_tile_for_undo(db, int16_t(column), int16_t(row), true, nullptr);
}

bool lay_dab(const DabInstance& instance, Rect* changed) {
    EngineDabTarget target;
    BrushVariant* live = engine_current_variant();
    if (!describe_target(target) || !live) return false;
    // A tool's dabs are laid with the settings its method object took at its last change notice.
    const BrushVariant* v = &dab_method_settings(*live, instance.index);
    if (variant_paints_water_color(*v)) return lay_water_color_dab(instance, target, *v, changed);
    if (variant_paints_liquid_ink(*v)) return lay_liquid_ink_dab(instance, target, *v, changed);
    // The wet paint methods lay into the wet-paint plane, with no pixel method of their own.
    const bool wet_paint = pen_type_is_wet_paint(v->pen_type);
    DabPlan plan;
    if (!wet_paint && !plan_dab(*v, target, plan)) return false;
    if (wet_paint &&
        ((v->dab_type < dab_circular || v->dab_type > dab_captured) && !dab_type_is_tool(v->dab_type)))
        return false;

    BrushDab* dab = current_brush_dab();
    if (!dab_is_current(*dab, *v)) {
        if (build_dab_from_variant(*dab, *v) != 0) return false;
    }
    auto lay_one = [&](const DabInstance& one) {
        return wet_paint ? lay_wet_paint_dab(one, target, *v, changed)
                         : lay_pixel_dab(one, target, v, plan, changed);
    };
    if (!dab_type_is_tool(v->dab_type)) return lay_one(instance);
    DabInstance d = instance;
    shape_tool_dab(*v, d);
    if (!tool_sprays(v->dab_type)) return lay_one(d);
    // The airbrushes lay their droplets one by one, each as a dab of its own.
    static DabInstance droplets[kMaxSprayDroplets];
    const int count = spray_droplets(*v, d, droplets, kMaxSprayDroplets);
    bool any = false;
    for (int i = 0; i < count; ++i)
        any |= lay_one(droplets[i]);
    return any;
}

void dab_of_paint(Fixed x, Fixed y, Rect* changed, int32_t angle, int32_t, Fixed scale_a, Fixed scale_b,
                  uint16_t rand_a, uint16_t rand_b, uint16_t rand_c, bool use_angle,
                  StructuredCloneParams* nozzle) {
    BrushVariant* v = engine_current_variant();
    if (!v) return;
    DabInstance d{};
    d.x = static_cast<float>(x) / 65536.0f;
    d.y = static_cast<float>(y) / 65536.0f;
    float scale = scale_b > 0 ? static_cast<float>(scale_b) / 65536.0f : 1.0f;
    d.radius = v->radius * scale;
    d.angle = use_angle ? static_cast<float>(static_cast<uint16_t>(angle)) * (6.2831853f / 65536.0f)
                        : v->base_angle;
    d.thinness = v->thinness;
    d.opacity = brush_state_opacity();
    d.grain = brush_state_grain();
    d.feature_size = v->feature_size;
    d.flow = 1.0f;
    d.colour = engine_value<uint32_t>(ctx_main_color, 0) & 0xFFFFFF;
    // A single dab of a clone-colour variant takes the clone source's colour under it, as a stroke's dabs do.
    uint32_t cloned = 0;
    if (v->clone_sample &&
        clone_sample_colour(d.x, d.y, static_cast<int32_t>(std::max(1.0f, d.radius)), &cloned))
        d.colour = cloned;
    d.seed = (static_cast<uint32_t>(rand_a) << 16) ^ (static_cast<uint32_t>(rand_b) << 8) ^ rand_c;
    if (v->stroke_type == stroke_image_hose) {
        if (!hose_nozzle_usable(nozzle)) return;
        // Without an angle the angle word carries the depth factor and scale_a the light factor (16.16,
        // 1 nearest and fully lit): farther items are smaller, down to half size, and darker.
        const float depth = use_angle ? 1.0f : std::clamp(static_cast<float>(angle) / 65536.0f, 0.0f, 1.0f);
        const float light = std::clamp(static_cast<float>(scale_a) / 65536.0f, 0.0f, 1.0f);
        // Ranks that follow an expression take the random words, as no pen drives a single dab.
        const float ranks[3] = {rand_a / 65536.0f, rand_b / 65536.0f, rand_c / 65536.0f};
        const int32_t item = hose_choose_item(*v, *nozzle, ranks);
        lay_hose_item(d, *nozzle, item, 0.5f + 0.5f * depth, light, changed);
        return;
    }
    lay_dab(d, changed);
}
