#pragma once
// The X server's screen as the tests under Xvfb read it back: the pixels, one pixel with a guard for places
// off the screen, the share of a rectangle that passes a test, a read that waits until the server has
// finished drawing, and the picture written into the build folder for a person to look at. The folder's
// test program builds the read-back itself (support/x_screen_grab_impl.h through a one-line source).
#include "Platform/Win32/win32.h"

#include <cstdint>
#include <string>
#include <vector>

#include "support/x_screen_grab.h"
#include "Platform/Display/display.h"
#include "Platform/Display/headless_presenter.h"

namespace x_screen {

// A system colour of the window layer as 0x00RRGGBB.
inline uint32_t rgb_of(int index) {
    const DWORD bgr = GetSysColor(index);
    return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
}

struct screen {
    int width = 0, height = 0;
    std::vector<uint32_t> px;
    bool grab() { return grab_x_screen(&px, &width, &height); }
    // Reads again until two reads in a row agree (the server has drawn what it was sent), at most `tries`
    // reads `pause` apart; false when no server answers.
    template <typename Pause> bool grab_settled(Pause pause, int tries = 50) {
        if (!grab()) return false;
        for (int i = 0; i < tries; ++i) {
            pause();
            std::vector<uint32_t> before = px;
            if (!grab()) return false;
            if (px == before) return true;
        }
        return true;
    }
    uint32_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0xFF000000u;
        return px[size_t(y) * size_t(width) + size_t(x)];
    }
    template <typename Test> double share(const RECT& r, Test test) const {
        int all = 0, found = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                ++all;
                found += test(at(x, y));
            }
        return all ? double(found) / all : 0.0;
    }
    bool write(const char* name) const {
        return !px.empty() && display::write_png_file(std::string(GESSARY_BUILD_DIR) + "/" + name, px.data(),
                                                      width, height, width);
    }
};

// Reads the screen into s until test(s) holds, at most `tries` reads with a pause after each; the last
// read stays in s. The waits of the tests that look for what they need on the screen.
template <typename Test, typename Pause> bool wait_for(screen* s, Test test, int tries, Pause pause) {
    for (int i = 0; i < tries; ++i) {
        if (s->grab() && test(*s)) return true;
        pause();
    }
    return false;
}

// The share of the rectangle's pixels that are the same on both screens.
inline double share_same(const screen& a, const screen& b, const RECT& r) {
    int all = 0, same = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            ++all;
            same += a.at(x, y) == b.at(x, y);
        }
    return all ? double(same) / all : 0.0;
}

// The rectangle around every pixel from row `from` down that differs between the two screens: a window
// that came up there (a drop-down list below its control); empty when nothing differs.
inline RECT changed_below(const screen& before, const screen& now, int from) {
    RECT r{now.width, now.height, 0, 0};
    for (int y = from < 0 ? 0 : from; y < before.height && y < now.height; ++y)
        for (int x = 0; x < before.width && x < now.width; ++x)
            if (before.at(x, y) != now.at(x, y)) {
                if (x < r.left) r.left = x;
                if (y < r.top) r.top = y;
                if (x + 1 > r.right) r.right = x + 1;
                if (y + 1 > r.bottom) r.bottom = y + 1;
            }
    return r.right > r.left ? r : RECT{};
}

} // namespace x_screen
