#pragma once
// PackBits run-length coding of byte rows, as PICT pixel rows and TIFF strips store them: a count byte n
// of 0 to 127 takes the next n + 1 bytes as they are, -1 to -127 repeats the next byte 1 - n times, and
// -128 is skipped.
#include <cstdint>

// Expands source bytes until exactly dst_bytes are written (a run that passes the end is cut there).
// Answers the source bytes taken, or -1 when the source ran out first; never reads past src_bytes.
int32_t decode_packbits(const uint8_t* src, int32_t src_bytes, uint8_t* dst, int32_t dst_bytes);
// Packs count bytes into dst, which holds at least count + (count + 126) / 127 bytes; answers the
// bytes written.
int32_t encode_packbits(const uint8_t* src, int32_t count, uint8_t* dst);
