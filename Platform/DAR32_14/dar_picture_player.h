#pragma once
// The picture player: plays a QuickDraw picture of version 1 or 2 into a 32-bit pixel map. It follows the
// header (the extended version 2 header gives the picture's own source rectangle), the clip region's
// bounds, comments, the pen and colour opcodes that carry no drawing here, and the pixel opcodes: BitsRect
// and PackBitsRect with their region forms (1, 2, 4 and 8 bits with colour tables, or a 1-bit bitmap), and
// DirectBitsRect and DirectBitsRgn (16 and 32 bits, pack types 1 to 4). An opcode it does not know ends
// the picture, as does the end opcode; what was not drawn keeps its pixels.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// Reads count bytes of the picture into buffer. A procedure that cannot deliver them puts the end
// opcode (0x00, 0xFF) at the start of the buffer and answers false; the picture ends there.
using picture_read_proc = bool (*)(void* context, uint8_t* buffer, int32_t count);

// A 32-bit pixel map (top byte, red, green, blue) covering bounds of the port's coordinates, row after
// row, and where the picture's bytes come from.
struct picture_port {
    uint32_t* pixels = nullptr;
    Rect bounds{};
    picture_read_proc read = nullptr; // null: the bytes follow the picture block in its handle
    void* read_context = nullptr;
};

// The picture block: size (16 bits) and frame, big-endian, then (when the port has no read procedure)
// the picture's opcodes.
constexpr int32_t kPictureBlockBytes = 10;

// Plays the picture of the block into dst (port coordinates); the picture's frame, or the source
// rectangle of its extended header, is mapped onto dst. Pixels are drawn only inside the port's bounds.
void draw_picture(const uint8_t* block, int32_t block_bytes, const Rect& dst, picture_port& port);
