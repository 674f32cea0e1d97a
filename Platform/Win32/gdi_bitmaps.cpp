// Bitmaps as far as the clipboard needs them: made from 32-bit pixels, described by GetObjectA and
// read back as device-independent rows by GetDIBits.
#include "Platform/Win32/win32_internal.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace win32 {

namespace {
// Keeps bitmaps, pixel sections and memory device contexts in three maps keyed by handle id, and
// copies pixels between them, the caller's buffers and window surfaces. CreateBitmap stores a
// picture that GetObjectA describes and GetDIBits reads back as rows. For drawing,
// CreateDIBSection makes a section, CreateCompatibleDC a context, and SelectObject ties the two by
// storing the section's id in the context's entry. BitBlt and dc_section then reach the pixels
// through that id, looking the section up again on each call.
struct bitmap {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // top-down; blue in the low byte, as on the original platform
};
std::map<uint32_t, bitmap> g_bitmaps;

// A device-independent section: rows of 24 or 32-bit pixels the caller reaches through its bits pointer.
struct dib_section {
    int width = 0, height = 0; // height as given: positive is bottom-up
    int bits_per_pixel = 0;
    // Stride padded to a multiple of four bytes: a 24-bit row of 5 pixels needs 15 bytes and takes
    // 16.
    size_t row_bytes = 0;
    // The program holds a raw pointer into this vector, so it must not be resized while the
    // section lives.
    std::vector<uint8_t> bits;
};
std::map<uint32_t, dib_section> g_sections;
// Memory device contexts and the section selected into each (0: none).
std::map<uint32_t, uint32_t> g_memory_dcs;

// The pointer stays good until its entry is erased, since std::map does not move its nodes.
bitmap* find_bitmap(const void* h) {
    auto it = g_bitmaps.find(uint32_t(reinterpret_cast<uintptr_t>(h)));
    return it == g_bitmaps.end() ? nullptr : &it->second;
}
} // namespace

bool delete_bitmap(HGDIOBJ h) {
    const uint32_t id = uint32_t(reinterpret_cast<uintptr_t>(h));
    if (g_bitmaps.erase(id)) return true;
    // A section still selected into a context is not deleted.
    for (const auto& [dc, selected] : g_memory_dcs)
        if (selected == id) return false;
    return g_sections.erase(id) != 0;
}
void reset_bitmaps() {
    g_bitmaps.clear();
    g_sections.clear();
    g_memory_dcs.clear();
}

} // namespace win32

using namespace win32;

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits) {
    // With both sides at most 16384, width * 4 * height is at most 2^30 and still fits an int.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384 || planes != 1 || bits_per_pixel != 32)
        return nullptr;
    bitmap b;
    b.width = width;
    b.height = height;
    b.pixels.assign(size_t(width) * size_t(height), 0);
    // The source is read as packed 32-bit rows, the top one first: a 3 by 2 picture reads 24
    // bytes. Without bits the picture stays all zero.
    if (bits) std::memcpy(b.pixels.data(), bits, b.pixels.size() * 4);
    uint32_t id = new_handle_id();
    g_bitmaps[id] = std::move(b);
    return to_handle<HBITMAP>(id);
}

