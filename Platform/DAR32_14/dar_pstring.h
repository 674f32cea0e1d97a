#pragma once
// Length-prefixed text (byte 0 the length, then that many characters) as a standard string. Inline, so
// that code which links nothing of the layer may use it too.
#include <string>

#include "Platform/DAR32_14/dar_types.h"

// The characters after the length byte; no text (a null pointer) is the empty string.
inline std::string pstring_text(ConstStringPtr p) {
    return p ? std::string(reinterpret_cast<const char*>(p + 1), p[0]) : std::string();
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
