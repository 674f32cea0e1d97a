#include "Platform/DAR32_14/dar_scrap.h"

#include <cstring>

#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Platform/Win32/win32.h"

namespace {

// Clipboard kinds of the platform callback.
constexpr intptr_t kCallbackText = 1, kCallbackBitmap = 2, kCallbackDib = 8;
// Bitmap compressions taken: none, and bit fields; the header that holds an alpha mask.
constexpr uint32_t kBitmapRgb = 0, kBitmapFields = 3;
constexpr uint32_t kAlphaBitmapHeader = 56;
// The header of a recording with alpha (the longest bitmap header), its colour space sRGB, its intent
// pictures.
constexpr int32_t kAlphaRecordingHeader = 124;
constexpr uint32_t kSrgbSpace = 0x73524742; // 'sRGB'
constexpr uint32_t kImagesIntent = 4;

void put_le16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void put_le32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

} // namespace

OSErr zero_scrap() {
    if (!OpenClipboard(nullptr)) return kScrapRefused;
    EmptyClipboard();
    CloseClipboard();
    if (scrap_globals* scrap = layer_scrap_globals()) {
        scrap->size = 0;
        scrap->change_count = int16_t(scrap->change_count + 1);
        scrap->state = 1;
    }
    return noErr;
}

OSErr put_scrap(int32_t length, uint32_t type, const void* data) {
    if (length < 0 || !data) return memFullErr;
    return call_platform_callback(1, length, nullptr, nullptr, type, const_cast<void*>(data), nullptr)
               ? noErr
               : memFullErr;
}

int32_t get_scrap(Handle destination, uint32_t type) {
    // Text is the clipboard's text; a picture its bitmap in either of the clipboard's bitmap forms.
    intptr_t kinds[2] = {kCallbackText, 0};
    if (type == kScrapPicture) {
        kinds[0] = kCallbackDib;
        kinds[1] = kCallbackBitmap;
    } else if (type != kScrapText) {
        return kNoScrapOfType;
    }
    for (intptr_t kind : kinds) {
        int32_t size = kNoScrapOfType;
        if (kind && call_platform_callback(0, kind, nullptr, destination, type, nullptr, &size) && size >= 0)
            return size;
    }
    return kNoScrapOfType;
}

int16_t scrap_change_count() {
    const scrap_globals* scrap = layer_scrap_globals();
    return scrap ? scrap->change_count : 0;
}

namespace {

// A recording of rows x columns white opaque pixels, its bitmap header `header` bytes long: 40 for the
// plain form, or the 124 of the form whose bit fields name an alpha in the top byte.
Handle new_recording(int16_t rows, int16_t columns, bool alpha) {
    if (rows <= 0 || columns <= 0) return nullptr;
    const int32_t header = alpha ? kAlphaRecordingHeader : kScrapBitmapHeader;
    const int64_t image = int64_t(rows) * columns * 4;
    const int64_t size = kScrapPictureHeader + header + image;
    if (size > INT32_MAX) return nullptr;
    Handle h = NewHandle(int32_t(size));
    if (!h) return nullptr;
    auto* p = reinterpret_cast<uint8_t*>(*h);
    std::memset(p, 0, size_t(kScrapPictureHeader + header));
    // The size field is 16 bits: a larger block keeps its low bits, as its readers expect.
    put_le16(p, uint16_t(size));
    put_le16(p + 6, uint16_t(rows));
    put_le16(p + 8, uint16_t(columns));
    uint8_t* b = p + kScrapPictureHeader;
    put_le32(b, uint32_t(header));
    put_le32(b + 4, uint32_t(columns));
    put_le32(b + 8, uint32_t(rows));
    put_le16(b + 12, 1);
    put_le16(b + 14, 32);
    put_le32(b + 20, uint32_t(image));
    put_le32(b + 24, 2835);
    put_le32(b + 28, 2835);
    if (alpha) {
        put_le32(b + 16, kBitmapFields);
        put_le32(b + 40, 0x00FF0000u);
        put_le32(b + 44, 0x0000FF00u);
        put_le32(b + 48, 0x000000FFu);
        put_le32(b + 52, 0xFF000000u);
        put_le32(b + 56, kSrgbSpace);
        put_le32(b + 108, kImagesIntent);
    }
    std::memset(b + header, 0xFF, size_t(image));
    return h;
}

} // namespace

Handle new_scrap_picture(int16_t rows, int16_t columns) {
    return new_recording(rows, columns, false);
}

