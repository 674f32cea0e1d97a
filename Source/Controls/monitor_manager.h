#pragma once
// The work areas of the display monitors and the placement questions the program's windows ask.
#include <vector>

#include "Platform/DAR32_14/dar_types.h"
#include "Platform/Win32/win32_types.h"

class MonitorManager {
  public:
    static MonitorManager& Instance();
    // Re-reads the monitors, hands them to the window layer and refreshes the desktop bounds.
    void Rebuild();
    void Setup() { Rebuild(); }
    int Count() const { return static_cast<int>(monitors_.size()); }
    const Rect* GetMonitorRect(int index) const;
    // The work area that overlaps the rectangle most (the earlier of equals); the first when none does;
    // the desktop bounds while no monitor is known.
    const Rect* FindMonitorForRect(const Rect& r) const;
    const Rect* GetCurrentMonitorRect() const;
    // Moves the rectangle, without resizing it, onto its monitor (its right and bottom edges win for one
    // larger than the monitor); true when it moved.
    bool ClampRect(Rect& r) const;
    // Moves the rectangle back onto the desktop: with fully, whenever part of it is off the desktop;
    // without, only when none of it is on the desktop. True when it moved.
    bool EnsureOnDesktop(Rect& r, bool fully) const;
    // Centres the window on the current monitor without resizing it.
    void CenterWindow(HWND window) const;
    // The work areas as a test gives them (Rebuild reads them from the system).
    void SetMonitorRectsForTesting(const std::vector<Rect>& rects) { monitors_ = rects; }

  private:
    MonitorManager() = default;
    std::vector<Rect> monitors_;
};

// The bounding box of the window layer's desktop region, refreshed by MonitorManager::Rebuild.
extern Rect desktop_bounds;
