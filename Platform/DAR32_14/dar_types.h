#pragma once
// Basic types of the window layer: 16-bit rectangles and points, 16.16 and 2.30 numbers,
// length-prefixed strings, four-character codes, pointer and handle blocks.
#include <cstdint>

using OSErr = int16_t;
using Fixed = int32_t; // 16.16, 65536 is 1.0
using Fract = int32_t; // 2.30, 0x40000000 is 1.0
using ResType = uint32_t;
using OSType = uint32_t;
using Ptr = char*;
using Handle = char**; // points at the block's master pointer: *h is the data

using Str255 = unsigned char[256];
using Str63 = unsigned char[64];
using Str31 = unsigned char[32];
using StringPtr = unsigned char*;
using ConstStringPtr = const unsigned char*;

// Rectangle of the window layer: bottom and right lie outside.
struct Rect {
    int16_t top, left, bottom, right;
};
// A point is v then h.
struct Point {
    int16_t v, h;
};

// '....' as a 32-bit value, first character in the top byte.
constexpr uint32_t four_cc(const char (&s)[5]) {
    return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) | (uint32_t(uint8_t(s[2])) << 8) |
           uint32_t(uint8_t(s[3]));
}

constexpr OSErr noErr = 0;
constexpr OSErr memFullErr = -108;
constexpr OSErr nilHandleErr = -109;
constexpr OSErr memWZErr = -111;
