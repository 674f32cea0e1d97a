#pragma once
// Impasto depth painted by dabs: a variant whose depth mask draws depth raises the target's depth plane
// under each dab by the dab's coverage and depth (carves with Subtract, turns the profile over with
// Invert); the profile comes from the dab, the paper grain or the picture's luminance as the variant's
// depth type says, smoothing softens it and plow pushes the depth that is there out to the dab's rim.
#include <cstdint>

#include "Platform/Daubery/engine_records.h"

struct BrushVariant;
struct DabInstance;

// Depth plane values: 0 .. 0xFFFF, 0x8000 flat.
constexpr uint32_t kFlatDepth = 0x8000;
// How far a full-coverage dab of depth 1 raises the plane above flat (or carves below it).
constexpr float kDepthPerUnit = 16384.0f;

class DepthDab {
  public:
    // Prepares one dab; false when the variant draws no depth or the target has no depth plane. The
    // tiles the dab's rectangle reaches join the stroke's undo step first when it is open.
    bool begin(const BrushVariant& v, const DabInstance& d, const EngineDabTarget& target, int x0, int y0,
               int x1, int y1);
    // Lays the dab's depth along row y from column x0: coverage the dab's shaped coverage (0..1) of n
    // pixels; grain the paper values (0..255, null without paper); colours the target's pixels before the
    // dab (for the luminance profile). True when a depth value changed.
    bool row(int y, int x0, int n, const float* coverage, const uint8_t* grain, const uint32_t* colours);
    // Whether the variant also draws colour (otherwise the colour stays).
    bool draws_colour() const { return colour_; }

  private:
    IPictureDatabase* db_ = nullptr;
    int16_t type_ = 0;
    bool subtract_ = false, invert_ = false, colour_ = true;
    float amount_ = 0.0f, smoothing_ = 0.0f, plow_ = 0.0f;
};
