#include "Strokes/stroke_driver.h"

#include "Base/general_prefs.h"
#include "AppShell/stroke_flags.h"
#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Brushes/brush_variant.h"
#include "Brushes/brush_method_state.h"
#include "Brushes/clone_source_marker.h"
#include "Brushes/clone_state.h"
#include "Brushes/engine_handoff.h"
#include "Brushes/variant_swap.h"
#include "Color/current_colors.h"
#include "Color/hsl_colors.h"
#include "ColorManagement/clone_source_marker_state.h"
#include "Controls/alert_runs.h"
#include "Controls/alerts.h"
#include "Controls/fpu_control.h"
#include "Effects/stroke_services.h"
#include "PlugIns/plugin_layer.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/composite_sampling.h"
#include "Pictures/layer_method_setting.h"
#include "Pictures/pick_up_color.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Pictures/thumbnails.h"
#include "Pictures/subpixel_sampling.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/Daubery/daubery.h"
#include "Scripts/playback_state.h"
#include "Scripts/undo_record.h"
#include "Strokes/stroke_update.h"
#include "Scripts/undo_steps.h"
#include "Selections/channel_entry.h"
#include "Selections/layer_origin.h"
#include "Selections/selection_services.h"
#include "Selections/selection_state.h"
#include "Shapes/brush_tool_kind.h"
#include "Strokes/fixed_range.h"
#include "Strokes/impasto_depth.h"
#include "Strokes/impasto_toggle_record.h"
#include "Strokes/kept_stroke.h"
#include "Strokes/lighting_block.h"
#include "Strokes/nozzle_state.h"
#include "Strokes/pen_point_tokens.h"
#include "Strokes/stroke_input.h"

uint8_t brush_caution = 0;

namespace {

constexpr int16_t kSelectionMethod = 5;
constexpr uint8_t kCloneFlagPaintsSelection = 0x02;
constexpr int16_t kDepthBrushBit = 0x02;
constexpr uint8_t kPrefsWarnOutsideSelection = 0x10;
constexpr int16_t kAlertOutsideSelection = 29;
constexpr int16_t kSelectionWarningMargin = 10;
constexpr int32_t kEngineQueryHsl = 1;
constexpr int32_t kEngineQueryVary = 2;
constexpr uint16_t kEscape = 27;
constexpr uint16_t kPeriod = 46;

// Set when the current document had nothing a stroke may paint at its first point: the stroke's further
// points and its end are dropped, so a refused layer is never painted or recorded into.
bool g_stroke_refused = false;

// While the clone tool is in hand, every driver call paints from the current document and puts the
// earlier clone source back on the way out.
class clone_source_scope {
  public:
    clone_source_scope() : saved_(clone_source_document) {
        if (current_tool_kind == tool_kind_rubber_stamp) clone_source_document = current_canvas;
    }
    ~clone_source_scope() { restore_clone_source(saved_); }
    clone_source_scope(const clone_source_scope&) = delete;
    clone_source_scope& operator=(const clone_source_scope&) = delete;

