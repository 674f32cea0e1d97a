#pragma once
// A plug-in's 'PIPL' assembled in a test: a version word 0 and a count, then properties of vendor, key,
// id, length and data padded to four bytes, all big-endian, as the host reads them.
#include <cstdint>
#include <cstring>
#include <vector>

namespace pipl_bytes {

using bytes = std::vector<uint8_t>;

inline void put32(bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(uint8_t(v >> s));
}

inline void property(bytes& b, const char* key, const bytes& data) {
    put32(b, uint32_t('R') << 24 | uint32_t('U') << 16 | uint32_t('V') << 8 | 'I');
    put32(b, uint32_t(uint8_t(key[0])) << 24 | uint32_t(uint8_t(key[1])) << 16 |
                 uint32_t(uint8_t(key[2])) << 8 | uint8_t(key[3]));
    put32(b, 0);
    put32(b, uint32_t(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    while (b.size() % 4)
        b.push_back(0);
}

// A zero-terminated text, and a length-prefixed one.
inline bytes text(const char* s) {
    return bytes(s, s + std::strlen(s) + 1);
}
inline bytes ptext(const char* s) {
    bytes b{uint8_t(std::strlen(s))};
    b.insert(b.end(), s, s + std::strlen(s));
    return b;
}

// The whole 'PIPL' of properties already assembled, with the count written (which may be a lie).
inline bytes with_head(const bytes& properties, uint32_t count) {
    bytes b;
    put32(b, 0);
    put32(b, count);
    b.insert(b.end(), properties.begin(), properties.end());
    return b;
}

} // namespace pipl_bytes
