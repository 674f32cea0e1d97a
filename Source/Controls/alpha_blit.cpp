#include "Controls/alpha_blit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Base/app_globals.h"
#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Win32/win32.h"
#include "Platform/Win32/win32_constants.h"

namespace {

using alpha_blend_proc = BOOL (*)(HDC, int, int, int, int, HDC, int, int, int, int, uint32_t);

bool g_alpha_blend_looked_up = false;
alpha_blend_proc g_alpha_blend = nullptr;
int32_t g_alpha_blend_lookups = 0;

constexpr int32_t kBlockHeader = int32_t(sizeof(Rect));

} // namespace

int32_t pixel_block_bytes(const Rect& bounds) {
    const int32_t rows = bounds.bottom - bounds.top, columns = bounds.right - bounds.left;
    if (rows <= 0 || columns <= 0) return 0;
    // A stored Rect may be up to 65535 on a side, whose byte count does not fit 32 bits; no block can
    // hold it.
    const int64_t bytes = kBlockHeader + int64_t(rows) * columns * 4;
    return bytes > INT32_MAX ? 0 : int32_t(bytes);
}

bool pixel_block_bounds(pixel_handle block, Rect* bounds) {
    if (!block || !*block || get_handle_size(block) < kBlockHeader) return false;
    Rect r{};
    std::memcpy(&r, *block, sizeof r);
    const int32_t needed = pixel_block_bytes(r);
    if (needed == 0 || get_handle_size(block) < needed) return false;
    if (bounds) *bounds = r;
    return true;
}

void AlphaBlit(WindowPtr window, pixel_handle block, const Rect* destination, const Rect* clip,
               uint32_t opacity) {
    if (!window || !destination || !clip || !block || !*block) return;
    Rect visible{};
    if (!rect_intersect(*destination, *clip, &visible)) return;
    Rect bounds{};
    // A block that does not hold the pixels of its own Rect is skipped, never read past its end.
    if (!pixel_block_bounds(block, &bounds)) return;
    if (bounds.bottom - bounds.top != destination->bottom - destination->top ||
        bounds.right - bounds.left != destination->right - destination->left) {
        show_text_alert("AlphaBlit: size mismatch");
        return;
    }
    saved_port keep;
    set_port(window);
    const int width = visible.right - visible.left, height = visible.bottom - visible.top;
    // The visible part in the window's client coordinates.
    const int client_x = visible.left - window->port_rect.left,
              client_y = visible.top - window->port_rect.top;
    HDC port_dc = GetDC(window->native);
    if (!port_dc) return;
    HDC memory = CreateCompatibleDC(port_dc);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = memory ? CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (!memory || !section || !bits) {
        if (section) DeleteObject(section);
        if (memory) DeleteDC(memory);
        ReleaseDC(window->native, port_dc);
        return;
    }
    HGDIOBJ previous = SelectObject(memory, section);
    BitBlt(memory, 0, 0, width, height, port_dc, client_x, client_y, SRCCOPY);

    lock_handle(block);
    const auto* pixels = reinterpret_cast<const uint32_t*>(*block + kBlockHeader);
    const int block_columns = bounds.right - bounds.left;
    const size_t row_bytes = size_t(((width * 24 + 31) / 32) * 4);
    auto* out = static_cast<uint8_t*>(bits);
    for (int y = 0; y < height; ++y) {
        // Rows of the section run bottom-up.
        uint8_t* row = out + size_t(height - 1 - y) * row_bytes;
        const uint32_t* from = pixels + size_t(visible.top - destination->top + y) * size_t(block_columns) +
                               size_t(visible.left - destination->left);
        for (int x = 0; x < width; ++x) {
            const uint32_t s = from[x];
            int32_t alpha = int32_t((65535u - (s >> 24) * 257u) >> 1);
            if (opacity != 0) alpha = int32_t((opacity * uint32_t(alpha)) >> 16);
            if (alpha == 0) continue;
            uint8_t* b = row + size_t(x) * 3;
            for (int c = 0; c < 3; ++c) {
                const int32_t source = int32_t((s >> (8 * c)) & 0xFF), below = b[c];
                const int32_t difference = (source - below) * alpha + 0x4000;
                // Floor division: the difference may be negative.
                const int32_t step = difference >= 0 ? difference / 32768 : -((-difference + 32767) / 32768);
                b[c] = uint8_t(below + step);
            }
        }
    }
    unlock_handle(block);

    BitBlt(port_dc, client_x, client_y, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteObject(section);
    DeleteDC(memory);
    ReleaseDC(window->native, port_dc);
}

void draw_alpha_picture(int16_t id, const Rect* rect, const Rect* clip, WindowPtr window) {
    draw_alpha_resource(four_cc("PIKT"), id, rect, clip, window);
}

void draw_alpha_resource(uint32_t type, int16_t id, const Rect* rect, const Rect* clip, WindowPtr window) {
    if (!rect || !clip || !window) return;
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(g_app.main_resource_file);
    Handle block = get_current_file_resource(type, id);
    set_current_resource_file(saved);
    Rect bounds{};
    if (pixel_block_bounds(block, &bounds)) {
        const int16_t rows = int16_t(bounds.bottom - bounds.top),
                      columns = int16_t(bounds.right - bounds.left);
        const int16_t top = int16_t(std::max(0, rect->bottom - rect->top - rows) >> 1);
        const int16_t left = int16_t(std::max(0, rect->right - rect->left - columns) >> 1);
        const Rect at{int16_t(rect->top + top), int16_t(rect->left + left), int16_t(rect->top + top + rows),
                      int16_t(rect->left + left + columns)};
        AlphaBlit(window, block, &at, clip, 0);
    }
    if (block) release_resource(block);
}

int32_t alpha_blend(HDC destination, int x, int y, int width, int height, HDC source, int source_x,
                    int source_y, int source_width, int source_height, uint32_t blend_function) {
    if (!g_alpha_blend_looked_up) {
        g_alpha_blend_looked_up = true;
        ++g_alpha_blend_lookups;
        // A looked-up entry comes untyped; it is cast through the generic function pointer type.
        if (HMODULE library = LoadLibraryA("Msimg32.dll"))
            g_alpha_blend = reinterpret_cast<alpha_blend_proc>(
                reinterpret_cast<void (*)()>(GetProcAddress(library, "AlphaBlend")));
    }
    if (!g_alpha_blend) return -1;
    return g_alpha_blend(destination, x, y, width, height, source, source_x, source_y, source_width,
                         source_height, blend_function);
}

int32_t alpha_blend_library_lookups() {
    return g_alpha_blend_lookups;
}
