#pragma once
// The work areas of the display monitors and the placement questions the program's windows ask.
#include <vector>

#include "Platform/DAR32_14/dar_types.h"

class MonitorManager {
public:
    static MonitorManager& Instance();
    // Re-reads the monitors, hands them to the window layer and refreshes the desktop bounds.
    void Rebuild();
    void Setup() { Rebuild(); }
    int Count() const { return static_cast<int>(monitors_.size()); }
    const Rect* GetMonitorRect(int index) const;
    // The work area that overlaps the rectangle most; the first when none does; null when there is none.
    const Rect* FindMonitorForRect(const Rect& r) const;
    const Rect* GetCurrentMonitorRect() const;

private:
    MonitorManager() = default;
    std::vector<Rect> monitors_;
};

// The bounding box of the window layer's desktop region, refreshed by MonitorManager::Rebuild.
extern Rect desktop_bounds;
