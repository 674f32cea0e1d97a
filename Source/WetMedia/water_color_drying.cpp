/*
 * Lets a wet watercolour layer go on drying without a command. water_color_drying_idle takes the
 * canvas's current layer, asks water_color_drying_due with the present tick count and, when due,
 * runs one diffusion step, then renders and invalidates the area it returns.
 */
#include "WetMedia/water_color_drying.h"

#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Scripts/undo_record.h"
#include "WetMedia/water_color_diffusion.h"
#include "WetMedia/water_color_layer.h"

namespace {

constexpr int16_t kStrokeUndo = 1, kWatercolourUndo = 151;

undo_record* newest_record_of(canvas* c) {
    // A list never linked and one linked only to its own head both count as empty.
    if (c->undo_list.next == nullptr || c->undo_list.next == &c->undo_list) return nullptr;
    return reinterpret_cast<undo_record*>(c->undo_list.next);
}

} // namespace

bool water_color_drying_due(canvas* c, water_color_layer* layer, uint32_t now) {
    if (c == nullptr || layer == nullptr || layer->dry) return false;
    // Unsigned subtraction stays right when the tick counter wraps; exactly 30 ticks is still too
    // early.
    if (layer->delayed_diffusion && !(now - layer->last_stroke_ticks > kDelayedDiffusionTicks)) return false;
    const undo_record* r = newest_record_of(c);
    return r != nullptr && r->kind == undo_kind_pixels && r->target == layer &&
           (r->command == kStrokeUndo || r->command == kWatercolourUndo);
}

bool water_color_drying_idle(canvas* c) {
    if (c == nullptr) return false;
    water_color_layer* layer = as_water_color_layer(c->current_layer);
    if (!water_color_drying_due(c, layer, get_ticks())) return false;
    Rect r;
    if (!diffuse_water_color_step(layer, &r)) return false;
    render_water_color_rect(layer, &r, true);
    const Rect shown = rect_offset(r, layer->origin_h, layer->origin_v);
    invalidate_canvas_rect(c, &shown);
    return true;
}
