// Feedback drawn on the screen itself in exclusive or, over every window (the window layer's drag
// outlines): a set of screen pixels inverted in the 8 by 8 grey pattern when the frame is composed.
// The windows' surfaces are never touched, so the feedback leaves nothing behind when it goes.
#include "Platform/Win32/win32_internal.h"

#include <algorithm>

namespace win32 {

namespace {
struct xor_overlay {
    int width = 0, height = 0;
    std::vector<uint8_t> toggled; // one byte per screen pixel, 1 when inverted
    size_t count = 0;             // pixels inverted
};
xor_overlay g_overlay;
} // namespace

void apply_screen_xor(uint32_t* frame, int width, int height, int stride) {
    if (g_overlay.count == 0) return;
    const int w = std::min(width, g_overlay.width), h = std::min(height, g_overlay.height);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (g_overlay.toggled[size_t(y) * size_t(g_overlay.width) + size_t(x)] && ((x + y) & 1) == 0)
                frame[size_t(y) * size_t(stride) + size_t(x)] ^= 0xFFFFFF;
}

void reset_screen_xor() {
    g_overlay = xor_overlay();
}

} // namespace win32

using namespace win32;

void win32_xor_screen_rects(const RECT* rects, int count) {
    if (!rects || count <= 0) return;
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    if (width <= 0 || height <= 0) return;
    if (g_overlay.width != width || g_overlay.height != height) {
        g_overlay = xor_overlay();
        g_overlay.width = width;
        g_overlay.height = height;
        g_overlay.toggled.assign(size_t(width) * size_t(height), 0);
    }
    for (int i = 0; i < count; ++i) {
        const int left = std::max<int>(rects[i].left, 0), top = std::max<int>(rects[i].top, 0);
        const int right = std::min<int>(rects[i].right, width),
                  bottom = std::min<int>(rects[i].bottom, height);
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                uint8_t& t = g_overlay.toggled[size_t(y) * size_t(width) + size_t(x)];
                t ^= 1;
                if (t)
                    ++g_overlay.count;
                else
                    --g_overlay.count;
            }
    }
    mark_frame_dirty();
}

size_t win32_screen_xor_pixels() {
    return g_overlay.count;
}
