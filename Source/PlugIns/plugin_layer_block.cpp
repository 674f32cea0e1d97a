/*
 * Flattens a plug-in layer into one block and rebuilds it from such a block. Writing takes two
 * calls: the first sizes a handle from the parameter block, the second fills it. Reading checks
 * the sizes, looks the plug-in up by its stored name, copies the parameters, and only then takes
 * the lock and the update count that dispose_plugin_layer later gives back.
 */
#include "PlugIns/plugin_layer_block.h"

#include <algorithm>
#include <cstring>

#include "Platform/DAR32_14/dar_memory.h"
#include "PlugIns/plugin_layer.h"
#include "PlugIns/suite_plugins.h"

namespace {

// Fields are copied bytewise because some lie unaligned: the flags start at offset 34 and the data
// size at 46, neither a multiple of four.
template <typename T> void put(unsigned char* at, T value) {
    std::memcpy(at, &value, sizeof value);
}

template <typename T> T get(const unsigned char* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

int32_t data_size(const plugin_layer* layer) {
    return layer->plugin_data != nullptr ? get_handle_size(layer->plugin_data) : 0;
}

// A handle holding a copy of size bytes, or null without memory.
Handle copy_into_handle(const unsigned char* from, int32_t size) {
    Handle h = NewHandle(size);
    if (h != nullptr) std::memcpy(*h, from, static_cast<size_t>(size));
    return h;
}

} // namespace

Handle alloc_plugin_layer_block(picture* layer) {
    plugin_layer* p = as_plugin_layer(layer);
    if (p == nullptr) return nullptr;
    // With 20 bytes of parameters this is 20 + 50 + 1 = 71; write_plugin_layer_block fills the
    // first 70.
    return NewHandle(data_size(p) + kPluginBlockData + 1);
}

void write_plugin_layer_block(picture* layer, Handle block, uint8_t first, uint8_t second) {
    plugin_layer* p = as_plugin_layer(layer);
    if (p == nullptr || block == nullptr) return;
    const int32_t n = data_size(p);
    // The size is measured anew, so a parameter block that has grown since the handle was made is
    // not written past its end.
    if (get_handle_size(block) < kPluginBlockData + n) return;
    auto* at = reinterpret_cast<unsigned char*>(*block);
    at[kPluginBlockFirstFlag] = first;
    at[kPluginBlockSecondFlag] = second;
    // The name as a zero-terminated string in its 32 bytes, the rest zero.
    std::memset(at + kPluginBlockName, 0, kPluginBlockNameBytes);
    if (p->plugin != nullptr) {
        // At most 31 bytes are taken, which leaves a zero to end the name.
        const int length = std::min<int>(p->plugin->name[0], kPluginBlockNameBytes - 1);
        std::memcpy(at + kPluginBlockName, p->plugin->name + 1, static_cast<size_t>(length));
    }
    put<uint32_t>(at + kPluginBlockFlags, p->plugin_flags);
    const int16_t area[] = {p->plugin_area.top, p->plugin_area.left, p->plugin_area.bottom,
                            p->plugin_area.right};
    for (int i = 0; i < 4; ++i)
        put<int16_t>(at + kPluginBlockArea + 2 * i, area[i]);
    put<uint32_t>(at + kPluginBlockDataSize, static_cast<uint32_t>(n));
    if (n != 0) std::memcpy(at + kPluginBlockData, *p->plugin_data, static_cast<size_t>(n));
}

bool read_plugin_layer_block(Handle block, picture* layer, uint8_t* first, uint8_t* second,
                             uint8_t* dynamic_text) {
    plugin_layer* p = as_plugin_layer(layer);
    if (block == nullptr || p == nullptr) return false;
    // Cleared first: a layer that fails below has no plug-in, so its disposal gives back no lock
    // or count.
    p->plugin = nullptr;
    // The block comes from a file: its data size is checked against what the block holds.
    const int32_t size = get_handle_size(block);
    if (size < kPluginBlockData) return false;
    const auto* at = reinterpret_cast<const unsigned char*>(*block);
    const uint32_t n = get<uint32_t>(at + kPluginBlockDataSize);
    // A block of 70 bytes can hold at most 20 of data. The comparison is unsigned, so a size with
    // its top bit set is refused as too large; the check above keeps the subtraction from going
    // negative.
    if (n > static_cast<uint32_t>(size - kPluginBlockData)) return false;
    if (first != nullptr) *first = at[kPluginBlockFirstFlag];
    if (second != nullptr) *second = at[kPluginBlockSecondFlag];
    p->plugin_flags = get<uint32_t>(at + kPluginBlockFlags);
    p->plugin_area = Rect{get<int16_t>(at + kPluginBlockArea), get<int16_t>(at + kPluginBlockArea + 2),
                          get<int16_t>(at + kPluginBlockArea + 4), get<int16_t>(at + kPluginBlockArea + 6)};

    unsigned char name[kPluginBlockNameBytes + 1] = {};
    const auto* stored = at + kPluginBlockName;
    // Turns the zero-terminated name into a length-prefixed one. Without a zero the length is 32,
    // which still fits the 33 bytes of name.
    const size_t length = std::find(stored, stored + kPluginBlockNameBytes, 0) - stored;
    name[0] = static_cast<unsigned char>(length);
    std::memcpy(name + 1, stored, length);
    suite_plugin* plugin = find_layer_plugin(name);
    const auto* data = at + kPluginBlockData;
    const auto data_bytes = static_cast<int32_t>(n);

    if (plugin == nullptr) {
        const bool dynamic = n != 0 && length == std::strlen(kDynamicTextPluginName) &&
                             std::memcmp(stored, kDynamicTextPluginName, length) == 0;
        if (!dynamic) return false;
        // The plug-in stays null here, so no lock or count is taken even if the stored flags ask
        // for them.
        p->plugin_data = copy_into_handle(data, data_bytes);
        if (p->plugin_data == nullptr) return false;
        if (dynamic_text != nullptr) *dynamic_text = 1;
        return true;
    }
    Handle copy = nullptr;
    if (n != 0) {
        // Copied before the lock is taken, so that short memory leaves no lock to undo.
        copy = copy_into_handle(data, data_bytes);
        if (copy == nullptr) return false;
    }
    // The lock that the layer's flags say it holds keeps the plug-in loaded while the layer lives.
    if ((p->plugin_flags & plugin_flag_holds_lock) && hold_plugin_lock(plugin) != 0) {
        free_handle(copy);
        return false;
    }
    // Nothing can fail from here on, so the count goes up only for a layer that is read whole.
    if (p->plugin_flags & plugin_flag_update_rects) ++update_rect_layer_count;
    p->plugin = plugin;
    p->plugin_data = copy;
    return true;
}
