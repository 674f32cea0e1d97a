/*
 * Adds plug-in layer notes to the step at the front of the current document's undo list, replays
 * them and releases what they own. Saving moves two handles from the request into a note. A replay
 * swaps the state handle with the layer's, so release frees whichever block the note holds by
 * then.
 */
#include "Scripts/undo_plugin_steps.h"

#include <utility>

#include "Base/current_document.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "PlugIns/plugin_layer.h"
#include "PlugIns/plugin_layer_messages.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"

namespace {

undo_record* open_step() {
    canvas* c = current_canvas;
    // A null next means the list was never set up, so it is tested before list_is_empty.
    if (c == nullptr || c->undo_list.next == nullptr || list_is_empty(&c->undo_list)) return nullptr;
    return reinterpret_cast<undo_record*>(c->undo_list.next);
}

} // namespace

int16_t undo_save_plugin_layer(const plugin_layer_request* request) {
    if (request == nullptr) return 0;
    undo_record* r = open_step();
    if (r == nullptr || r->steps.next == nullptr) return 0;
    auto* s = reinterpret_cast<undo_step*>(alloc_ptr_clear(sizeof(undo_step)));
    if (s == nullptr) return 0;
    s->type = step_plugin_layer;
    s->subject = request->layer;
    s->data = request->data;
    s->state = request->state;
    s->rect = request->rect;
    s->rerender = request->rerender;
    list_insert_after(r->steps.prev, as_node(s));
    return 1;
}

void replay_plugin_layer_step(undo_step* s, replay_direction direction) {
    picture* layer = s->subject;
    if (s->state != nullptr) {
        if (Handle* live = plugin_layer_state(layer)) std::swap(*live, s->state);
    }
    if (s->rerender) rerender_plugin_layer = 1;
    // Both tests read the note after the swap, so once an exchange has happened they see the block
    // the layer gave up, not the one it received.
    if (s->data != nullptr || s->state != nullptr)
        plugin_floater_undo_redo(layer, direction == replay_direction::forward, &s->data, s->rect,
                                 s->state != nullptr);
}

void release_plugin_layer_step(undo_step* s) {
    if (s->type == step_plugin_layer) {
        free_handle(s->state);
        free_handle(s->data);
        s->state = nullptr;
        s->data = nullptr;
        return;
    }
    // When keep is the subject itself, the removed layer must survive the step, so nothing is
    // disposed.
    if (s->type != step_layer_removed || s->keep == s->subject) return;
    plugin_layer* layer = as_plugin_layer(s->subject);
    if (layer == nullptr) return;
    // The kept picture lives on elsewhere: only the layer goes.
    if (layer->original_picture == s->keep) layer->original_picture = nullptr;
    dispose_plugin_layer(layer);
    s->subject = nullptr;
}
