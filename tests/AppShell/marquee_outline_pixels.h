#pragma once
// Whether a screen pixel lies on the marching ants' outline: a set bit of the outline bitmap of the last
// build, placed in the window whose port it was drawn into.
#include <cstddef>

#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Selections/selection_marquee.h"

inline bool on_marquee_outline(WindowPtr w, int x, int y) {
    const marquee_bitmap& b = marquee_outline_bitmap();
    const Point o = port_global_origin(w);
    const int column = x - o.h - b.bounds.left, row = y - o.v - b.bounds.top;
    if (b.bits == nullptr || row < 0 || column < 0 || row >= b.bounds.bottom - b.bounds.top ||
        column >= b.bounds.right - b.bounds.left)
        return false;
    return (b.bits[size_t(row) * b.row_bytes + size_t(column >> 3)] & (0x80 >> (column & 7))) != 0;
}
