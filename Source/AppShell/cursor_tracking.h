#pragma once
// The cursor region the main loop waits with, the hover work of idle passes, and small window services
// of the child window procedure.
#include <cstdint>

#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32_types.h"

// The six regions of cursor tracking, made at start-up (the first a copy of the desktop region) and freed
// at quit. Index 1 is the scratch region, 2 the cursor region of the main loop, 3 the accumulated region.
bool create_shell_regions();
void free_shell_regions();
RgnHandle shell_region(int index);

// Lets the windows narrow the cursor region for a point (v high, h low).
void update_cursor_region(uint32_t point);
// Hover work of an idle pass; returns the ticks the loop may sleep (100, 17, 3 or 1).
int16_t track_mouse_idle(event_record* event);
// Draws a child window's update area at once (repaints during modal loops).
void update_child_window(WindowPtr window);
// Sets the minimum tracking size of a full-size-only document window; true when it did.
bool document_window_min_size(HWND window, MINMAXINFO* minmax);
void bring_window_record_to_front(WindowPtr window);

inline uint32_t pack_point(Point p) { return (uint32_t(uint16_t(p.v)) << 16) | uint16_t(p.h); }
inline Point unpack_point(uint32_t packed) { return Point{int16_t(packed >> 16), int16_t(packed & 0xFFFF)}; }