  private:
    canvas* saved_;
};

channel_entry* current_channel_of(canvas* c) {
    return c ? static_cast<channel_entry*>(c->current_channel) : nullptr;
}

bool is_mask_kind(const channel_entry* ch) {
    return ch && is_mask_channel_kind(ch->kind);
}

bool target_is_document() {
    return stroke_driver.target == static_cast<picture*>(stroke_driver.document);
}

bool paints_selection() {
    return get_brush_method() == kSelectionMethod &&
           (current_variant.clone_flags & kCloneFlagPaintsSelection);
}

// Group, shape and text layers are painted through their masked rendition while their mask is edited.
picture* mask_edit_picture(picture* layer) {
    if (!layer) return nullptr;
    const int16_t k = layer->kind;
    if ((k == picture_kind_group || k == picture_kind_shape || k == picture_kind_text) && layer->masked_copy)
        return layer->masked_copy;
    return layer;
}

void subtract_origin(BrushSavePnt* p) {
    p->x = int32_t(uint32_t(p->x) - uint32_t(stroke_origin_x()));
    p->y = int32_t(uint32_t(p->y) - uint32_t(stroke_origin_y()));
}

void fill_stroke_params(StrokeParams* params) {
    params->kept_origin_x = stroke_driver.kept_origin_x;
    params->kept_origin_y = stroke_driver.kept_origin_y;
    params->kept_offset_x = stroke_driver.kept_offset_x;
    params->kept_offset_y = stroke_driver.kept_offset_y;
    params->kept_colour = stroke_driver.kept_colour;
    params->engine_value = &stroke_driver.engine_value;
    params->playback_running = stroke_driver.playback_running;
    params->replaying = stroke_driver.replaying;
    params->reserved = 0;
}

uint8_t option_modifier() {
    return (stroke_input.start_modifiers & option_key) ? 1 : 0;
}

void program_fpu_mode() {
    if (g_app.saved_fpu_control) set_fpu_control(g_app.saved_fpu_control);
}

// Use Stroke Data: a live point takes its expression values from the kept stroke.
bool use_kept_expression() {
    return kept_stroke.count > 0 && !stroke_driver.replaying && use_stroke_data;
}

void take_expression(BrushSavePnt* p, const BrushSavePnt& from) {
    p->pressure = from.pressure;
    p->tilt = from.tilt;
    p->bearing = from.bearing;
    p->rotation = from.rotation;
    p->wheel = from.wheel;
}

// The clone colour at a multi stroke's first point, sampled from the clone source.
void sample_clone_colour(const BrushSavePnt* p) {
    int16_t x = int16_t(p->x >> 16), y = int16_t(p->y >> 16);
    if (!target_is_document()) {
        x = int16_t(x + (stroke_origin_x() >> 16));
        y = int16_t(y + (stroke_origin_y() >> 16));
    }
    map_clone_point(&x, &y);
    canvas* source = clone_source_document;
    stroke_driver.clone_sample = source->is_canvas
                                     ? get_composite_pixel_averaged(source, x, y, clone_sampling_radius)
                                     : get_picture_pixel_averaged(source, x, y, clone_sampling_radius);
    EngineHook query = stroke_driver.engine_callback_a;
    if (query && query(kEngineQueryHsl, 0, nullptr) && query(kEngineQueryVary, 0, nullptr))
        stroke_driver.clone_sample_hsl = rgb_to_hsl(stroke_driver.clone_sample);
}

// A depth brush makes sure the document and the target can show impasto, and turns the document's
// impasto display on (recorded, so that a played script shows it too).
void prepare_depth_painting() {
    canvas* doc = stroke_driver.document;
    ensure_lighting(doc);
    ensure_depth_database(stroke_driver.target);
    if (!doc->impasto_shown) {
        doc->impasto_shown = 1;
        record_impasto_toggle(1);
        if (doc == current_canvas) invalidate_canvas_rect(doc, nullptr);
    }
    if (stroke_driver.target != doc && stroke_driver.target->depth_display == 0)
        stroke_driver.target->depth_display = 1;
}

// Clone colour without a clone source: the stroke stays recorded but none of its points reach the engine,
// which has no first point to go on from.
void refuse_clone_stroke() {
    stroke_driver.stroke_cut = 1;
    stroke_driver.keep_points = 0;
    stroke_driver.defer_painting = 0;
}

bool rect_outside(const Rect& a, const Rect& b, int16_t margin) {
    return a.left > b.right + margin || a.right < b.left - margin || a.top > b.bottom + margin ||
           a.bottom < b.top - margin;
}

// Alert 29: the stroke was limited to a selection it did not touch.
void warn_if_outside_selection() {
    picture* t = stroke_driver.target;
    if (!t->drawing_limited || t->selection_mask_present || !t->drawing_outside_selection || playing) return;
    if (!(general_prefs.u8(prefs_offset::options) & kPrefsWarnOutsideSelection)) return;
    if (pen_type_is_mask_method(current_variant.pen_type)) return;
    if (has_selected_friskets(t)) {
        if (!stroke_update.stroke_bounds_empty &&
            rect_outside(stroke_update.stroke_bounds, t->selection_bounds, kSelectionWarningMargin))
            run_alert_variant3(kAlertOutsideSelection);
    } else {
        run_alert_variant3(kAlertOutsideSelection);
    }
}

// A stroke that painted the selection: the target's selection bounds follow what it drew. Painting in
// white without clone colour only adds to a selection, so the bounds stand.
void rebuild_painted_selection() {
    picture* t = stroke_driver.target;
    const bool white = !current_variant.clone_sample && (primary_color() & 0xFFFFFF) == 0xFFFFFF;
    const bool drew = !stroke_update.drawn_area_empty;
    Rect r = t->selection_bounds;
    if (!target_is_document()) {
        invalidate_canvas_rect(stroke_driver.document, &stroke_driver.document->op_rect);
        t->selection_bounds = Rect{0, 0, t->height, t->width};
        t->selection_mask_present = 1;
        if (list_is_empty(&t->friskets)) {
            if (drew) r = stroke_update.drawn_area;
        } else {
            free_canvas_friskets(t);
            r = t->selection_bounds;
            if (!white && drew) r = rect_union_of_edges(r, stroke_update.drawn_area);
        }
    } else {
        if (!list_is_empty(&t->friskets)) free_canvas_friskets(t);
        if (!white && drew) r = rect_union_of_edges(r, stroke_update.drawn_area);
    }
    auto clamp = [](int16_t v, int16_t hi) { return v < 0 ? int16_t(0) : v > hi ? hi : v; };
    t->selection_bounds = Rect{clamp(r.top, t->height), clamp(r.left, t->width), clamp(r.bottom, t->height),
                               clamp(r.right, t->width)};
    end_selection_drawing_if_empty();
}

} // namespace

