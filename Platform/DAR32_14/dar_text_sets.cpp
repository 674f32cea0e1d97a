/*
 * Copies text unchanged in both directions through one helper and ignores the flags argument.
 */
#include "Platform/DAR32_14/dar_text_sets.h"

#include <cstring>

namespace {

int32_t copy_text(const char* source, char* destination, int32_t length) {
    if (length <= 0) return 0;
    // memmove rather than memcpy, since source and destination may be the same buffer.
    std::memmove(destination, source, size_t(length));
    return length;
}

} // namespace

int32_t convert_text_to_display(const char* source, char* destination, int32_t length, int16_t) {
    return copy_text(source, destination, length);
}

int32_t convert_text_from_display(const char* source, char* destination, int32_t length, int16_t) {
    return copy_text(source, destination, length);
}
