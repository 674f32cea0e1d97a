#pragma once
// A length-prefixed name built from a string, for the calls that take one (names up to 255 bytes).
#include <cstring>
#include <string>

#include "Platform/DAR32_14/dar_types.h"

struct P {
    unsigned char s[256];
    P(const std::string& text) {
        const size_t n = text.size() < 255 ? text.size() : 255;
        s[0] = static_cast<unsigned char>(n);
        std::memcpy(s + 1, text.data(), n);
    }
    operator ConstStringPtr() const { return s; }
};
