#pragma once
// The Layers list hosted by its palette widget: the layer thumbnail list behind the interface palette
// widgets know hosted controls by.
#include <cstdint>

#include "Controls/paletted_buddy.h"
#include "Pictures/layer_thumb_list.h"

class floater_list_buddy : public CPalettedBuddy {
  public:
    bool Click(GrafPtr* port, const Rect* rect, Point local, uint32_t ticks, uint16_t modifiers) override;
    void Draw(GrafPtr* port, const Rect* rect) override;
    bool GetItemText(const Rect* rect, Point local, StringPtr out) override;
    CFloThumbList list;
};
