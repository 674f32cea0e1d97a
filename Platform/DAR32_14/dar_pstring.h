#pragma once
// Length-prefixed text (byte 0 the length, then that many characters): the one home of its routines.
// Inline, so that code which links nothing of the layer may use them too. A size is the whole buffer's,
// its length byte included: text is cut at 255 characters and at what the buffer holds.
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "Platform/DAR32_14/dar_types.h"

// The characters after the length byte; no text (a null pointer) is the empty string.
inline std::string pstring_text(ConstStringPtr p) {
    return p ? std::string(reinterpret_cast<const char*>(p + 1), p[0]) : std::string();
}

// Sets out from text, cut to fit.
inline void set_pstring(StringPtr out, std::string_view text, size_t size = 256) {
    const size_t most = size - 1 < 255 ? size - 1 : 255;
    const size_t n = text.size() < most ? text.size() : most;
    std::memmove(out + 1, text.data(), n);
    out[0] = static_cast<unsigned char>(n);
}
// Zero-terminated text; no text (a null pointer) sets the empty string.
inline void set_pstring(StringPtr out, const char* text, size_t size = 256) {
    set_pstring(out, text ? std::string_view(text) : std::string_view(), size);
}

// Copies src into dst, cut to fit; no text (a null pointer) copies the empty string.
inline void copy_pstring(StringPtr dst, ConstStringPtr src, size_t size = 256) {
    set_pstring(dst, src ? std::string_view(reinterpret_cast<const char*>(src + 1), src[0]) : std::string_view(),
                size);
}

// Appends src to dst; what does not fit is dropped, never written past the buffer.
inline void append_pstring(StringPtr dst, ConstStringPtr src, size_t size = 256) {
    const size_t most = size - 1 < 255 ? size - 1 : 255;
    const size_t room = dst[0] < most ? most - dst[0] : 0;
    const size_t n = src[0] < room ? src[0] : room;
    std::memmove(dst + 1 + dst[0], src + 1, n);
    dst[0] = static_cast<unsigned char>(dst[0] + n);
}

inline bool equal_pstrings(ConstStringPtr a, ConstStringPtr b) {
    return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// Turns zero-terminated text into length-prefixed text in the same bytes, cut at 255 characters.
inline void c_to_pstring_in_place(char* text) {
    size_t n = std::strlen(text);
    if (n > 255) n = 255;
    std::memmove(text + 1, text, n);
    text[0] = static_cast<char>(n);
}

// Turns length-prefixed text into zero-terminated text in the same bytes (the buffer holds the length
// byte and the characters, which is as many bytes as the characters and their terminating zero need).
inline char* pstring_to_cstring(StringPtr text) {
    const unsigned char length = text[0];
    for (unsigned i = 0; i < length; ++i)
        text[i] = text[i + 1];
    text[length] = 0;
    return reinterpret_cast<char*>(text);
}
