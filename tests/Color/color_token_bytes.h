#pragma once
// The bytes of one colour token: opcode 7, extra 1 for the primary colour, length 12, then the colour.
#include <cstdint>
#include <vector>

inline std::vector<uint8_t> color_token(uint8_t primary, uint32_t color) {
    return {0,
            7,
            0,
            primary,
            0,
            0,
            0,
            12,
            uint8_t(color >> 24),
            uint8_t(color >> 16),
            uint8_t(color >> 8),
            uint8_t(color)};
}