int32_t stroke_origin_x() {
    return int32_t(uint32_t(int32_t(get_layer_origin_x(nullptr))) << 16);
}

int32_t stroke_origin_y() {
    return int32_t(uint32_t(int32_t(get_layer_origin_y(nullptr))) << 16);
}

bool prepare_stroke_target() {
    canvas* doc = current_canvas;
    if (!doc) return false;
    channel_entry* ch = current_channel_of(doc);
    picture* layer = doc->current_layer;
    if (is_mask_kind(ch)) {
        picture* t = nullptr;
        if (ch->kind == channel_canvas_mask)
            t = doc;
        else if (ch->kind == channel_layer_own_mask)
            t = layer;
        else
            t = mask_edit_picture(layer);
        // A layer mask or a layer's own mask without a current layer has nothing to paint; no earlier
        // target may stand in for it.
        if (!t) {
            stroke_driver.channel = ch;
            stroke_driver.document = doc;
            stroke_driver.target = nullptr;
            stroke_target_record = nullptr;
            stroke_layer = nullptr;
            return false;
        }
        stroke_target_record = ch->kind == channel_canvas_mask ? doc : layer;
        stroke_driver.channel = ch;
        stroke_driver.document = doc;
        stroke_driver.target = t;
    } else if (!layer) {
        stroke_driver.channel = ch;
        stroke_driver.document = doc;
        stroke_driver.target = doc;
        stroke_target_record = doc;
    } else if (layer->flags & layer_flag_locked) {
        // The refused layer is recorded with its document, so that no later finish works on a stale one.
        stroke_driver.target = layer;
        stroke_target_record = layer;
        stroke_driver.document = doc;
        stroke_driver.channel = ch;
        return false;
    } else {
        picture* t = layer;
        // A shape or text layer is no picture (no floating pieces, no method of its own): it is the
        // target as it is, for its caller to commit to pixels before anything is painted.
        const bool pixels = is_pixel_layer_kind(layer->kind);
        // A plug-in layer is painted as it is, or through its own picture when its plug-in asked for that.
        if (layer->kind == picture_kind_plugin) {
            t = plugin_layer_paint_target(layer, stroke_input.plugin_own_picture != 0);
        } else if (pixels) {
            if (list_is_empty(&layer->children)) {
                if (merge_layer_into_parent(doc, layer, 0) && doc->current_layer) t = doc->current_layer;
            } else {
                merge_layer_into_parent(doc, reinterpret_cast<picture*>(layer->children.prev), 0);
            }
        }
        stroke_driver.target = t;
        stroke_target_record = t;
        stroke_driver.document = doc;
        stroke_driver.channel = current_channel_of(doc);
        if ((pixels || layer->kind == picture_kind_plugin) && layer->method_follows_brush &&
            brush_wants_layer_method()) {
            layer->composite_method = 1;
            set_current_layer_method(1);
        }
    }
    stroke_layer = target_is_document() ? nullptr : stroke_driver.target;
    if (current_variant.z_drawing_mask & kDepthBrushBit) prepare_depth_painting();
    const bool on_layer = !target_is_document();
    layer_may_clear = on_layer && !general_prefs.u8(prefs_offset::preserve_transparency);
    layer_picks_up = on_layer && general_prefs.u8(prefs_offset::pick_up_underlying);
    return true;
}

