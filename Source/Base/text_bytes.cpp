/*
 * Copies, compares and lowercases raw bytes, and turns string list entries into zero-terminated or
 * length-prefixed text. A numbered text goes through string_list_text, then the format check, then
 * snprintf, so a list entry is used as a format only after its conversions have been counted and
 * accepted.
 */
#include "Base/text_bytes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

char* copy_cstring(char* dst, const char* src) {
    while ((*dst = *src) != 0) {
        ++dst;
        ++src;
    }
    return dst;
}

bool equal_bytes(const void* a, const void* b, int16_t n) {
    // A negative count would become a huge size_t in the cast below, so it counts as equal, like
    // zero.
    if (n <= 0) return true;
    return std::memcmp(a, b, static_cast<size_t>(n)) == 0;
}

void lowercase_bytes(void* p, int16_t n) {
    auto* b = static_cast<unsigned char*>(p);
    for (int16_t i = 0; i < n; ++i)
        if (b[i] >= 'A' && b[i] <= 'Z') b[i] = static_cast<unsigned char>(b[i] + ('a' - 'A'));
}

void string_list_text(char* out, size_t size, int16_t list, int16_t index) {
    if (!out || size == 0) return;
    Str255 p = {};
    get_indexed_pstring(p, list, index);
    const size_t n = std::min<size_t>(p[0], size - 1);
    std::memcpy(out, p + 1, n);
    out[n] = 0;
}

void get_indexed_pstring63(unsigned char* out, int16_t list_id, int16_t index) {
    Str255 text{};
    get_indexed_pstring(text, list_id, index);
    copy_pstring(out, text, 64);
}

int count_format_conversions(const char* format, format_conversion_check accepts) {
    int n = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        // strchr also finds the terminator, so testing *p first keeps the scan inside the text.
        while (*p && std::strchr("-+ #0", *p))
            ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
        bool precision = false;
        if (*p == '.') {
            precision = true;
            ++p;
            while (*p >= '0' && *p <= '9')
                ++p;
        }
        // A format that ends inside a conversion would have printf read past it.
        if (!*p || !accepts(*p, precision)) return -1;
        ++n;
    }
    return n;
}

bool is_single_integer_format(const char* format) {
    // A length letter or a * width reaches the check as the conversion letter and is refused, so
    // %ld and %*d give -1.
    return count_format_conversions(format, [](char letter, bool precision) {
               return !precision && (letter == 'd' || letter == 'i');
           }) == 1;
}

void numbered_pstring_from_list(unsigned char* out, size_t size, int16_t list, int16_t index, int32_t number,
                                const char* fallback) {
    if (out == nullptr || size == 0) return;
    char format[256];
    string_list_text(format, sizeof format, list, index);
    const char* used = is_single_integer_format(format) ? format : fallback;
    char text[256];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // size counts the length byte where snprintf counts the zero, so both leave size - 1
    // characters: 63 for a size of 64.
    std::snprintf(text, std::min<size_t>(sizeof text, size), used, static_cast<int>(number));
#pragma GCC diagnostic pop
    set_pstring(out, text, size);
}
