// Bitmaps as far as the clipboard needs them: made from 32-bit pixels, described by GetObjectA and
// read back as device-independent rows by GetDIBits.
#include "Platform/Win32/win32_internal.h"

#include <algorithm>
#include <cstring>

namespace win32 {

namespace {
struct bitmap {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // top-down; blue in the low byte, as on the original platform
};
std::map<uint32_t, bitmap> g_bitmaps;

bitmap* find_bitmap(const void* h) {
    auto it = g_bitmaps.find(uint32_t(reinterpret_cast<uintptr_t>(h)));
    return it == g_bitmaps.end() ? nullptr : &it->second;
}
} // namespace

bool delete_bitmap(HGDIOBJ h) {
    return g_bitmaps.erase(uint32_t(reinterpret_cast<uintptr_t>(h))) != 0;
}
void reset_bitmaps() {
    g_bitmaps.clear();
}

} // namespace win32

using namespace win32;

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384 || planes != 1 || bits_per_pixel != 32)
        return nullptr;
    bitmap b;
    b.width = width;
    b.height = height;
    b.pixels.assign(size_t(width) * size_t(height), 0);
    if (bits) std::memcpy(b.pixels.data(), bits, b.pixels.size() * 4);
    uint32_t id = new_handle_id();
    g_bitmaps[id] = std::move(b);
    return to_handle<HBITMAP>(id);
}

int GetObjectA(HGDIOBJ object, int size, LPVOID out) {
    bitmap* b = find_bitmap(object);
    if (!b) return 0;
    if (!out) return int(sizeof(BITMAP));
    if (size < int(sizeof(BITMAP))) return 0;
    BITMAP info{0, b->width, b->height, b->width * 4, 1, 32, nullptr};
    std::memcpy(out, &info, sizeof info);
    return int(sizeof(BITMAP));
}

int GetDIBits(HDC, HBITMAP h, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT) {
    bitmap* b = find_bitmap(h);
    if (!b || !info) return 0;
    BITMAPINFOHEADER& hd = info->bmiHeader;
    if (!bits) {
        if (hd.biBitCount == 0) hd.biBitCount = 32;
        hd.biWidth = b->width;
        hd.biHeight = b->height;
        hd.biPlanes = 1;
        hd.biCompression = BI_RGB;
        hd.biSizeImage = DWORD(((b->width * hd.biBitCount + 31) / 32) * 4 * b->height);
        return b->height;
    }
    if ((hd.biBitCount != 24 && hd.biBitCount != 32) || hd.biCompression != BI_RGB || hd.biWidth <= 0)
        return 0;
    bool bottom_up = hd.biHeight > 0;
    int rows = std::abs(hd.biHeight);
    int width = std::min<int>(hd.biWidth, b->width);
    size_t row_bytes = size_t(((hd.biWidth * hd.biBitCount + 31) / 32) * 4);
    int copied = 0;
    auto* out = static_cast<uint8_t*>(bits);
    // Row i of the output is DIB scan line start + i; scan line 0 is the bottom row when bottom-up.
    for (UINT i = 0; i < lines && int(start + i) < std::min(rows, b->height); ++i) {
        int scan = int(start + i);
        int src_row = bottom_up ? b->height - 1 - scan : scan;
        const uint32_t* src = b->pixels.data() + size_t(src_row) * size_t(b->width);
        uint8_t* dst = out + size_t(i) * row_bytes;
        std::memset(dst, 0, row_bytes);
        for (int x = 0; x < width; ++x) {
            uint32_t p = src[x];
            if (hd.biBitCount == 24) {
                dst[x * 3 + 0] = uint8_t(p);
                dst[x * 3 + 1] = uint8_t(p >> 8);
                dst[x * 3 + 2] = uint8_t(p >> 16);
            } else {
                std::memcpy(dst + x * 4, &p, 4);
            }
        }
        ++copied;
    }
    return copied;
}