Handle new_scrap_picture_with_alpha(int16_t rows, int16_t columns) {
    return new_recording(rows, columns, true);
}

void record_scrap_picture_rows(Handle picture, int32_t top, int32_t count, const uint32_t* pixels,
                               int32_t stride) {
    if (!picture || !*picture || !pixels) return;
    const auto* p = reinterpret_cast<uint8_t*>(*picture);
    const int32_t size = get_handle_size(picture);
    if (size < kScrapPictureHeader + kScrapBitmapHeader) return;
    const int32_t rows = int16_t(le16(p + 6)), columns = int16_t(le16(p + 8));
    const uint32_t header = le32(p + kScrapPictureHeader);
    const bool alpha = header == uint32_t(kAlphaRecordingHeader);
    if ((header != uint32_t(kScrapBitmapHeader) && !alpha) ||
        size < kScrapPictureHeader + int64_t(header) + int64_t(rows) * columns * 4)
        return;
    uint8_t* bits = reinterpret_cast<uint8_t*>(*picture) + kScrapPictureHeader + header;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t y = top + i;
        if (y < 0 || y >= rows) continue;
        uint8_t* row = bits + size_t(rows - 1 - y) * size_t(columns) * 4;
        const uint32_t* src = pixels + size_t(i) * size_t(stride);
        for (int32_t x = 0; x < columns; ++x) {
            // The alpha form's top byte is the alpha: 255 minus the pixel's transparency.
            const uint32_t alpha_byte = alpha ? (255u - (src[x] >> 24)) << 24 : 0;
            put_le32(row + size_t(x) * 4, alpha_byte | (src[x] & 0x00FFFFFFu));
        }
    }
}

bool draw_scrap_picture_rows(Handle picture, int32_t rows, int32_t columns, int32_t top, int32_t count,
                             uint32_t* out) {
    if (!picture || !*picture || (!out && count > 0) || rows <= 0 || columns <= 0 || top < 0 || count < 0 ||
        top + int64_t(count) > rows)
        return false;
    const int32_t size = get_handle_size(picture);
    if (size < kScrapPictureHeader + kScrapBitmapHeader) return false;
    const auto* b = reinterpret_cast<const uint8_t*>(*picture) + kScrapPictureHeader;
    const size_t available = size_t(size) - kScrapPictureHeader;
    const uint32_t header = le32(b);
    const int64_t width = int32_t(le32(b + 4));
    int64_t height = int32_t(le32(b + 8));
    const uint16_t depth = le16(b + 14);
    const uint32_t compression = le32(b + 16);
    const bool top_down = height < 0;
    if (top_down) height = -height;
    if (header < uint32_t(kScrapBitmapHeader) || header > available || le16(b + 12) != 1 ||
        width != columns || height != rows || (depth != 24 && depth != 32) ||
        !(compression == kBitmapRgb || (compression == kBitmapFields && depth == 32)))
        return false;
    // Bit fields are taken in the order a plain 32-bit bitmap has its bytes (blue lowest), which is how
    // pictures with alpha come: a header of 56 bytes or more holds the alpha mask beside them, and such
    // pixels keep their transparency. The three colour masks of a 40-byte header follow it.
    bool alpha = false;
    size_t bits_at = header;
    if (compression == kBitmapFields) {
        if (header == uint32_t(kScrapBitmapHeader)) bits_at += 12;
        if (bits_at > available || le32(b + 40) != 0x00FF0000u || le32(b + 44) != 0x0000FF00u ||
            le32(b + 48) != 0x000000FFu)
            return false;
        if (header >= kAlphaBitmapHeader) {
            const uint32_t alpha_mask = le32(b + 52);
            if (alpha_mask != 0 && alpha_mask != 0xFF000000u) return false;
            alpha = alpha_mask != 0;
        }
    }
    const size_t row_bytes = (size_t(width) * depth / 8 + 3) & ~size_t(3);
    if (row_bytes * size_t(height) > available - bits_at) return false;
    const uint8_t* bits = b + bits_at;
    for (int32_t i = 0; i < count; ++i) {
        const int64_t y = top + i;
        const uint8_t* row = bits + row_bytes * size_t(top_down ? y : height - 1 - y);
        uint32_t* dst = out + size_t(i) * size_t(columns);
        for (int64_t x = 0; x < width; ++x) {
            const uint8_t* q = row + size_t(x) * (depth / 8);
            const uint32_t transparency = alpha ? uint32_t(255 - q[3]) << 24 : 0;
            dst[x] = transparency | uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0];
        }
    }
    return true;
}
