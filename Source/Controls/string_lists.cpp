/*
 * Builds and reads packed lists of length-prefixed strings, compares their entries for sorting,
 * and converts text between forms. The caller keeps a list's used size, capacity and count and
 * passes them back on each append, while the count is also written into the block for readers.
 * Sorting works on byte offsets, such as those an append reports, within one shared list that must
 * be set first.
 */
#include "Controls/string_lists.h"

#include <cstring>

#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_text_sets.h"
#include "Platform/Tollix/tollix_allocator.h"
#include "Platform/Tollix/tollix_string.h"

namespace {

constexpr int32_t kListStep = 1000;
constexpr int32_t kCountBytes = 2;

Handle g_sorted_list = nullptr;

void translate(ConstStringPtr source, StringPtr destination, int32_t mode) {
    TQXString255 text;
    text.FromPPtr(source);
    text.TranslateAscii(mode);
    text.ToPPtr(destination);
}

} // namespace

int32_t add_string_to_list(Handle* block, int32_t* used, int32_t* capacity, int16_t* count,
                           int32_t* last_position, ConstStringPtr text) {
    if (!*block) {
        *block = NewHandle(kListStep);
        if (!*block) return 0;
        *capacity = kListStep;
        *used = kCountBytes;
        *count = 0;
        std::memcpy(**block, count, kCountBytes);
    }
    const int32_t length = text[0];
    // One step is enough, as a string takes at most 256 bytes. With capacity 1000 and 990 used, a
    // 10-character string needs 1003 and makes the block grow.
    if (*capacity < *used + length + 3) {
        // A block that cannot grow keeps what it holds; nothing is written past its end.
        if (!set_handle_size(*block, *capacity + kListStep)) return *used;
        *capacity += kListStep;
    }
    if (last_position) *last_position = *used;
    // The block may have moved while growing, so its address is read from the handle again here.
    std::memcpy(**block + *used, text, size_t(length) + 1);
    *used += length + 1;
    ++*count;
    std::memcpy(**block, count, kCountBytes);
    return *used;
}

int16_t get_listed_string(StringPtr destination, Handle block, int16_t n) {
    if (!block) return 0;
    const int32_t size = get_handle_size(block);
    if (size < kCountBytes) return 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(*block);
    int16_t count = 0;
    std::memcpy(&count, bytes, kCountBytes);
    // An n out of range, such as 0, copies nothing and simply asks for the count.
    if (n < 1 || n > count) return count;
    // Strings are walked within the block's bytes, whatever the count says.
    int32_t at = kCountBytes;
    for (int16_t i = 1; i < n; ++i) {
        if (at >= size) return count;
        at += bytes[at] + 1;
    }
    // The length byte must lie inside the block before it is read, and the whole string must fit
    // before it is copied; otherwise destination stays untouched.
    if (at >= size || at + bytes[at] + 1 > size) return count;
    std::memcpy(destination, bytes + at, size_t(bytes[at]) + 1);
    return count;
}

void set_sorted_string_list(Handle block) {
    g_sorted_list = block;
}

bool string_list_greater(int32_t a, int32_t b) {
    const auto* list = reinterpret_cast<const unsigned char*>(*g_sorted_list);
    const unsigned char* sa = list + a;
    const unsigned char* sb = list + b;
    const int length = sa[0] < sb[0] ? sa[0] : sb[0];
    for (int i = 1; i <= length; ++i) {
        // Signed comparison puts bytes from 0x80 up before plain ASCII: 0xE9 counts as -23 and
        // sorts ahead of 'A', 65.
        const auto ca = static_cast<signed char>(sa[i]), cb = static_cast<signed char>(sb[i]);
        if (ca != cb) return cb < ca;
    }
    return sa[0] > sb[0];
}

void translate_pstring_ascii1(ConstStringPtr source, StringPtr destination) {
    translate(source, destination, 1);
}

void translate_pstring_ascii0(ConstStringPtr source, StringPtr destination) {
    translate(source, destination, 0);
}

bool convert_text_for_display(char** text) {
    if (!text || !*text) return false;
    const int32_t length = int32_t(std::strlen(*text));
    auto* converted = static_cast<char*>(QXnewArrayMalloc(static_cast<unsigned long>(length) + 1));
    if (!converted) return false;
    const int32_t made = convert_text_to_display(*text, converted, length);
    converted[made] = 0;
    // The old text is freed only once the new one is complete; the caller then owns the new block.
    QXdeleteArrayFree(*text);
    *text = converted;
    return true;
}

void cstring_into_pstring(const char* text, StringPtr buffer) {
    set_pstring(buffer, text);
}

void pstring_into_cstring(ConstStringPtr text, char* buffer) {
    const size_t length = text[0];
    // The length is read first and the move allows overlap, so text and buffer may be the same.
    // buffer needs length + 1 bytes.
    std::memmove(buffer, text + 1, length);
    buffer[length] = 0;
}
