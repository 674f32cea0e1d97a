#pragma once
// What the scenarios look for on the screen of the program they drive: the splash and the welcome screen
// (centred on the 1280x800 screen), the palettes' card title bars, the front document's canvas (the white
// paper of a new picture) or an area of one colour, a window's title bar in the active caption colour,
// and how much two screens agree over a rectangle.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Platform/Win32/win32_constants.h"
#include "support/x_screen.h"

namespace acceptance {

inline bool near(uint32_t a, uint32_t b, int tolerance = 12) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}
inline int channel(uint32_t p, int shift) {
    return int((p >> shift) & 0xFF);
}

// The splash: its cream lower band (below the picture, around the status text) across its width.
inline bool splash_shown(const x_screen::screen& s) {
    return s.share(RECT{340, 480, 940, 620}, [](uint32_t p) { return near(p, 0xF8F2E6); }) > 0.8;
}
// The welcome screen: its two cream pages side by side (their lower parts, where no text is).
inline bool welcome_shown(const x_screen::screen& s) {
    auto cream = [](uint32_t p) { return near(p, 0xFBF8F2); };
    return s.share(RECT{290, 605, 590, 625}, cream) > 0.8 && s.share(RECT{690, 460, 990, 625}, cream) > 0.8 &&
           !near(s.at(640, 600), 0xFBF8F2);
}

// A card's title bar in a card palette: a dark line at least 200 pixels long, another 17 pixels below from
// the same place, the bar between in the open card's dark grey or the closed card's face.
struct card_bar {
    RECT r{}; // the two lines included
    bool open = false;
};
inline std::vector<card_bar> card_bars(const x_screen::screen& s) {
    constexpr uint32_t line = 0x404040, open_face = 0x808080, closed_face = 0xD4D0C8;
    std::vector<card_bar> out;
    for (int y = 0; y + 17 < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            if (s.at(x, y) != line || s.at(x - 1, y) == line) continue;
            int end = x;
            while (end < s.width && s.at(end, y) == line && s.at(end, y + 17) == line)
                ++end;
            if (end - x < 200) {
                x = end;
                continue;
            }
            const uint32_t inside = s.at(x + (end - x) / 2, y + 9);
            if (inside == open_face || inside == closed_face)
                out.push_back(card_bar{RECT{x, y, end, y + 18}, inside == open_face});
            x = end;
        }
    return out;
}

// The area whose pixels pass `is` (a colour test): the longest run of them in any row between the bar and
// the foot (every `step`th row looked at), grown down and up while the run's middle column passes. False
// when the run is narrower than least_width or the area lower than least_height.
template <typename Is>
inline bool find_area(const x_screen::screen& s, Is is, int step, int least_width, int least_height,
                      RECT* out) {
    int best = 0, best_y = 0, best_x = 0;
    for (int y = 100; y < s.height - 20; y += step)
        for (int x = 0; x < s.width;) {
            if (!is(s.at(x, y))) {
                ++x;
                continue;
            }
            int end = x;
            while (end < s.width && is(s.at(end, y)))
                ++end;
            if (end - x > best) best = end - x, best_y = y, best_x = x;
            x = end;
        }
    if (best < least_width) return false;
    const int mid = best_x + best / 2;
    int top = best_y, bottom = best_y;
    while (top > 0 && is(s.at(mid, top - 1)))
        --top;
    while (bottom < s.height && is(s.at(mid, bottom)))
        ++bottom;
    *out = RECT{best_x, top, best_x + best, bottom};
    return bottom - top >= least_height;
}

// The white paper of the front document: the white area at least 100 pixels wide and high.
inline bool find_canvas(const x_screen::screen& s, RECT* out) {
    return find_area(
        s, [](uint32_t p) { return p == 0xFFFFFF; }, 4, 100, 100, out);
}

// Title bars in the active caption colour below the frame's own (dialogs, the front document): each run
// of it at least `least` pixels wide (a menu's highlighted row, in the same colour, is narrower than 350),
// taken once at its top row.
inline std::vector<RECT> caption_bars(const x_screen::screen& s, int least = 350) {
    const uint32_t caption = x_screen::rgb_of(COLOR_ACTIVECAPTION);
    std::vector<RECT> out;
    for (int y = 30; y < s.height; ++y)
        for (int x = 0; x < s.width;) {
            if (s.at(x, y) != caption || s.at(x, y - 1) == caption) {
                ++x;
                continue;
            }
            int end = x;
            while (end < s.width && s.at(end, y) == caption)
                ++end;
            if (end - x >= least) {
                int bottom = y;
                while (bottom < s.height && s.at(x, bottom) == caption)
                    ++bottom;
                if (bottom - y >= 12) out.push_back(RECT{x, y, end, bottom});
            }
            x = end;
        }
    return out;
}
// A caption bar of `after` that `before` did not have (a window that came up); false when none did.
inline bool new_caption(const x_screen::screen& before, const x_screen::screen& after, RECT* out,
                        int least = 350) {
    for (const RECT& a : caption_bars(after, least)) {
        bool old = false;
        for (const RECT& b : caption_bars(before, least))
            old = old || (a.left == b.left && a.top == b.top && a.right == b.right);
        if (!old) {
            *out = a;
            return true;
        }
    }
    return false;
}

using x_screen::share_same;
// The count of the rectangle's pixels that are not white (paint on the paper).
inline int painted(const x_screen::screen& s, const RECT& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += s.at(x, y) != 0xFFFFFF;
    return n;
}

} // namespace acceptance
