/*
 * Converts text between the Western code page and UTF-8 by way of Unicode code points. Going out,
 * western_character() maps each byte and append_utf8() encodes it; coming in, utf8_to_western()
 * decodes each sequence and western_code() searches the same table backwards. Input that cannot be
 * represented yields '?' rather than an error.
 */
#include "Platform/Display/western_text.h"

namespace display {

namespace {

// Codes 0x80 to 0x9F of the Western code page; the rest of its upper half is Latin-1. 0: undefined.
constexpr uint16_t kWestern80[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Picks the shortest encoding for the code point: 0x20AC is below 0x10000 and becomes the three
// bytes E2 82 AC.
void append_utf8(std::string& out, uint32_t u) {
    if (u < 0x80) {
        out.push_back(char(u));
    } else if (u < 0x800) {
        out += {char(0xC0 | (u >> 6)), char(0x80 | (u & 0x3F))};
    } else if (u < 0x10000) {
        out += {char(0xE0 | (u >> 12)), char(0x80 | ((u >> 6) & 0x3F)), char(0x80 | (u & 0x3F))};
    } else {
        out += {char(0xF0 | (u >> 18)), char(0x80 | ((u >> 12) & 0x3F)), char(0x80 | ((u >> 6) & 0x3F)),
                char(0x80 | (u & 0x3F))};
    }
}

// Codes equal to their Unicode value pass straight through; others are searched in the table,
// where 0x20AC at index 0 gives 0x80 and 0x0178 at index 31 gives 0x9F.
char western_code(uint32_t u) {
    if (u < 0x80 || (u >= 0xA0 && u < 0x100)) return char(u);
    for (int i = 0; i < 32; ++i)
        if (kWestern80[i] && kWestern80[i] == u) return char(0x80 + i);
    return '?';
}

} // namespace

uint32_t western_character(uint8_t code) {
    if (code >= 0x80 && code < 0xA0) return kWestern80[code - 0x80];
    return code;
}

std::string western_to_utf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        const uint32_t u = western_character(c);
        append_utf8(out, u ? u : uint32_t('?'));
    }
    return out;
}

std::string utf8_to_western(const std::string& text) {
    std::string out;
    // The result is never longer than the input, as each character written uses up at least one
    // byte.
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        int length = b < 0x80             ? 1
                     : (b & 0xE0) == 0xC0 ? 2
                     : (b & 0xF0) == 0xE0 ? 3
                     : (b & 0xF8) == 0xF0 ? 4
                                          : 0;
        uint32_t u = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        // The length is checked against the end first, so the loop below cannot read past the
        // text.
        bool whole = length > 0 && i + size_t(length) <= n;
        for (int k = 1; whole && k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                whole = false;
            else
                u = (u << 6) | (p[i + k] & 0x3F);
        }
        // Just one byte is skipped, so decoding resumes at the next one: E2 followed by 41 gives
        // "?A", and the letter is not lost.
        if (!whole) {
            out.push_back('?');
            ++i;
            continue;
        }
        out.push_back(western_code(u));
        i += size_t(length);
    }
    return out;
}

} // namespace display
