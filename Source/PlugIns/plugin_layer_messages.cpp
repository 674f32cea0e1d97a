/*
 * Sends the host's messages about a plug-in layer to the plug-in that drives it. Each call narrows
 * the picture to a plugin_layer, fills a message block on the stack and passes it to send, which
 * publishes the layer in plugin_layer_in_message while the plug-in answers. The suite calls the
 * plug-in makes meanwhile read that variable to find their layer. Pointers in the messages lead to
 * locals or to the caller's data, so they hold only until the call returns.
 */
#include "PlugIns/plugin_layer_messages.h"

#include "PlugIns/plugin_layer.h"
#include "PlugIns/plugin_layer_making.h"

picture* plugin_layer_in_message = nullptr;

namespace {

constexpr Rect kNoRect{0, 0, 0, 0};

// Keeps the host's current plug-in across one layer message.
class current_plugin_kept {
  public:
    current_plugin_kept() : saved_(current_suite_plugin) {}
    // Runs after the return value has been worked out, so the previous plug-in is back on every
    // way out of the function.
    ~current_plugin_kept() { current_suite_plugin = saved_; }
    current_plugin_kept(const current_plugin_kept&) = delete;
    current_plugin_kept& operator=(const current_plugin_kept&) = delete;

  private:
    suite_plugin* saved_;
};

// Messages can nest: if answering for layer A causes a message to layer B, the variable holds B
// meanwhile and A again afterwards. The layer must not be null, as its plug-in is read here.
template <typename Message> int32_t send(plugin_layer* layer, const char* selector, Message& message) {
    message.layer = layer;
    // The plug-in's calls back act on the layer it is told about, for as long as it answers.
    picture* outer = plugin_layer_in_message;
    plugin_layer_in_message = layer;
    const int32_t result = send_plugin_selector(layer->plugin, selector, &message);
    plugin_layer_in_message = outer;
    return result;
}

} // namespace

void plugin_floater_render(picture* layer, Rect rect) {
    plugin_layer* p = as_plugin_layer(layer);
    if (p == nullptr) return;
    current_plugin_kept kept;
    floater_render_message message{};
    message.rect = &rect;
    send(p, kSelectorFloaterRender, message);
}

Rect plugin_floater_update_rect(picture* layer, Rect changed) {
    plugin_layer* p = as_plugin_layer(layer);
    if (p == nullptr) return kNoRect;
    current_plugin_kept kept;
    // Starts out empty, so a plug-in that ignores the message reports no change.
    Rect update = kNoRect;
    floater_update_rect_message message{};
    message.changed = &changed;
    message.update = &update;
    send(p, kSelectorFloaterUpdateRect, message);
    return update;
}

int32_t plugin_floater_options(picture* layer) {
    // Tested here because the next refusal reads the layer's kind.
    if (layer == nullptr) return 0;
    plugin_layer* p = as_plugin_layer(layer);
    if (p == nullptr) return layer->kind;
    floater_options_message message{};
    // What the plug-in changes from its options is the user's choice: one undo step.
    plugin_layer_call call;
    // The message is answered before call is destroyed, so the step is closed and the redraw asked
    // for after the plug-in has finished.
    return send(p, kSelectorFloaterOptions, message);
}

bool plugin_floater_brush_down(event_record* start, uint8_t* locked, uint8_t* own_picture, picture* layer) {
    // The plug-in gets the addresses of these locals, so it can write both answers even when the
    // caller passed null for one.
    uint8_t locked_byte = 0, own_byte = 0;
    plugin_layer* p = as_plugin_layer(layer);
    bool accepted = false;
    if (p != nullptr) {
        floater_brush_down_message message{};
        message.start = start;
        message.locked = &locked_byte;
        message.own_picture = &own_byte;
        accepted = send(p, kSelectorFloaterBrushDown, message) == 0;
    }
    // Written for a layer of another kind too, so the caller then reads 0 rather than an old
    // value.
    if (locked != nullptr) *locked = locked_byte;
    if (own_picture != nullptr) *own_picture = own_byte;
    return accepted;
}

int32_t plugin_floater_resize(picture* layer, int16_t rows_top, int16_t rows_bottom, int16_t columns_right,
                              int16_t columns_left) {
    plugin_layer* p = as_plugin_layer(layer);
    if (p == nullptr) return 0;
    floater_resize_message message{};
    message.rows_top = rows_top;
    message.rows_bottom = rows_bottom;
    message.columns_right = columns_right;
    message.columns_left = columns_left;
    send(p, kSelectorFloaterResize, message);
    return 0;
}

void plugin_floater_undo_redo(picture* layer, bool redo, Handle* data, Rect rect, bool state_exchanged) {
    plugin_layer* p = as_plugin_layer(layer);
    if (p == nullptr) return;
    floater_undo_message message{};
    // The handle goes by address, which lets the plug-in put another block in its place; the
    // rectangle is copied.
    message.data = data;
    message.rect = rect;
    message.state_exchanged = state_exchanged ? 1 : 0;
    send(p, redo ? kSelectorFloaterRedo : kSelectorFloaterUndo, message);
}

int32_t lock_plugin(picture* layer) {
    plugin_layer* p = as_plugin_layer(layer);
    // A layer of another kind reports a failure here, not 0, so the caller does not take it for a
    // lock that was granted.
    if (p == nullptr) return kPluginCannotLoad;
    current_plugin_kept kept;
    plugin_lock_message message{};
    return send(p, kSelectorLock, message);
}

int32_t unlock_plugin(picture* layer) {
    plugin_layer* p = as_plugin_layer(layer);
    if (p == nullptr) return kPluginCannotLoad;
    current_plugin_kept kept;
    plugin_lock_message message{};
    return send(p, kSelectorUnlock, message);
}
