/*
 * Copies, joins, compares and converts strings whose first byte is the length, which caps them at
 * 255 characters. Most routines get no destination size, so the caller must provide room for the
 * longest result plus the length byte. Longer input is cut to the limit without any report.
 */
#include "Base/pstring_utils.h"

#include <algorithm>
#include <cstring>

#include "Platform/DAR32_14/dar_resources.h"

void copy_pstring(unsigned char* dst, const unsigned char* src) {
    std::memmove(dst, src, size_t(src[0]) + 1);
}

static void copy_pstring_max(unsigned char* dst, const unsigned char* src, unsigned max) {
    unsigned n = src[0] < max ? src[0] : max;
    std::memmove(dst + 1, src + 1, n);
    // Written after the move: with overlapping buffers dst[0] may be one of the source characters.
    dst[0] = static_cast<unsigned char>(n);
}

void copy_pstring_max32(unsigned char* dst, const unsigned char* src) {
    copy_pstring_max(dst, src, 32);
}
void copy_pstring_max63(unsigned char* dst, const unsigned char* src) {
    copy_pstring_max(dst, src, 63);
}

void append_pstring(unsigned char* dst, const unsigned char* src) {
    // A length byte holds no more than 255: what would pass it is dropped, never written past the string.
    const unsigned n = src[0] < 255u - dst[0] ? src[0] : 255u - dst[0];
    // With 250 characters in dst and 10 in src, 5 are moved and the length becomes 255.
    std::memmove(dst + 1 + dst[0], src + 1, n);
    dst[0] = static_cast<unsigned char>(dst[0] + n);
}

void append_pstring_capped(unsigned char* dst, const unsigned char* src) {
    // A dst of 250 leaves room for 4. The test also covers a length of 255, where the unsigned
    // subtraction would wrap to a huge count.
    unsigned room = dst[0] < 254 ? 254u - dst[0] : 0u;
    unsigned n = src[0] < room ? src[0] : room;
    std::memmove(dst + 1 + dst[0], src + 1, n);
    dst[0] = static_cast<unsigned char>(dst[0] + n);
}

bool equal_pstrings(const unsigned char* a, const unsigned char* b) {
    // Equal lengths are required first, so the comparison stays within both strings.
    return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

char* copy_cstring(char* dst, const char* src) {
    while ((*dst = *src) != 0) {
        ++dst;
        ++src;
    }
    return dst;
}

bool equal_bytes(const void* a, const void* b, int16_t n) {
    // A negative count would turn into a huge size_t; zero or less counts as equal.
    if (n <= 0) return true;
    return std::memcmp(a, b, static_cast<size_t>(n)) == 0;
}

void lowercase_bytes(void* p, int16_t n) {
    auto* b = static_cast<unsigned char*>(p);
    // Changes only ASCII A to Z. Pass the characters without the length byte, since a length from
    // 65 to 90 would be altered like a letter.
    for (int16_t i = 0; i < n; ++i)
        if (b[i] >= 'A' && b[i] <= 'Z') b[i] = static_cast<unsigned char>(b[i] + ('a' - 'A'));
}

void c_to_pstring_in_place(char* text) {
    size_t n = std::strlen(text);
    if (n > 255) n = 255;
    // The text moves up one byte over its terminator, so no extra room is needed: "abc" and its
    // zero become 3, a, b, c. The length goes in last because text[0] holds the first character
    // until then.
    std::memmove(text + 1, text, n);
    text[0] = static_cast<char>(n);
}

void pstring_from_cstring(unsigned char* dst, const char* src) {
    size_t n = std::strlen(src);
    if (n > 255) n = 255;
    std::memmove(dst + 1, src, n);
    dst[0] = static_cast<unsigned char>(n);
}

void string_list_text(char* out, size_t size, int16_t list, int16_t index) {
    if (!out || size == 0) return;
    Str255 p = {};
    get_indexed_pstring(p, list, index);
    // One byte is reserved for the zero: with size 4, a 10-character entry gives its first 3
    // characters.
    const size_t n = std::min<size_t>(p[0], size - 1);
    std::memcpy(out, p + 1, n);
    out[n] = 0;
}

void get_indexed_pstring63(unsigned char* out, int16_t list_id, int16_t index) {
    // The entry is read into a full-size string first, so one longer than 63 characters never
    // reaches the smaller buffer uncut.
    Str255 text{};
    get_indexed_pstring(text, list_id, index);
    const unsigned char n = text[0] > 63 ? 63 : text[0];
    for (unsigned char i = 1; i <= n; ++i)
        out[i] = text[i];
    out[0] = n;
}
