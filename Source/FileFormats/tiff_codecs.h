#pragma once
// The strip decoders of the TIFF reader: LZW (a whole strip at a time), CCITT modified Huffman rows and
// ThunderScan 4-bit rows. Each reads only the bytes it is given and writes only the room it is given.
#include <cstdint>
#include <vector>

// Decodes one LZW strip (codes most significant bit first, 9 to 12 bits, the width growing one code
// early) into out, which has out_capacity bytes; decoding stops when out is full, since the caller
// needs no more than its rows. Answers the bytes decoded, or -1 for a damaged strip.
int32_t decode_tiff_lzw(const uint8_t* in, int32_t in_bytes, uint8_t* out, int32_t out_capacity);

// A reader of consecutive rows of one strip. Rows start on byte boundaries.
struct strip_cursor {
    const uint8_t* data = nullptr;
    int32_t size = 0;
    int32_t byte = 0; // next byte
    int32_t bit = 0;  // bits of that byte already used (fax rows)
};

// One modified Huffman row of width pixels into row (1 bit a pixel, most significant first, black 1);
// false when the data ran out or held no code (the rest of the row stays 0).
bool decode_fax_row(strip_cursor& s, uint8_t* row, int32_t width);
// One ThunderScan row of width 4-bit pixels, two a byte, high nibble first; false when the data ran out.
bool decode_thunderscan_row(strip_cursor& s, uint8_t* row, int32_t width);
