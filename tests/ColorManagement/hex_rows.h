#pragma once
// Image rows as PostScript and EPS files carry them in hexadecimal: each row's bytes as lines of 32 bytes
// in upper-case digits, each line ended by CR LF.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

inline std::string hex_rows(const std::vector<uint8_t>& bytes, size_t per_row) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (size_t row = 0; row < bytes.size(); row += per_row)
        for (size_t at = row; at < row + per_row; at += 32) {
            for (size_t i = at; i < std::min(at + 32, row + per_row); ++i)
                out += digits[bytes[i] >> 4], out += digits[bytes[i] & 15];
            out += "\r\n";
        }
    return out;
}