bool ready_stroke_wet_paint() {
    if (!pen_type_is_wet_paint(current_variant.pen_type)) return true;
    picture* t = stroke_driver.target;
    // Only pixel pictures hold wet paint; the other kinds are committed or refused before they are painted.
    if (t == nullptr || t->kind != picture_kind_pixel || ensure_wet_paint(t)) return true;
    report_error(message_out_of_memory);
    return false;
}

void stroke_start_point(BrushSavePnt* p) {
    clone_source_scope clone_scope;
    hand_variant_to_engine();
    g_stroke_refused = !prepare_stroke_target() || !ready_stroke_wet_paint();
    if (g_stroke_refused) return;
    subtract_origin(p);
    record_stroke_start();
    // The stroke paints the point as its recording will carry it, so that a played script, an automatic
    // playback and a session's other copies show the stroke the artist saw.
    round_pen_point_as_recorded(p);
    batch_pen_point(p);

    if (current_variant.stroke_type == stroke_multi) {
        if (current_variant.clone_sample) {
            if (!clone_source_document) return refuse_clone_stroke();
            sample_clone_colour(p);
        }
        stroke_driver.keep_points = 1;
        stroke_driver.defer_painting = 1;
    } else {
        stroke_update.update_as_you_go = 1;
        stroke_driver.keep_points = stroke_driver.record_next_stroke;
        stroke_driver.defer_painting = 0;
        if (current_variant.clone_sample && !clone_source_document) return refuse_clone_stroke();
        stroke_loaded_colour = primary_color();
        stroke_driver.well = well_init(p, stroke_loaded_colour, current_variant.clone_sample, false);
        const int16_t px = round_fixed_to_pixel(p->x), py = round_fixed_to_pixel(p->y);
        if (use_pixel_well()) pixel_well_init(px, py);
        if (use_pixel_well_depth()) pixel_well_depth_init(px, py);
    }
    if (general_prefs.u8(prefs_offset::options) & kPrefsCloneSourceTracking) forget_clone_source_marker();
    if (stroke_driver.keep_points) {
        reset_kept_points();
        keep_stroke_point(p);
    }
    if (stroke_driver.defer_painting) return;
    stroke_driver.replaying = 0;
    reset_stroke_update();
    stroke_first_point(p);
}

