#pragma once
// Where the Network palette's buttons and widgets stand, from its content's corner, as its definition places
// them (Resources/network_palette.r); the colours its lights show lit (Palettes/network_element_procs.cpp);
// the items of the session's setup and connect dialogs; and whether a row of its user list shows a name on
// the screen. For the tests that drive a session from the palette by real clicks.
#include <cstdint>

#include "Platform/Win32/win32.h"
#include "support/x_screen.h"

namespace network_palette_places {

constexpr RECT kConnect{8, 8, 98, 28}, kSetup{102, 8, 192, 28}, kDisconnect{196, 8, 292, 28},
    kStartPainting{8, 32, 98, 52}, kStopPainting{102, 32, 192, 52};
constexpr RECT kGreen{8, 60, 24, 76}, kYellow{28, 60, 44, 76}, kRed{48, 60, 64, 76};
constexpr RECT kUsers{208, 84, 281, 216};
constexpr uint32_t kLitGreen = 0x00C000, kLitYellow = 0xF0C000, kLitRed = 0xE00000;

// Setup (197): the port and the user's name; Connect (198): host or join, and the password.
constexpr int16_t kSetupDialog = 197, kSetupPort = 4, kSetupName = 5;
constexpr int16_t kConnectDialog = 198, kHostChoice = 3, kJoinChoice = 4, kPassword = 6;

// A palette rectangle on the screen, the palette's content at `left`, `top`.
inline RECT on_screen(int left, int top, const RECT& r) {
    return RECT{left + r.left, top + r.top, left + r.right, top + r.bottom};
}

inline POINT middle(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Whether the light at `light` (on the screen) shows lit in that colour: the few pixels round its middle.
inline bool lit(const x_screen::screen& s, const RECT& light, uint32_t colour) {
    const POINT m = middle(light);
    return s.share(RECT{m.x - 2, m.y - 2, m.x + 2, m.y + 2},
                   [&](uint32_t p) { return (p & 0xFFFFFF) == colour; }) == 1.0;
}

// Dark pixels of text in that row (from 0) of the user list at `list` (on the screen): rows of 13 pixels
// inside the list's frame.
inline bool user_row_shown(const x_screen::screen& s, const RECT& list, int row) {
    constexpr int kRow = 13;
    const RECT r{list.left + 2, list.top + 2 + row * kRow, list.right - 2, list.top + 2 + (row + 1) * kRow};
    return s.share(r, [](uint32_t p) { return (p & 0xFF) < 0x80 && (p >> 8 & 0xFF) < 0x80; }) > 0.02;
}

} // namespace network_palette_places
