#pragma once
// A token's bytes as hex pairs, so that a test pins a token as written and a failure shows where it
// differs.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

inline std::string token_hex(const std::vector<uint8_t>& bytes) {
    std::string out;
    for (uint8_t b : bytes) {
        char pair[4];
        std::snprintf(pair, sizeof pair, out.empty() ? "%02x" : " %02x", b);
        out += pair;
    }
    return out;
}
