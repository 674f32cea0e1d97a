#pragma once
// Script tokens assembled byte by byte for the tests, big-endian as every token is: fields joined with +.
#include <cstdint>
#include <cstring>
#include <vector>

#include "Scripts/script_token.h"

namespace token_bytes {

using bytes = std::vector<uint8_t>;

inline bytes operator+(bytes a, const bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
inline bytes be16(int32_t v) {
    return {uint8_t(v >> 8), uint8_t(v)};
}
inline bytes be32(int64_t v) {
    const auto u = uint32_t(v);
    return {uint8_t(u >> 24), uint8_t(u >> 16), uint8_t(u >> 8), uint8_t(u)};
}
inline bytes f32(float v) {
    uint32_t u = 0;
    std::memcpy(&u, &v, 4);
    return be32(u);
}
inline bytes ext(double v) {
    uint8_t stored[kExtendedRealSize];
    double_to_extended(v, stored);
    return bytes(stored, stored + kExtendedRealSize);
}
// A token's header: opcode, extra field 0, total length.
inline bytes head(uint16_t opcode, int32_t length) {
    return be16(opcode) + be16(0) + be32(length);
}

} // namespace token_bytes
