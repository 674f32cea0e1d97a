#pragma once
// Item lists ('DITL' layout, dar_dialogs.h) built in memory for the dialogs the layer makes itself.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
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

// A whole number from low to high (at most 9 digits) typed in the dialog's item, blanks around it
// allowed, else -1.
inline int typed_number(WindowPtr dialog, int16_t item, int low, int high) {
    Str255 text{};
    get_dialog_item_text(dialog, item, text);
    const std::string s = pstring_text(text);
    const size_t first = s.find_first_not_of(' '), last = s.find_last_not_of(' ');
    if (first == std::string::npos || last - first > 8) return -1;
    int v = 0;
    for (size_t i = first; i <= last; ++i) {
        if (s[i] < '0' || s[i] > '9') return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v >= low && v <= high ? v : -1;
}

// A whole number 0 to 100 typed in the dialog's item (blanks around it allowed), else -1.
inline int typed_percent(WindowPtr dialog, int16_t item) { return typed_number(dialog, item, 0, 100); }

} // namespace dar_item_list
