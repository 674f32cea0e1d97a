#pragma once
// The Layers list hosted by its palette widget: the layer thumbnail list behind the interface palette
// widgets know hosted controls by.
#include <cstdint>

#include "Controls/paletted_buddy.h"
#include "Pictures/layer_thumb_list.h"

class floater_list_buddy : public CPalettedBuddy {
  public:
    floater_list_buddy();
    ~floater_list_buddy() override;
    floater_list_buddy(const floater_list_buddy&) = delete;
    floater_list_buddy& operator=(const floater_list_buddy&) = delete;
    bool Click(GrafPtr* port, const Rect* rect, Point local, uint32_t ticks, uint16_t modifiers) override;
    void Draw(GrafPtr* port, const Rect* rect) override;
    bool GetItemText(const Rect* rect, Point local, StringPtr out) override;
    CFloThumbList list;
};

// The newest list object a palette hosts, or null when none lives.
floater_list_buddy* live_floater_list_buddy();
