#pragma once
// Values read back out of a recorded text_parameter_change token.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Text/text_script_tokens.h"

// The point size the token carries, big-endian, after the header, the origin, the font's name and the
// justification; -1 when the token is too short to hold it.
inline float token_point_size(const std::vector<uint8_t>& token) {
    constexpr size_t at = 8 + 4 + 4 + kTextFontNameBytes + 4;
    if (token.size() < at + 4) return -1.0f;
    uint32_t w = 0;
    for (size_t i = at; i < at + 4; ++i)
        w = (w << 8) | token[i];
    float f;
    std::memcpy(&f, &w, sizeof f);
    return f;
}
