/*
 * Keeps the opacity and feather values in step with their palette elements, and feathers a layer
 * again by giving each of its friskets the new radius and rendering the mask afresh.
 */
#include "Pictures/layer_property_fields.h"

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Controls/alerts.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Selections/frisket.h"
#include "Selections/frisket_render.h"
#include "Selections/selection_state.h"

int32_t layer_opacity_value = 0x10000;
int32_t layer_feather_value = 0;

namespace {

constexpr int16_t kCannotFeatherMessage = 348;
constexpr int16_t kFeatherCommand = 97;

} // namespace

int32_t opacity_field_value(uint16_t opacity) {
    // Full opacity 0xFFFF becomes exactly 1.0 (0x10000); other values pass unchanged, so 0x8000
    // shows as 0.5.
    return opacity == 0xFFFF ? 0x10000 : opacity;
}

void set_opacity_field(int32_t opacity) {
    layer_opacity_value = opacity;
    set_element_value(kElementFloaterOpacity, opacity, false);
}

void set_feather_field(int32_t value) {
    layer_feather_value = value;
    set_element_value(kElementFloaterFeather, value, true);
}

void feather_layer(picture* layer, int32_t value, bool with_undo) {
    if (layer == nullptr) return;
    if (layer->selection_mask_present || layer->friskets.next == nullptr || list_is_empty(&layer->friskets)) {
        report_error(kCannotFeatherMessage);
        return;
    }
    canvas* c = current_canvas;
    if (with_undo && c != nullptr && begin_undo_record(c, undo_kind_layer_feather, kFeatherCommand, false)) {
        undo_record* r = newest_undo_record();
        r->other_layer = layer;
        // The old feather has to be saved before the assignment below overwrites it. When no step
        // could be opened, the feather still changes.
        r->saved_long = layer->feather;
    }
    layer->feather = value;
    for (list_node* n = layer->friskets.next; n != &layer->friskets; n = n->next)
        reinterpret_cast<frisket*>(n)->feather_radius = value;
    // The mask is emptied over the layer's bounds first, so that nothing of the previous feathered
    // edge remains under the new rendering.
    clear_selection_mask(layer, &layer->bounds, 0);
    render_friskets_to_mask(layer, &layer->friskets, &layer->selection_bounds);
}
