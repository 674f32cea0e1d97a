#include "FileFormats/tiff_codecs.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// ---- LZW ----

constexpr int32_t kLzwClear = 256;
constexpr int32_t kLzwEnd = 257;
constexpr int32_t kLzwFirstFree = 258;
constexpr int32_t kLzwEntries = 4096;

// A string of the table, kept where it was last written in the output: every entry is the previous
// string followed by the first byte of the next, and those lie one after the other in the output, so no
// string is ever copied into a store of its own and no strip is too large for the table.
struct lzw_string {
    int32_t at;      // where in the output
    uint16_t length; // at most kLzwEntries
};

struct lzw_code_reader {
    const uint8_t* in;
    int64_t bytes;
    int64_t at = 0; // in bits
    // -1 when fewer than width bits remain. A code of at most 12 bits starting anywhere in a byte lies
    // within three bytes; bytes past the end read as 0.
    int32_t next(int32_t width) {
        if (bytes * 8 - at < width) return -1;
        const int64_t byte = at >> 3;
        const uint32_t window = uint32_t(in[byte]) << 16 |
                                (byte + 1 < bytes ? uint32_t(in[byte + 1]) << 8 : 0u) |
                                (byte + 2 < bytes ? uint32_t(in[byte + 2]) : 0u);
        const int32_t code = int32_t(window >> (24 - int32_t(at & 7) - width)) & ((1 << width) - 1);
        at += width;
        return code;
    }
};

int32_t lzw_code_width(int32_t next_entry) {
    return next_entry >= 2047 ? 12 : next_entry >= 1023 ? 11 : next_entry >= 511 ? 10 : 9;
}

// ---- Modified Huffman ----

struct fax_code {
    uint8_t bits;
    uint16_t code;
    int16_t run;
};

// ITU-T T.4 terminating and make-up codes.
constexpr fax_code kWhiteCodes[] = {
    {8, 0x35, 0},    {6, 0x07, 1},    {4, 0x07, 2},    {4, 0x08, 3},    {4, 0x0B, 4},    {4, 0x0C, 5},
    {4, 0x0E, 6},    {4, 0x0F, 7},    {5, 0x13, 8},    {5, 0x14, 9},    {5, 0x07, 10},   {5, 0x08, 11},
    {6, 0x08, 12},   {6, 0x03, 13},   {6, 0x34, 14},   {6, 0x35, 15},   {6, 0x2A, 16},   {6, 0x2B, 17},
    {7, 0x27, 18},   {7, 0x0C, 19},   {7, 0x08, 20},   {7, 0x17, 21},   {7, 0x03, 22},   {7, 0x04, 23},
    {7, 0x28, 24},   {7, 0x2B, 25},   {7, 0x13, 26},   {7, 0x24, 27},   {7, 0x18, 28},   {8, 0x02, 29},
    {8, 0x03, 30},   {8, 0x1A, 31},   {8, 0x1B, 32},   {8, 0x12, 33},   {8, 0x13, 34},   {8, 0x14, 35},
    {8, 0x15, 36},   {8, 0x16, 37},   {8, 0x17, 38},   {8, 0x28, 39},   {8, 0x29, 40},   {8, 0x2A, 41},
    {8, 0x2B, 42},   {8, 0x2C, 43},   {8, 0x2D, 44},   {8, 0x04, 45},   {8, 0x05, 46},   {8, 0x0A, 47},
    {8, 0x0B, 48},   {8, 0x52, 49},   {8, 0x53, 50},   {8, 0x54, 51},   {8, 0x55, 52},   {8, 0x24, 53},
    {8, 0x25, 54},   {8, 0x58, 55},   {8, 0x59, 56},   {8, 0x5A, 57},   {8, 0x5B, 58},   {8, 0x4A, 59},
    {8, 0x4B, 60},   {8, 0x32, 61},   {8, 0x33, 62},   {8, 0x34, 63},   {5, 0x1B, 64},   {5, 0x12, 128},
    {6, 0x17, 192},  {7, 0x37, 256},  {8, 0x36, 320},  {8, 0x37, 384},  {8, 0x64, 448},  {8, 0x65, 512},
    {8, 0x68, 576},  {8, 0x67, 640},  {9, 0xCC, 704},  {9, 0xCD, 768},  {9, 0xD2, 832},  {9, 0xD3, 896},
    {9, 0xD4, 960},  {9, 0xD5, 1024}, {9, 0xD6, 1088}, {9, 0xD7, 1152}, {9, 0xD8, 1216}, {9, 0xD9, 1280},
    {9, 0xDA, 1344}, {9, 0xDB, 1408}, {9, 0x98, 1472}, {9, 0x99, 1536}, {9, 0x9A, 1600}, {6, 0x18, 1664},
    {9, 0x9B, 1728},
};

