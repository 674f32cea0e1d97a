/*
 * Converts rows of canvas pixels to and from the four stored kinds: full 32-bit values, 16-bit
 * 5-5-5 values, one-byte indexes into a 6 x 6 x 6 colour cube, and one-byte greys. The two
 * frame-row functions at the end choose by kind and settle the byte order, then hand the row to
 * the converters above them, which see native values alone. Only the full kind gives a pixel back
 * unchanged: 5-5-5 keeps a single bit of the top byte, and cube and grey drop that byte.
 */
#include "FileFormats/frame_stack_pixels.h"

#include <cstddef>
#include <vector>

#include "FileFormats/frame_stack_file.h"

namespace {

// Level tables of the colour cube: for a component value, its level times 36, times 6 and times 1, where
// level 0 is full intensity and 5 none.
struct cube_tables {
    uint8_t red[256];
    uint8_t green[256];
    uint8_t blue[256];
    cube_tables() {
        for (int v = 0; v < 256; ++v) {
            // Rounds to the nearest of six steps: 255 gives (1275 + 127) / 255 = 5, so level 0;
            // 128 gives 3, so level 2, which unpacks as 255 - 102 = 153.
            const int level = 5 - (5 * v + 127) / 255;
            red[v] = uint8_t(level * 36);
            green[v] = uint8_t(level * 6);
            blue[v] = uint8_t(level);
        }
    }
};

const cube_tables& cube() {
    static const cube_tables tables;
    return tables;
}

// Black is level 5 in each component, 5 x 36 + 5 x 6 + 5 = 215, but it is stored as 255, so both
// directions must treat it apart.
constexpr uint8_t kCubeBlack = 215;
constexpr uint8_t kStoredBlack = 255;

uint32_t expand5(uint32_t c) {
    // Same as c x 8 + c / 4, which repeats the high bits in the low ones, so that 31 gives exactly
    // 255 and 0 stays 0.
    return (c * 33) >> 2;
}

// 255 - 51 x level, for levels that a damaged file may push past the cube's 6 steps.
uint32_t cube_component(int level) {
    const int v = 255 - 51 * level;
    return v < 0 ? 0u : uint32_t(v);
}

} // namespace

// Pixels here are 32-bit: top byte, red, green, blue; packed values are native 16-bit or single bytes.
void pack_row_555(const uint32_t* pixels, uint16_t* out, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        // The top bit of the mask byte lands in bit 15, so masks of 0x80 and above count as set;
        // each colour loses its low three bits.
        out[i] = uint16_t(((p >> 16) & 0x8000u) | (((p >> 19) & 0x1Fu) << 10) | (((p >> 11) & 0x1Fu) << 5) |
                          ((p >> 3) & 0x1Fu));
    }
}

void unpack_row_555(const uint16_t* packed, uint32_t* out, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t v = packed[i];
        // The single mask bit comes back as 0xFF or 0, with no value between.
        const uint32_t top = (v & 0x8000u) ? 0xFF000000u : 0u;
        out[i] =
            top | (expand5((v >> 10) & 0x1Fu) << 16) | (expand5((v >> 5) & 0x1Fu) << 8) | expand5(v & 0x1Fu);
    }
}

void pack_row_cube(const uint32_t* pixels, uint8_t* out, int32_t count) {
    const cube_tables& t = cube();
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        // The largest sum is 180 + 30 + 5 = 215, so the index fits its byte.
        const uint8_t index = uint8_t(t.red[(p >> 16) & 0xFF] + t.green[(p >> 8) & 0xFF] + t.blue[p & 0xFF]);
        out[i] = index == kCubeBlack ? kStoredBlack : index;
    }
}

void unpack_row_cube(const uint8_t* packed, uint32_t* out, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const int index = packed[i];
        // Plain arithmetic would turn 255 into a green, since (255 / 6) % 6 is 0, full intensity;
        // hence the test comes first. An index of 215 still unpacks as black below.
        if (index == kStoredBlack) {
            out[i] = 0xFF000000u;
            continue;
        }
        out[i] = 0xFF000000u | (cube_component(index / 36) << 16) | (cube_component((index / 6) % 6) << 8) |
                 cube_component(index % 6);
    }
}

void pack_row_grey(const uint32_t* pixels, uint8_t* out, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        // Adding 1 before the division rounds the mean to the nearest value: a sum of 5 gives 2.
        // White gives 766 / 3 = 255.
        out[i] = uint8_t((((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) + 1) / 3);
    }
}

void unpack_row_grey(const uint8_t* packed, uint32_t* out, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t v = packed[i];
        // The top byte comes out 0 here, whereas the cube converter sets it to 0xFF.
        out[i] = (v << 16) | (v << 8) | v;
    }
}

// Reads 4, 2 or 1 bytes a pixel by the kind, and bytes must hold that many for count pixels. An
// unknown kind leaves out untouched.
void unpack_frame_row(int16_t kind, bool big_endian, const uint8_t* bytes, uint32_t* out, int32_t count) {
    switch (kind) {
    case frame_kind_full:
        if (big_endian) {
            for (int32_t i = 0; i < count; ++i, bytes += 4)
                out[i] =
                    uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
        } else {
            for (int32_t i = 0; i < count; ++i, bytes += 4)
                out[i] =
                    uint32_t(bytes[3]) << 24 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[1]) << 8 | bytes[0];
        }
        break;
    case frame_kind_555: {
        std::vector<uint16_t> values(static_cast<size_t>(count));
        // Index of the high byte within each pair: the bytes 7C 00 make 0x7C00, full red, in
        // big-endian order.
        const int hi = big_endian ? 0 : 1;
        for (int32_t i = 0; i < count; ++i, bytes += 2)
            values[size_t(i)] = uint16_t(bytes[hi] << 8 | bytes[1 - hi]);
        unpack_row_555(values.data(), out, count);
        break;
    }
    case frame_kind_cube:
        unpack_row_cube(bytes, out, count);
        break;
    case frame_kind_grey:
        unpack_row_grey(bytes, out, count);
        break;
    default:
        break;
    }
}

// The mirror of unpack_frame_row; an unknown kind writes nothing.
void pack_frame_row(int16_t kind, bool big_endian, const uint32_t* pixels, uint8_t* bytes, int32_t count) {
    switch (kind) {
    case frame_kind_full:
        for (int32_t i = 0; i < count; ++i, bytes += 4) {
            const uint32_t p = pixels[i];
            // Listed from the lowest byte up, so little-endian output copies it straight and
            // big-endian output reads it backwards.
            const uint8_t b[4] = {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24)};
            for (int k = 0; k < 4; ++k)
                bytes[k] = big_endian ? b[3 - k] : b[k];
        }
        break;
    case frame_kind_555: {
        std::vector<uint16_t> values(static_cast<size_t>(count));
        pack_row_555(pixels, values.data(), count);
        const int hi = big_endian ? 0 : 1;
        for (int32_t i = 0; i < count; ++i, bytes += 2) {
            bytes[hi] = uint8_t(values[size_t(i)] >> 8);
            bytes[1 - hi] = uint8_t(values[size_t(i)]);
        }
        break;
    }
    case frame_kind_cube:
        pack_row_cube(pixels, bytes, count);
        break;
    case frame_kind_grey:
        pack_row_grey(pixels, bytes, count);
        break;
    default:
        break;
    }
}
