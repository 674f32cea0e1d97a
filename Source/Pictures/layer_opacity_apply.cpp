// The opacity of the selected layers, set from the layer opacity field with undo. A step is opened for a
// value, a drag or a wheel turn as a whole: its later values continue the step while it is still the
// document's newest and holds the same layers, so that a drag cannot push the older history out and one
// undo gives back the opacities from before it.
#include "Pictures/layer_opacity_apply.h"

#include <algorithm>
#include <vector>

#include "Base/current_document.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_gather.h"
#include "Pictures/layer_palette_commands.h"
#include "Pictures/layer_property_fields.h"
#include "Pictures/layer_tree.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_shape_saves.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"
#include "Shapes/shape_layer.h"

namespace {

constexpr int16_t kApplyOpacityCommand = 212;

// What a change of the opacity belongs to: one value on its own, a drag of the slider, a wheel turn.
enum class opacity_change { single, drag, wheel };

// The step a drag or a wheel turn opened and is still adding to: its record's serial, the document and
// the layers it holds. No run is open when kind is single.
struct opacity_run {
    opacity_change kind = opacity_change::single;
    uint32_t serial = 0;
    canvas* document = nullptr;
    std::vector<picture*> layers;
};
opacity_run g_run;

uint16_t stored_opacity(int32_t value) {
    return value < 0x10000 ? static_cast<uint16_t>(std::max(value, 0)) : 0xFFFF;
}

void gather_targets(picture* layer, std::vector<picture*>& out) {
    if (layer->kind == picture_kind_group) {
        list_node* kids = layer_children(layer);
        if (kids == nullptr || kids->next == nullptr) return;
        for (list_node* n = kids->next; n != kids; n = n->next)
            gather_targets(as_picture(as_layer(n)), out);
        return;
    }
    if (layer->kind == picture_kind_text) return;
    // A selected closed group is visited and then each layer it holds: each layer is changed once.
    if (std::find(out.begin(), out.end(), layer) == out.end()) out.push_back(layer);
}

// The layers the opacity reaches: the selected ones, groups passing it to every layer inside them, text
// layers left as they are.
std::vector<picture*> opacity_targets(canvas* c) {
    std::vector<picture*> out;
    for (picture* l : selected_layers_in(c, false))
        gather_targets(l, out);
    return out;
}

// Whether the run's step is the document's newest and holds these layers: then it takes the value.
bool run_continues(canvas* c, opacity_change change, const std::vector<picture*>& targets) {
    if (g_run.kind == opacity_change::single || g_run.document != c || g_run.layers != targets) return false;
    // A drag ends in a single value (the release); a wheel turn goes on with notches only.
    if (g_run.kind != change && !(g_run.kind == opacity_change::drag && change == opacity_change::single))
        return false;
    if (!newest_undo_step_is(undo_kind_shape_attributes, kApplyOpacityCommand)) return false;
    const undo_record* r = newest_undo_record();
    return r != nullptr && r->serial == g_run.serial;
}

// Opens the step and notes each layer's opacity as it is before the change: a shape's attributes, any
// other layer's opacity.
void open_opacity_step(canvas* c, const std::vector<picture*>& targets) {
    g_run.serial = 0;
    if (!begin_undo_record(c, undo_kind_shape_attributes, kApplyOpacityCommand, false)) return;
    g_run.serial = newest_undo_record()->serial;
    for (picture* l : targets) {
        if (l->kind == picture_kind_shape)
            undo_save_shape_attributes(as_shape(l));
        else
            undo_note_layer_opacity(l);
    }
}

void change_opacity(opacity_change change) {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    std::vector<picture*> targets = opacity_targets(c);
    if (!run_continues(c, change, targets)) open_opacity_step(c, targets);
    const uint16_t value = stored_opacity(layer_opacity_value);
    Rect changed{0, 0, 0, 0};
    bool any = false;
    for (picture* l : targets) {
        if (l->kind == picture_kind_shape)
            as_shape(l)->fill_opacity = value;
        else
            l->opacity = value;
        Rect area;
        get_layer_bounds(l, &area);
        invalidate_canvas_rect(c, &area);
        changed = any ? rect_union_of_edges(changed, area) : area;
        any = true;
    }
    mark_thumbnails_dirty(c, true);
    set_element_value(kElementFloaterOpacity, layer_opacity_value, true);
    // The slider follows the mouse in a loop of its own, where the event loop's updates wait until the
    // release: each value of a drag is drawn at once, so that the picture follows the thumb.
    if (change == opacity_change::drag && any) forward_draw_document_view(c, &changed, nullptr);
    g_run.kind = change;
    g_run.document = c;
    g_run.layers = std::move(targets);
    if (change != opacity_change::drag) record_opacity_token(layer_opacity_value);
}

} // namespace

void apply_opacity_to_selected_layers() {
    change_opacity(opacity_change::single);
}

void track_opacity_of_selected_layers() {
    change_opacity(opacity_change::drag);
}

void apply_wheel_opacity_to_selected_layers() {
    change_opacity(opacity_change::wheel);
}