constexpr fax_code kBlackCodes[] = {
    {10, 0x37, 0},    {3, 0x02, 1},     {2, 0x03, 2},     {2, 0x02, 3},     {3, 0x03, 4},
    {4, 0x03, 5},     {4, 0x02, 6},     {5, 0x03, 7},     {6, 0x05, 8},     {6, 0x04, 9},
    {7, 0x04, 10},    {7, 0x05, 11},    {7, 0x07, 12},    {8, 0x04, 13},    {8, 0x07, 14},
    {9, 0x18, 15},    {10, 0x17, 16},   {10, 0x18, 17},   {10, 0x08, 18},   {11, 0x67, 19},
    {11, 0x68, 20},   {11, 0x6C, 21},   {11, 0x37, 22},   {11, 0x28, 23},   {11, 0x17, 24},
    {11, 0x18, 25},   {12, 0xCA, 26},   {12, 0xCB, 27},   {12, 0xCC, 28},   {12, 0xCD, 29},
    {12, 0x68, 30},   {12, 0x69, 31},   {12, 0x6A, 32},   {12, 0x6B, 33},   {12, 0xD2, 34},
    {12, 0xD3, 35},   {12, 0xD4, 36},   {12, 0xD5, 37},   {12, 0xD6, 38},   {12, 0xD7, 39},
    {12, 0x6C, 40},   {12, 0x6D, 41},   {12, 0xDA, 42},   {12, 0xDB, 43},   {12, 0x54, 44},
    {12, 0x55, 45},   {12, 0x56, 46},   {12, 0x57, 47},   {12, 0x64, 48},   {12, 0x65, 49},
    {12, 0x52, 50},   {12, 0x53, 51},   {12, 0x24, 52},   {12, 0x37, 53},   {12, 0x38, 54},
    {12, 0x27, 55},   {12, 0x28, 56},   {12, 0x58, 57},   {12, 0x59, 58},   {12, 0x2B, 59},
    {12, 0x2C, 60},   {12, 0x5A, 61},   {12, 0x66, 62},   {12, 0x67, 63},   {10, 0x0F, 64},
    {12, 0xC8, 128},  {12, 0xC9, 192},  {12, 0x5B, 256},  {12, 0x33, 320},  {12, 0x34, 384},
    {12, 0x35, 448},  {13, 0x6C, 512},  {13, 0x6D, 576},  {13, 0x4A, 640},  {13, 0x4B, 704},
    {13, 0x4C, 768},  {13, 0x4D, 832},  {13, 0x72, 896},  {13, 0x73, 960},  {13, 0x74, 1024},
    {13, 0x75, 1088}, {13, 0x76, 1152}, {13, 0x77, 1216}, {13, 0x52, 1280}, {13, 0x53, 1344},
    {13, 0x54, 1408}, {13, 0x55, 1472}, {13, 0x5A, 1536}, {13, 0x5B, 1600}, {13, 0x64, 1664},
    {13, 0x65, 1728},
};

// Make-up codes common to both colours.
constexpr fax_code kExtendedCodes[] = {
    {11, 0x08, 1792}, {11, 0x0C, 1856}, {11, 0x0D, 1920}, {12, 0x12, 1984}, {12, 0x13, 2048},
    {12, 0x14, 2112}, {12, 0x15, 2176}, {12, 0x16, 2240}, {12, 0x17, 2304}, {12, 0x1C, 2368},
    {12, 0x1D, 2432}, {12, 0x1E, 2496}, {12, 0x1F, 2560},
};

constexpr int kFaxLongestCode = 13;
constexpr int16_t kFaxNoCode = -1;
constexpr int16_t kFaxEndsRun = -2; // the zero patterns that end a run with length 0

// Per colour: the run of each code, indexed by (1 << bits) | code, so a code and its length make one key.
struct fax_table {
    std::array<int16_t, 2 << kFaxLongestCode> run;
    explicit fax_table(bool white) {
        run.fill(kFaxNoCode);
        auto put = [&](const fax_code& c) { run[(1u << c.bits) | c.code] = c.run; };
        if (white)
            for (const fax_code& c : kWhiteCodes)
                put(c);
        else
            for (const fax_code& c : kBlackCodes)
                put(c);
        for (const fax_code& c : kExtendedCodes)
            put(c);
        for (int zeros = 8; zeros <= 10; ++zeros)
            run[(1u << (zeros + 1)) | 1u] = kFaxEndsRun;
        run[1u << 12] = kFaxEndsRun;
    }
};

const fax_table& fax_codes(bool white) {
    static const fax_table whites(true), blacks(false);
    return white ? whites : blacks;
}

// The next run of one colour; -1 when the data ran out or held no code.
int32_t fax_run(strip_cursor& s, bool white) {
    const fax_table& t = fax_codes(white);
    int32_t total = 0;
    for (;;) {
        uint32_t code = 0;
        int16_t run = kFaxNoCode;
        for (int bits = 1; bits <= kFaxLongestCode && run == kFaxNoCode; ++bits) {
            if (s.byte >= s.size) return -1;
            code = code << 1 | ((s.data[s.byte] >> (7 - s.bit)) & 1u);
            if (++s.bit == 8) {
                s.bit = 0;
                ++s.byte;
            }
            run = t.run[(1u << bits) | code];
        }
        if (run == kFaxNoCode) return -1;
        if (run == kFaxEndsRun) return 0;
        total += run;
        if (run < 64) return total;
    }
}

} // namespace

