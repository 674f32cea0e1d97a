#include "Strokes/stroke_update.h"

#include "Base/general_prefs.h"
#include "Brushes/brush_variant.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/Daubery/zizuduv_ore.h"
#include "Scripts/undo_steps.h"
#include "Selections/layer_origin.h"
#include "Strokes/stroke_target.h"
#include "WetMedia/layer_invalidation.h"
#include "WetMedia/liquid_ink_layer.h"
#include "WetMedia/water_color_diffusion.h"
#include "WetMedia/water_color_layer.h"

stroke_update_state stroke_update{};

namespace {

// Takes r into a union that replaces itself while its empty flag is set.
void take_rect(Rect* into, uint8_t* empty, const Rect& r) {
    if (*empty) {
        *into = r;
        *empty = 0;
    } else {
        *into = rect_union_of_edges(*into, r);
    }
}

bool target_is_layer() {
    return stroke_driver.target && stroke_driver.target != static_cast<picture*>(stroke_driver.document);
}

// A painted layer's bounds cover what the stroke changed (r, target coordinates), never beyond the layer
// picture itself.
void grow_layer_bounds(const Rect& r = stroke_update.pending_update) {
    picture* t = stroke_driver.target;
    const int16_t ox = get_layer_origin_x(t), oy = get_layer_origin_y(t);
    Rect b = rect_offset(t->bounds, int16_t(-ox), int16_t(-oy));
    if (rect_is_empty(t->bounds))
        b = r;
    else
        b = rect_union_of_edges(b, r);
    b = rect_intersection_of_edges(b, Rect{0, 0, t->height, t->width});
    t->bounds = rect_offset(b, ox, oy);
    t->bounds_dirty = 1;
}

Rect pending_in_document() {
    picture* t = stroke_driver.target;
    return rect_offset(stroke_update.pending_update, get_layer_origin_x(t), get_layer_origin_y(t));
}

void draw_now(const Rect& r) {
    canvas* doc = stroke_driver.document;
    invalidate_canvas_rect_for_layer(doc, target_is_layer() ? stroke_driver.target : nullptr, &r, false,
                                     true);
    forward_draw_document_view(doc, &r, nullptr);
}

void pending_drawn() {
    take_rect(&stroke_update.drawn_area, &stroke_update.drawn_area_empty, stroke_update.pending_update);
    stroke_update.pending_empty = 1;
    stroke_update.last_update_tick = get_ticks();
}

// A liquid ink layer shows its ink only once it is rendered from the planes the engine wrote. The rendered
// image joins the stroke's undo step before it changes, as the ink planes did, so that undo shows the ink
// as it was.
void render_pending_ink() {
    picture* t = stroke_driver.target;
    if (!target_is_layer() || t->kind != picture_kind_liquid_ink) return;
    IPictureDatabase* image = slot_database(t->image_plane);
    Rect r{};
    if (stroke_driver.undo_open && image != nullptr &&
        rect_intersect(stroke_update.pending_update, Rect{0, 0, t->height, t->width}, &r))
        for (int row = r.top / kRipTileSide; row <= (r.bottom - 1) / kRipTileSide; ++row)
            for (int column = r.left / kRipTileSide; column <= (r.right - 1) / kRipTileSide; ++column)
                save_tile_for_undo(image, int16_t(column), int16_t(row), true, nullptr);
    render_liquid_ink_rect(t, &stroke_update.pending_update);
}

water_color_layer* water_color_target() {
    return target_is_layer() ? as_water_color_layer(stroke_driver.target) : nullptr;
}

// What the engine changed on a watercolour layer holds water.
void widen_wet_rect(const Rect& r) {
    water_color_layer* layer = water_color_target();
    const BrushVariant& v = current_variant;
    if (layer == nullptr || !(v.wet || dab_type_is_water_color(v.dab_type) ||
                              (dab_type_is_computed_dab(v.dab_type) && pen_type_is_water_color(v.pen_type))))
        return;
    if (layer->dry) {
        layer->wet_rect = r;
        layer->dry = 0;
    } else {
        layer->wet_rect = rect_union_of_edges(layer->wet_rect, r);
    }
}

// A wet watercolour layer diffuses with the stroke unless its diffusion waits, then shows its paint. At a
// screen update the layer takes the variant's delay first; at the stroke's end it keeps the last one.
void render_pending_water_color(bool take_delay) {
    water_color_layer* layer = water_color_target();
    if (layer == nullptr) return;
    if (!layer->dry) {
        if (take_delay) {
            layer->delayed_diffusion = current_variant.delayed_diffuse;
            if (layer->delayed_diffusion) layer->last_stroke_ticks = get_ticks();
        }
        Rect changed;
        if (!layer->delayed_diffusion && diffuse_water_color_step(layer, &changed) && !rect_is_empty(changed))
            stroke_update.pending_update = rect_union_of_edges(stroke_update.pending_update, changed);
    }
    render_water_color_rect(layer, &stroke_update.pending_update, true);
}

void redraw_pending() {
    render_pending_ink();
    render_pending_water_color(true);
    if (target_is_layer()) grow_layer_bounds();
    draw_now(pending_in_document());
    pending_drawn();
}

// At most one redraw every 2 ticks while the stroke runs.
bool redraw_due() {
    return ticks_between(stroke_update.last_update_tick, get_ticks()) >= 2;
}

} // namespace

void reset_stroke_update() {
    stroke_update.pending_empty = 1;
    stroke_update.drawn_area_empty = 1;
    stroke_update.stroke_bounds_empty = 1;
    stroke_update.last_update_tick = get_ticks();
}

int16_t add_stroke_changed_rect(Rect* r, void*, uint8_t force) {
    if (!r || !stroke_driver.target || !stroke_driver.document) return 0;
    take_rect(&stroke_update.stroke_bounds, &stroke_update.stroke_bounds_empty, *r);
    take_rect(&stroke_update.pending_update, &stroke_update.pending_empty, *r);
    widen_wet_rect(*r);
    if (!stroke_update.update_as_you_go) return 0;
    if (force || redraw_due()) redraw_pending();
    return 0;
}

void redraw_stroke_update_when_due() {
    if (!stroke_driver.target || !stroke_driver.document) return;
    if (stroke_update.update_as_you_go && !stroke_update.pending_empty && redraw_due()) redraw_pending();
}

int16_t finish_stroke_update() {
    if (!stroke_driver.target || !stroke_driver.document) return 0;
    if (!stroke_update.pending_empty) {
        const Rect r = pending_in_document();
        render_pending_ink();
        render_pending_water_color(false);
        if (target_is_layer()) grow_layer_bounds();
        draw_now(r);
        pending_drawn();
    }
    // Wet paint the stroke laid takes effect (it may spread past what the dabs reached) and stays wet.
    picture* t = stroke_driver.target;
    if (t->wet_paint != nullptr && !t->wet_paint->AllDry()) {
        const Rect drawn = stroke_update.drawn_area_empty ? Rect{} : stroke_update.drawn_area;
        t->wet_paint->ApplyEffects(t, stroke_driver.document, drawn, true, true,
                                   general_prefs.u8(prefs_offset::preserve_transparency) != 0);
        if (target_is_layer() && !t->wet_paint->AllDry()) grow_layer_bounds(t->wet_paint->GetWetRect());
    }
    return 0;
}
