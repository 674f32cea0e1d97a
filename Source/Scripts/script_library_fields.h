#pragma once
// Field access in a script library's header area, which is kept in host order while the library is open.
// Fields may sit at any byte offset, so each is copied rather than read through a cast pointer.
#include <cstdint>
#include <cstring>

namespace script_library_fields {

inline uint16_t get16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline uint32_t get32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void put16(uint8_t* p, uint16_t v) {
    std::memcpy(p, &v, 2);
}
inline void put32(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

} // namespace script_library_fields