void stroke_add_point(BrushSavePnt* p) {
    clone_source_scope clone_scope;
    if (g_stroke_refused || !stroke_driver.target || !stroke_driver.document) return;
    subtract_origin(p);
    round_pen_point_as_recorded(p);
    batch_pen_point(p);
    if (!stroke_driver.keep_points) {
        stroke_next_point(p, 1);
        return;
    }
    keep_stroke_point(p);
    if (!stroke_driver.defer_painting) {
        stroke_next_point(p, 1);
        return;
    }
    if ((general_prefs.u8(prefs_offset::options) & kPrefsCloneSourceTracking) &&
        current_variant.clone_sample) {
        int16_t x = round_fixed_to_pixel(p->x), y = round_fixed_to_pixel(p->y);
        if (!target_is_document()) {
            x = int16_t(x + (stroke_origin_x() >> 16));
            y = int16_t(y + (stroke_origin_y() >> 16));
        }
        map_clone_point(&x, &y);
        move_clone_source_marker(x, y);
    }
}

void stroke_finish() {
    // However it ends, the stroke leaves no target behind: the next one chooses its own, and a stray stroke
    // end or pen point of a played script, after this stroke's layer has gone, finds none.
    struct target_forgetter {
        ~target_forgetter() { forget_stroke_target(); }
    } forget_target;
    if (g_stroke_refused) {
        g_stroke_refused = false;
        return;
    }
    if (!stroke_driver.target || !stroke_driver.document) return;
    clone_source_scope clone_scope;
    record_stroke_end();
    const bool kept = stroke_driver.keep_points;
    const bool deferred = stroke_driver.defer_painting;
    stroke_driver.keep_points = 0;
    stroke_driver.defer_painting = 0;
    if (general_prefs.u8(prefs_offset::options) & kPrefsCloneSourceTracking) erase_clone_source_marker();

    if (deferred) {
        paint_multi_stroke(0, 0, true);
    } else {
        Daubery_brush_draw_end();
        finish_stroke_update();
        warn_if_outside_selection();
    }
    if (paints_selection()) rebuild_painted_selection();
    // Paint laid on the document leaves it changed, so closing or quitting asks whether to save it.
    if (!stroke_update.drawn_area_empty || stroke_driver.undo_open)
        mark_thumbnails_dirty(stroke_driver.document, true);
    stroke_update.drawn_area_empty = 1;
    stroke_started = 0;
    if (kept && !deferred) {
        normalise_kept_stroke();
        stroke_driver.record_next_stroke = 0;
    } else if (kept && deferred) {
        reset_kept_points();
    }
    if (undo_failures > 0) report_error(message_no_memory_for_undo);
    commit_undo_record();
    stroke_driver.undo_open = 0;
    // The menus follow the ended stroke and its committed undo step: one refresh, once both are done.
    update_last_effect_items();
    stroke_changed_layers = 1;
    painting_activity = 1;
}

void begin_stroke_undo(int16_t command) {
    canvas* doc = stroke_driver.document;
    picture* target = stroke_driver.target;
    if (!doc || !target) {
        stroke_driver.undo_open = 0;
        return;
    }
    const bool mask = is_mask_kind(stroke_driver.channel);
    if (target_is_document()) {
        stroke_driver.undo_open = begin_undo_snapshot(doc, mask, command, nullptr) ? 1 : 0;
        if (!stroke_driver.undo_open) return;
        undo_record* r = newest_undo_record();
        if (r && paints_selection() && !r->selection_saved) {
            r->selection_saved = 1;
            r->selection_bounds = doc->selection_bounds;
        }
        return;
    }
    stroke_driver.undo_open = begin_layer_undo_snapshot(doc, target, mask, command, nullptr) ? 1 : 0;
    if (!stroke_driver.undo_open) return;
    undo_record* r = newest_undo_record();
    if (!r) return;
    r->layer_snapshot = 1;
    if (paints_selection() && !r->selection_saved) r->selection_saved = 1;
    const channel_entry* ch = stroke_driver.channel;
    if (ch && (ch->kind == channel_transparency || ch->kind == channel_layer_mask)) r->selection_saved = 1;
}

