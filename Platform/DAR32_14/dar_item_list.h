#pragma once
// Item lists ('DITL' layout, dar_dialogs.h) built in memory for the dialogs the layer makes itself.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_types.h"

namespace dar_item_list {

inline void put16(std::vector<uint8_t>& b, int v) {
    b.push_back(uint8_t((v >> 8) & 0xFF));
    b.push_back(uint8_t(v & 0xFF));
}

// One item: its box (local), type (kind with the disabled bit) and data, padded to an even length.
inline void put_item(std::vector<uint8_t>& b, const Rect& r, uint8_t type, const std::string& data) {
    put16(b, 0);
    put16(b, 0);
    put16(b, r.top);
    put16(b, r.left);
    put16(b, r.bottom);
    put16(b, r.right);
    b.push_back(type);
    b.push_back(uint8_t(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    if (data.size() & 1) b.push_back(0);
}

// The list in a block for new_dialog_from_items; null when memory is short. The caller frees it.
inline Handle to_handle(const std::vector<uint8_t>& list) {
    Handle items = NewHandle(int32_t(list.size()));
    if (items) std::memcpy(*items, list.data(), list.size());
    return items;
}

} // namespace dar_item_list