int32_t decode_tiff_lzw(const uint8_t* in, int32_t in_bytes, uint8_t* out, int32_t out_capacity) {
    std::vector<lzw_string> entries(kLzwEntries);
    lzw_code_reader codes{in, in_bytes};
    int32_t next = kLzwFirstFree;
    int32_t written = 0;
    bool after_clear = true;
    lzw_string previous{0, 0};
    // Writes the string at the end of the output; false when the output is full (what fits is kept). A
    // string made of the previous one and its own first byte overlaps its source by that byte, so it is
    // copied forwards, byte by byte.
    auto emit = [&](const lzw_string& s) {
        // Most strings are short: sixteen bytes moved at once when the source lies wholly before the end
        // and the output has the room (the bytes past the string are written again by those after it).
        if (s.length <= 16 && s.at + 16 <= written && written + 16 <= out_capacity) {
            std::memcpy(out + written, out + s.at, 16);
            written += s.length;
            return true;
        }
        const int32_t n = std::min<int32_t>(s.length, out_capacity - written);
        if (s.at + n > written)
            for (int32_t i = 0; i < n; ++i)
                out[written + i] = out[s.at + i];
        else
            std::memcpy(out + written, out + s.at, static_cast<size_t>(n));
        written += n;
        return n == s.length;
    };
    auto emit_byte = [&](int32_t code) {
        if (written >= out_capacity) return false;
        out[written++] = static_cast<uint8_t>(code);
        return true;
    };
    for (;;) {
        const int32_t code = codes.next(lzw_code_width(next));
        // Data that ends without the end code ends the strip; the caller sees whether rows are missing.
        if (code < 0 || code == kLzwEnd) return written;
        if (code == kLzwClear) {
            next = kLzwFirstFree;
            after_clear = true;
            continue;
        }
        const int32_t at = written;
        if (after_clear) {
            // After a clear only a single byte starts the strings again.
            if (code > 255) return -1;
            if (!emit_byte(code)) return written;
            previous = {at, 1};
            after_clear = false;
            continue;
        }
        if (next >= kLzwEntries) return -1;
        lzw_string current{at, 1};
        if (code < 256) {
            if (!emit_byte(code)) return written;
        } else if (code < next || code == next) {
            // An entry already made, or the one being made now: the previous string and its first byte.
            const lzw_string source =
                code < next ? entries[size_t(code)] : lzw_string{previous.at, uint16_t(previous.length + 1)};
            if (!emit(source)) return written;
            current.length = source.length;
        } else {
            return -1;
        }
        // The previous string lies just before the current one, whose first byte ends the new entry.
        entries[size_t(next)] = {previous.at, uint16_t(previous.length + 1)};
        previous = current;
        ++next;
    }
}

bool decode_fax_row(strip_cursor& s, uint8_t* row, int32_t width) {
    if (s.bit != 0) {
        s.bit = 0;
        ++s.byte;
    }
    std::memset(row, 0, static_cast<size_t>((width + 7) / 8));
    bool white = true;
    int32_t x = 0;
    while (x < width) {
        const int32_t run = fax_run(s, white);
        if (run < 0) return false;
        const int32_t end = run > width - x ? width : x + run;
        if (!white)
            for (int32_t i = x; i < end; ++i)
                row[i >> 3] = static_cast<uint8_t>(row[i >> 3] | (0x80 >> (i & 7)));
        x = end;
        white = !white;
    }
    return true;
}

bool decode_thunderscan_row(strip_cursor& s, uint8_t* row, int32_t width) {
    static constexpr int8_t kTwoBit[4] = {0, 1, 0, -1};
    static constexpr int8_t kThreeBit[8] = {0, 1, 2, 3, 0, -3, -2, -1};
    std::memset(row, 0, static_cast<size_t>((width + 1) / 2));
    int32_t x = 0;
    int32_t value = 0;
    auto put = [&](int32_t v) {
        if (x >= width) return;
        value = v & 0x0F;
        row[x >> 1] = static_cast<uint8_t>(row[x >> 1] | (x & 1 ? value : value << 4));
        ++x;
    };
    while (x < width) {
        if (s.byte >= s.size) return false;
        const uint8_t b = s.data[s.byte++];
        switch (b >> 6) {
        case 0:
            for (int32_t n = b & 0x3F; n > 0 && x < width; --n)
                put(value);
            break;
        case 1:
            for (int shift = 4; shift >= 0; shift -= 2) {
                const int code = (b >> shift) & 3;
                if (code != 2) put(value + kTwoBit[code]);
            }
            break;
        case 2:
            for (int shift = 3; shift >= 0; shift -= 3) {
                const int code = (b >> shift) & 7;
                if (code != 4) put(value + kThreeBit[code]);
            }
            break;
        default:
            put(b & 0x0F);
            break;
        }
    }
    return true;
}
