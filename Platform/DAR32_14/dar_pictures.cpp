#include "Platform/DAR32_14/dar_pictures.h"

#include <cstring>

#include "Platform/DAR32_14/dar_memory.h"

namespace {

// Layout, every number big-endian: size (2), frame (8), version opcode 0x0011 0x02FF, header opcode
// 0x0C00 with 24 bytes, then opcode 0x009A (direct pixels) with its pixel map record, source and
// destination rectangles, a transfer mode and unpacked rows of 4 bytes a pixel (0, red, green, blue),
// then the end opcode 0x00FF.
constexpr int kHeaderBytes = 2 + 8 + 4 + 2 + 24;
constexpr int kPixmapBytes = 4 + 2 + 8 + 2 + 2 + 4 + 4 + 4 + 2 + 2 + 2 + 2 + 4 + 4 + 4;
constexpr int kDirectBytes = 2 + kPixmapBytes + 8 + 8 + 2;
constexpr int kFixedBytes = kHeaderBytes + kDirectBytes + 2;
constexpr uint16_t kDirectBitsRect = 0x009A;
constexpr uint16_t kEndOfPicture = 0x00FF;

struct writer {
    uint8_t* p;
    void u16(uint16_t v) {
        *p++ = static_cast<uint8_t>(v >> 8);
        *p++ = static_cast<uint8_t>(v);
    }
    void u32(uint32_t v) {
        u16(static_cast<uint16_t>(v >> 16));
        u16(static_cast<uint16_t>(v));
    }
    void rect(int16_t rows, int16_t columns) {
        u16(0);
        u16(0);
        u16(static_cast<uint16_t>(rows));
        u16(static_cast<uint16_t>(columns));
    }
};

uint16_t get16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

int64_t picture_bytes(int16_t rows, int16_t columns) {
    return kFixedBytes + int64_t(rows) * columns * 4;
}

} // namespace

Handle pixels_to_picture(const uint32_t* pixels, int16_t rows, int16_t columns) {
    if (!pixels || rows <= 0 || columns <= 0 || columns > 4095) return nullptr;
    const int64_t size = picture_bytes(rows, columns);
    if (size > INT32_MAX) return nullptr;
    Handle h = NewHandleClear(static_cast<int32_t>(size));
    if (!h) return nullptr;
    writer w{reinterpret_cast<uint8_t*>(*h)};
    w.u16(static_cast<uint16_t>(size > 0xFFFF ? 0xFFFF : size));
    w.rect(rows, columns);
    w.u16(0x0011);
    w.u16(0x02FF);
    w.u16(0x0C00);
    w.u16(0xFFFE); // extended header version
    w.u16(0);
    w.u32(0x00480000); // 72 dots per inch, twice
    w.u32(0x00480000);
    w.rect(rows, columns);
    w.u32(0);
    w.u16(kDirectBitsRect);
    w.u32(0x000000FF); // base address placeholder of direct pixels
    w.u16(static_cast<uint16_t>(0x8000 | (columns * 4)));
    w.rect(rows, columns);
    w.u16(0);          // version
    w.u16(1);          // rows unpacked
    w.u32(0);          // packed size
    w.u32(0x00480000); // resolutions
    w.u32(0x00480000);
    w.u16(16); // direct pixels
    w.u16(32);
    w.u16(3);
    w.u16(8);
    w.u32(0);
    w.u32(0);
    w.u32(0);
    w.rect(rows, columns);
    w.rect(rows, columns);
    w.u16(0); // copy
    for (int i = 0; i < int(rows) * columns; ++i)
        w.u32(pixels[i] & 0x00FFFFFFu);
    w.u16(kEndOfPicture);
    return h;
}

bool picture_frame(Handle picture, Rect* frame) {
    if (!picture || !*picture || get_handle_size(picture) < kFixedBytes) return false;
    const auto* p = reinterpret_cast<const uint8_t*>(*picture);
    frame->top = static_cast<int16_t>(get16(p + 2));
    frame->left = static_cast<int16_t>(get16(p + 4));
    frame->bottom = static_cast<int16_t>(get16(p + 6));
    frame->right = static_cast<int16_t>(get16(p + 8));
    if (get16(p + 10) != 0x0011 || get16(p + 12) != 0x02FF) return false;
    return frame->top == 0 && frame->left == 0 && frame->bottom > 0 && frame->right > 0;
}

bool picture_to_pixels(Handle picture, uint32_t* out, int16_t rows, int16_t columns) {
    Rect frame{};
    if (!out || !picture_frame(picture, &frame) || frame.bottom != rows || frame.right != columns)
        return false;
    const int32_t size = get_handle_size(picture);
    if (picture_bytes(rows, columns) > size) return false;
    const auto* p = reinterpret_cast<const uint8_t*>(*picture) + kHeaderBytes;
    if (get16(p) != kDirectBitsRect) return false;
    const uint8_t* pixmap = p + 2;
    // Row bytes, the map's bounds and 32-bit pixels must match the frame.
    if ((get16(pixmap + 4) & 0x3FFF) != columns * 4 || get16(pixmap + 10) != uint16_t(rows) ||
        get16(pixmap + 12) != uint16_t(columns) || get16(pixmap + 32) != 32)
        return false;
    const uint8_t* data = p + kDirectBytes;
    for (int i = 0; i < int(rows) * columns; ++i, data += 4)
        out[i] = uint32_t(data[1]) << 16 | uint32_t(data[2]) << 8 | data[3];
    return true;
}

void fold_text_case(unsigned char* text) {
    if (!text) return;
    for (int i = 1; i <= text[0]; ++i)
        if (text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<unsigned char>(text[i] - 'A' + 'a');
}
