#pragma once
// The frame every figure drawing shares (shape_rendering.cpp, primitive_rendering.cpp): the device
// rectangle a figure may touch, the view of the destination over it, and the converter sized to it.
#include <cstdint>

#include "Base/long_rect.h"

class CPixmap;
class CScanConverterBase;
struct FixedMatrix;

// The whole destination pixels of the figure's 16.16 bounds mapped by matrix (and grown by grow on every
// side), within the clip. False when the bounds are empty (left > right or top > bottom), the mapped
// pixels have no width or height, or they miss the clip.
bool figure_device_rect(const LongRect& bounds, const FixedMatrix& matrix, int32_t grow, const LongRect& clip,
                        LongRect& device);
// view becomes the destination's pixels of the device rectangle.
void device_view(CPixmap& dst, const LongRect& device, CPixmap& view);
// Begins a drawing of the device rectangle's size by the rule.
bool begin_device(CScanConverterBase* converter, bool nonzero, const LongRect& device);
// matrix followed by the move that puts the device rectangle's top-left pixel at the origin.
FixedMatrix device_matrix(const FixedMatrix& matrix, const LongRect& device);