void stroke_first_point(BrushSavePnt* p) {
    program_fpu_mode();
    stroke_driver.stroke_cut = 0;
    BrushSavePnt point = *p;
    if (use_kept_expression()) {
        take_expression(&point, kept_stroke.points[0]);
        stroke_driver.use_stroke_data_index = 1;
    }
    StrokeParams params{};
    fill_stroke_params(&params);
    StructuredCloneParams nozzle{};
    fill_nozzle_params(&nozzle);
    stroke_started = 1;
    Daubery_brush_first_point(&point, &params, &nozzle, option_modifier());
}

void stroke_next_point(BrushSavePnt* p, uint8_t check_abort) {
    program_fpu_mode();
    if (stroke_driver.stroke_cut) return;
    if (check_abort && stroke_abort_requested()) {
        stroke_driver.stroke_cut = 1;
        end_brush_stroke(nullptr);
        return;
    }
    BrushSavePnt point = *p;
    if (use_kept_expression()) {
        const int16_t i = stroke_driver.use_stroke_data_index;
        if (i < kept_stroke.count) {
            take_expression(&point, kept_stroke.points[i]);
            stroke_driver.use_stroke_data_index = int16_t(i + 1);
        } else {
            take_expression(&point, kept_stroke.points[kept_stroke.count - 1]);
            point.pressure = 0;
        }
    }
    StrokeParams params{};
    fill_stroke_params(&params);
    StructuredCloneParams nozzle{};
    fill_nozzle_params(&nozzle);
    Daubery_brush_next_point(&point, &params, &nozzle, option_modifier());
}

bool stroke_abort_requested() {
    is_mouse_still_down();
    event_queue_header* q = get_event_queue();
    for (event_queue_entry* e = q ? q->head : nullptr; e; e = e->next) {
        if (e->kind != int16_t(key_down_event)) continue;
        const uint16_t c = uint16_t(e->message & 0x7F);
        if (c == kEscape || (c == kPeriod && (uint16_t(e->modifiers) & command_key))) {
            flush_events(event_mask(mouse_down_event) | event_mask(mouse_up_event) |
                         event_mask(key_down_event));
            return true;
        }
    }
    return false;
}

bool current_layer_locked() {
    canvas* doc = current_canvas;
    if (!doc) return true;
    if (is_mask_kind(current_channel_of(doc))) return false;
    return doc->current_layer && (doc->current_layer->flags & layer_flag_locked);
}

picture* edit_target_picture() {
    canvas* doc = current_canvas;
    if (!doc) return nullptr;
    const channel_entry* ch = current_channel_of(doc);
    picture* layer = doc->current_layer;
    if (ch && ch->kind == channel_canvas_mask) return doc;
    if (ch && ch->kind == channel_layer_own_mask) return layer;
    if (ch && ch->kind == channel_layer_mask) return mask_edit_picture(layer);
    return layer ? layer : doc;
}

bool brush_caution_changed() {
    const uint8_t before = brush_caution;
    brush_caution = 0;
    canvas* doc = current_canvas;
    picture* layer = doc ? doc->current_layer : nullptr;
    if (doc && !is_mask_kind(current_channel_of(doc)) && layer && layer->kind == picture_kind_pixel &&
        !general_prefs.u8(prefs_offset::preserve_transparency) && is_brush_tool_current()) {
        classify_brush_layer_method();
        const int16_t m = layer->composite_method;
        if (!layer->method_follows_brush && ((needs_method_0 && m != 0) || (needs_method_1 && m != 1)))
            brush_caution = 1;
    }
    return brush_caution != before;
}

void end_variant_swap() {
    variant_swap_end(stroke_variant_swap());
}
