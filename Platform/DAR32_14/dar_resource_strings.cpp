// String lists and the localisation resource, read through the resource calls.
#include <cstring>

#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resource_format.h"
#include "Platform/DAR32_14/dar_resources.h"

void get_indexed_pstring(StringPtr out, int16_t list_id, int16_t index) {
    out[0] = 0;
    Handle h = get_resource(four_cc("STR#"), list_id);
    if (!h) return;
    // A list found while loading is off is loaded here.
    if (get_handle_size(h) != get_resource_size(h)) load_resource(h);
    if (index < 1 || get_resource_error() != noErr) {
        set_resource_error_code(resNotFound);
        return;
    }
    // The list is a big-endian 16-bit count followed by length-prefixed strings; a count beyond the data
    // ends at the data.
    const uint8_t* p = reinterpret_cast<const uint8_t*>(*h);
    size_t size = size_t(get_handle_size(h));
    if (size < 2) {
        set_resource_error_code(resNotFound);
        return;
    }
    int count = (p[0] << 8) | p[1];
    size_t at = 2;
    for (int i = 1; i <= count && at < size; ++i) {
        size_t len = p[at];
        if (at + 1 + len > size) break;
        if (i == index) {
            out[0] = uint8_t(len);
            std::memcpy(out + 1, p + at + 1, len);
            set_resource_error_code(noErr);
            return;
        }
        at += 1 + len;
    }
    set_resource_error_code(resNotFound);
}

Handle get_intl_resource(int16_t kind) {
    Handle h = get_resource(four_cc("itl0") + uint32_t(kind), 0);
    if (h) {
        if (get_handle_size(h) != get_resource_size(h)) load_resource(h);
        return h;
    }
    if (kind != 0) return nullptr;
    // Without a number format resource the layer answers with its own: '.' decimal, ',' thousands.
    static Handle builtin = nullptr;
    if (!builtin) {
        builtin = NewHandleClear(32);
        if (!builtin) return nullptr;
        (*builtin)[0] = '.';
        (*builtin)[1] = ',';
    }
    set_resource_error_code(noErr);
    return builtin;
}