int GetObjectA(HGDIOBJ object, int size, LPVOID out) {
    // Fonts and bitmaps share this call, so a font handle is passed on before the bitmaps are
    // searched.
    if (is_font(object)) return font_object(object, size, out);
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
    // Without a buffer the call only describes: the caller can size its buffer from biSizeImage
    // and call again with the same header. The positive height written here makes that second call
    // deliver bottom-up rows.
    if (!bits) {
        if (hd.biBitCount == 0) hd.biBitCount = 32;
        hd.biWidth = b->width;
        hd.biHeight = b->height;
        hd.biPlanes = 1;
        hd.biCompression = BI_RGB;
        // Rows round up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 =
        // 4 words, so 16 bytes a row.
        hd.biSizeImage = DWORD(((b->width * hd.biBitCount + 31) / 32) * 4 * b->height);
        return b->height;
    }
    if ((hd.biBitCount != 24 && hd.biBitCount != 32) || hd.biCompression != BI_RGB || hd.biWidth <= 0)
        return 0;
    bool bottom_up = hd.biHeight > 0;
    int rows = std::abs(hd.biHeight);
    // The stride follows the caller's width, but only columns the bitmap also has are copied; the
    // rest of a wider row stays zero from the memset.
    int width = std::min<int>(hd.biWidth, b->width);
    size_t row_bytes = size_t(((hd.biWidth * hd.biBitCount + 31) / 32) * 4);
    int copied = 0;
    auto* out = static_cast<uint8_t*>(bits);
    // Row i of the output is DIB scan line start + i; scan line 0 is the bottom row when bottom-up.
    for (UINT i = 0; i < lines && int(start + i) < std::min(rows, b->height); ++i) {
        int scan = int(start + i);
        int src_row = bottom_up ? b->height - 1 - scan : scan;
        const uint32_t* src = b->pixels.data() + size_t(src_row) * size_t(b->width);
        // Output is packed from the start of the buffer whatever the first scan line is, so a
        // caller reading in bands gets each band at offset zero.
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

HDC CreateCompatibleDC(HDC) {
    const uint32_t id = new_handle_id();
    g_memory_dcs[id] = 0;
    return to_handle<HDC>(id);
}

// Erasing the context also ends its hold on a selected section, which delete_bitmap refuses to
// erase while a context names it.
BOOL DeleteDC(HDC dc) {
    return g_memory_dcs.erase(handle_id(dc)) ? TRUE : FALSE;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
    // Cleared before the checks, so a refused request leaves null and not an old pointer.
    if (bits) *bits = nullptr;
    if (!info || usage != DIB_RGB_COLORS || section) return nullptr;
    const BITMAPINFOHEADER& hd = info->bmiHeader;
    const int rows = hd.biHeight < 0 ? -hd.biHeight : hd.biHeight;
    if (hd.biSize < sizeof(BITMAPINFOHEADER) || hd.biPlanes != 1 || hd.biCompression != BI_RGB ||
        (hd.biBitCount != 24 && hd.biBitCount != 32) || hd.biWidth <= 0 || rows <= 0 || hd.biWidth > 16384 ||
        rows > 16384)
        return nullptr;
    dib_section d;
    d.width = hd.biWidth;
    d.height = hd.biHeight;
    d.bits_per_pixel = hd.biBitCount;
    d.row_bytes = size_t(((hd.biWidth * hd.biBitCount + 31) / 32) * 4);
    d.bits.assign(d.row_bytes * size_t(rows), 0);
    const uint32_t id = new_handle_id();
    // The pixel pointer is taken from the stored entry, after the move, so it points into the
    // buffer the map owns.
    dib_section& kept = g_sections[id] = std::move(d);
    if (bits) *bits = kept.bits.data();
    return to_handle<HBITMAP>(id);
}

// Returns what the caller must select again to restore the context. For context 7 and section 9,
// the first selection of 9 returns 7; selecting 7 later stores 0 and returns 9. Other objects must
// be fonts or known sections.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    if (is_font(object)) return select_font(dc, object);
    auto it = g_memory_dcs.find(handle_id(dc));
    const uint32_t id = uint32_t(reinterpret_cast<uintptr_t>(object));
    if (it == g_memory_dcs.end()) return nullptr;
    // Selecting the context's starting bitmap back lets go of the section.
    const bool starting = id == it->first;
    if (!starting && !g_sections.count(id)) return nullptr;
    const uint32_t previous = it->second;
    it->second = starting ? 0 : id;
    // A fresh context answers a handle of its own for the one-pixel bitmap it starts with.
    return previous ? to_handle<HGDIOBJ>(previous) : to_handle<HGDIOBJ>(handle_id(dc));
}

namespace {

// The section selected into a memory context, or null.
dib_section* selected_section(HDC dc) {
    auto it = g_memory_dcs.find(handle_id(dc));
    if (it == g_memory_dcs.end() || !it->second) return nullptr;
    auto s = g_sections.find(it->second);
    return s == g_sections.end() ? nullptr : &s->second;
}

// Takes y from the top and turns it for bottom-up storage: with 10 rows, y = 0 lies in stored row
// 9. Nothing is checked here, so callers must clip x and y first.
uint8_t* section_pixel(dib_section& d, int x, int y) {
    const int rows = d.height < 0 ? -d.height : d.height;
    const int row = d.height > 0 ? rows - 1 - y : y;
    return d.bits.data() + size_t(row) * d.row_bytes + size_t(x) * size_t(d.bits_per_pixel / 8);
}

} // namespace

namespace win32 {
bool is_memory_dc(HDC dc) {
    return g_memory_dcs.count(handle_id(dc)) != 0;
}
// The view holds a raw pointer, good only while the section exists. On false the view is left
// untouched.
bool dc_section(HDC dc, section_view* out) {
    dib_section* d = selected_section(dc);
    if (!d || !out) return false;
    out->bits = d->bits.data();
    out->width = d->width;
    out->rows = d->height < 0 ? -d->height : d->height;
    out->bottom_up = d->height > 0;
    out->row_bytes = d->row_bytes;
    out->bits_per_pixel = d->bits_per_pixel;
    return true;
}
} // namespace win32

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int source_x, int source_y,
            DWORD rop) {
    if (rop != SRCCOPY || width <= 0 || height <= 0) return FALSE;
    dib_section* into = selected_section(destination);
    dib_section* from = selected_section(source);
    if (into && from) {
        // Between two memory contexts: pixel by pixel, the top byte too when both hold 32 bits.
        const int into_rows = into->height < 0 ? -into->height : into->height;
        const int from_rows = from->height < 0 ? -from->height : from->height;
        for (int j = 0; j < height; ++j) {
            const int ty = y + j, fy = source_y + j;
            // Clipping is done per row and per pixel, so a rectangle partly outside either side
            // copies just the overlap and the call still succeeds.
            if (ty < 0 || ty >= into_rows || fy < 0 || fy >= from_rows) continue;
            for (int i = 0; i < width; ++i) {
                const int tx = x + i, fx = source_x + i;
                if (tx < 0 || tx >= into->width || fx < 0 || fx >= from->width) continue;
                uint8_t* t = section_pixel(*into, tx, ty);
                const uint8_t* f = section_pixel(*from, fx, fy);
                t[0] = f[0];
                t[1] = f[1];
                t[2] = f[2];
                if (into->bits_per_pixel == 32) t[3] = from->bits_per_pixel == 32 ? f[3] : 0;
            }
        }
        return TRUE;
    }
    // One side a memory context, the other a window's client area.
    dib_section* section = into ? into : from;
    // The side without a section is taken for the window, in either direction.
    HDC window_dc = into ? source : destination;
    if (!section) return FALSE;
    HWND h = win32_dc_window(window_dc);
    win32_surface surface{};
    if (!h || !win32_get_surface(h, &surface)) return FALSE;
    const int section_rows = section->height < 0 ? -section->height : section->height;
    const int sx = into ? x : source_x, sy = into ? y : source_y; // in the section
    const int wx = into ? source_x : x, wy = into ? source_y : y; // in the client area
    const int bytes = section->bits_per_pixel / 8;
    for (int j = 0; j < height; ++j) {
        const int cy = wy + j, ry = sy + j;
        if (cy < 0 || cy >= surface.client_height || ry < 0 || ry >= section_rows) continue;
        // Client coordinates are shifted by the client area's origin in the surface. The stride
        // counts pixels, as it is added to a 32-bit pointer.
        uint32_t* row = surface.pixels + size_t(surface.client_y + cy) * size_t(surface.stride);
        for (int i = 0; i < width; ++i) {
            const int cx = wx + i, rx = sx + i;
            if (cx < 0 || cx >= surface.client_width || rx < 0 || rx >= section->width) continue;
            uint32_t& p = row[surface.client_x + cx];
            uint8_t* q = section_pixel(*section, rx, ry);
            if (into) {
                q[0] = uint8_t(p);
                q[1] = uint8_t(p >> 8);
                q[2] = uint8_t(p >> 16);
                if (bytes == 4) q[3] = 0;
            } else {
                // The surface pixel keeps its own top byte; only the colour comes from the
                // section.
                p = (p & 0xFF000000u) | uint32_t(q[0]) | (uint32_t(q[1]) << 8) | (uint32_t(q[2]) << 16);
            }
        }
    }
    return TRUE;
}

// Works in 64 bits on magnitudes and puts the sign back, so halves round away from zero:
// MulDiv(-7, 1, 2) takes (7 + 1) / 2 = 4 and gives -4. A zero divisor or a result outside 32 bits
// gives -1, which can also be a true result.
int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const int64_t product = int64_t(a) * int64_t(b);
    const int64_t magnitude = (std::llabs(product) + std::llabs(int64_t(c)) / 2) / std::llabs(int64_t(c));
    const int64_t result = (product < 0) != (c < 0) ? -magnitude : magnitude;
    if (result > INT32_MAX || result < INT32_MIN) return -1;
    return int(result);
}
