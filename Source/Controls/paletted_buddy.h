#pragma once
// What a palette rectangle widget hosts: a control drawn inside the widget's rectangle that takes its
// presses, help texts and size changes. Palette widgets know only this interface.
#include <cstdint>

#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_types.h"

class CPalettedBuddy {
  public:
    virtual ~CPalettedBuddy() = default;
    // A press at a local point inside rect of the palette window's port; true when handled.
    virtual bool Click(GrafPtr* port, const Rect* rect, Point local, uint32_t ticks, uint16_t modifiers) = 0;
    // Draws into rect with the palette window's port current and the clip set to the rectangle.
    virtual void Draw(GrafPtr* port, const Rect* rect) = 0;
    // The length-prefixed help text for a point into out; true when there is one.
    virtual bool GetItemText(const Rect* rect, Point local, StringPtr out) = 0;
    // After the widget was resized by (dh, dv).
    virtual void Resized(int16_t dh, int16_t dv) {
        (void)dh;
        (void)dv;
    }
};
