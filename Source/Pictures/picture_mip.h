#pragma once
// The reduced copies a picture that is drawn at many sizes carries in its Mip slot (a pattern, a nozzle's
// grid of images). The libraries make them; the picture's release deletes them with it.
#include <cstdint>

class IMip {
  public:
    virtual ~IMip() = default;
    // The colour at (x, y), 16.16 within tile number tile, read at a 16.16 level of reduction.
    virtual uint32_t Sample(int32_t x, int32_t y, int32_t level, int32_t tile) = 0;
};
