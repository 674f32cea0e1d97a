/*
 * Matches the current variant's pen type or stroke type against the ids in the plug-in list and
 * keeps the match locked, then talks to it through selectors. select_brush_plugin sets the one
 * shared pointer, locked_brush_plugin, which the go, pack, unpack and options calls use without
 * searching again, so it has to run after a variant's types change and before those calls. States
 * travel as length-prefixed copies inside messages, with their length checked in both directions.
 * Layer plug-ins are the exception: they are looked up by name and not locked here.
 */
#include "Brushes/brush_plugins.h"

#include <cstring>

#include "Brushes/brush_variant.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "PlugIns/plugin_layer.h"

suite_plugin* locked_brush_plugin = nullptr;

namespace {

// The list is circular with brush_plugin_list as its head, so the walk ends on coming back to the
// head; a null next is a list not yet linked. The first match wins.
template <typename Visit> suite_plugin* first_brush_plugin(Visit matches) {
    if (brush_plugin_list.next == nullptr) return nullptr;
    for (list_node* n = brush_plugin_list.next; n != &brush_plugin_list; n = n->next) {
        auto* plugin = reinterpret_cast<suite_plugin*>(n);
        if (matches(plugin)) return plugin;
    }
    return nullptr;
}

bool uses_plugin(const BrushVariant& v) {
    return v.pen_type >= pen_plugin_first || v.stroke_type >= stroke_plugin_first;
}

// A state the variant keeps (length-prefixed in its field) that fits the field; damaged bytes from a file
// may claim more.
template <size_t N> bool state_fits(const uint8_t (&state)[N]) {
    // With a 44-byte field a length of 43 passes and 44 does not, as the length byte takes one
    // place. The second test keeps the read inside a smaller field.
    return state[0] <= kPluginStateMostChars && state[0] < N;
}

template <size_t N> void send_state(suite_plugin* plugin, const char* selector, const uint8_t (&state)[N]) {
    plugin_state_message message{};
    // Copies the length byte and the characters, at most 44 bytes into 48, provided the caller has
    // checked state_fits; the rest of the zeroed message stays zero.
    std::memcpy(message.state, state, size_t(state[0]) + 1);
    send_plugin_selector(plugin, selector, &message);
}

} // namespace

void select_brush_plugin() {
    const BrushVariant& v = current_variant;
    suite_plugin* wanted = nullptr;
    // The pen type decides first: with both types in the plug-in ranges, the stroke type is not
    // looked at even when no dab plug-in has the id.
    if (v.pen_type >= pen_plugin_first)
        wanted = first_brush_plugin(
            [&](suite_plugin* p) { return (p->flags & brush_plugin_gives_dabs) && p->id == v.pen_type; });
    else if (v.stroke_type >= stroke_plugin_first)
        wanted = first_brush_plugin([&](suite_plugin* p) {
            return (p->flags & brush_plugin_gives_stroke) && p->id == v.stroke_type;
        });
    if (wanted == locked_brush_plugin) return;
    if (locked_brush_plugin != nullptr) send_plugin_selector(locked_brush_plugin, kSelectorUnlock, nullptr);
    if (wanted != nullptr) send_plugin_selector(wanted, kSelectorLock, nullptr);
    locked_brush_plugin = wanted;
}

bool select_brush_plugin_by_name(const unsigned char* name) {
    suite_plugin* plugin = find_brush_plugin(name);
    if (plugin == nullptr || !(plugin->flags & brush_plugin_gives_dabs)) return false;
    current_variant.pen_type = plugin->id;
    select_brush_plugin();
    return true;
}

bool brush_plugin_active() {
    return uses_plugin(current_variant) && locked_brush_plugin != nullptr;
}

bool plugin_brush_go(event_record* start) {
    plugin_brush_go_message message{};
    message.start = start;
    return send_plugin_selector(locked_brush_plugin, kSelectorBrushGo, &message) == 0;
}

bool set_variant_plugin_id(const unsigned char* name, BrushVariant* variant) {
    suite_plugin* plugin = find_brush_plugin(name);
    if (plugin == nullptr || variant == nullptr) return false;
    // A variant using plug-ins for both gets only its stroke type renumbered when the plug-in
    // gives both.
    if (variant->stroke_type >= stroke_plugin_first && (plugin->flags & brush_plugin_gives_stroke))
        variant->stroke_type = plugin->id;
    else if (variant->pen_type >= pen_plugin_first && (plugin->flags & brush_plugin_gives_dabs))
        variant->pen_type = plugin->id;
    else
        return false;
    return true;
}

void plugin_brush_unpack(const BrushVariant* variant) {
    if (variant == nullptr || !brush_plugin_active() ||
        !(locked_brush_plugin->flags & brush_plugin_keeps_state))
        return;
    if (!state_fits(variant->private_data)) return;
    send_state(locked_brush_plugin, kSelectorBrushUnpack, variant->private_data);
}

void plugin_brush_pack(BrushVariant* variant) {
    if (variant == nullptr || !brush_plugin_active()) return;
    // The flag and the name go in even when the plug-in keeps no state, since the return below
    // skips only the state.
    variant->pen_control_flags |= pen_control_plugin_brush;
    copy_pstring(variant->identifier, locked_brush_plugin->name, sizeof variant->identifier);
    if (!(locked_brush_plugin->flags & brush_plugin_keeps_state)) return;
    plugin_pack_message message{};
    send_plugin_selector(locked_brush_plugin, kSelectorBrushPack, &message);
    // What the plug-in left is taken only when it fits the variant's field.
    if (message.state[0] > kPluginStateMostChars) return;
    // Clearing first keeps the tail of a longer old state out of the stored variant.
    std::memset(variant->private_data, 0, sizeof variant->private_data);
    std::memcpy(variant->private_data, message.state, size_t(message.state[0]) + 1);
}

void plugin_floater_unpack(const BrushVariant* variant) {
    if (variant == nullptr || !(variant->pen_control_flags & pen_control_plugin_floater)) return;
    const uint8_t* stored = variant->pf_identifier;
    if (stored[0] >= sizeof variant->pf_identifier) return;
    suite_plugin* plugin = find_layer_plugin(stored);
    if (plugin == nullptr || !state_fits(variant->pf_private_data)) return;
    send_state(plugin, kSelectorFloaterUnpack, variant->pf_private_data);
}

bool brush_plugin_has_options() {
    return locked_brush_plugin != nullptr && (locked_brush_plugin->flags & brush_plugin_has_dialog);
}

bool plugin_brush_options() {
    if (locked_brush_plugin == nullptr) return false;
    send_plugin_selector(locked_brush_plugin, kSelectorBrushOptions, nullptr);
    return true;
}

suite_plugin* find_brush_plugin(const unsigned char* name) {
    if (name == nullptr) return nullptr;
    return first_brush_plugin([&](suite_plugin* p) { return equal_pstrings(p->name, name); });
}

bool brush_plugin_exists(const unsigned char* name) {
    return find_brush_plugin(name) != nullptr;
}
