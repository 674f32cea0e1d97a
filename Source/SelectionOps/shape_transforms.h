#pragma once
// Scaling, rotating and skewing the selected shape layers. Every form works from copies of the shapes
// taken when it starts, so that each new mapping is applied to the untouched geometry: the drags of the
// frame handles map the shapes again at every pointer position, the played commands once. One use is one
// undo step; the drags record their command when the mouse is released.
#include <cstdint>

#include "Base/fixed_point.h"
#include "Base/long_rect.h"

struct canvas;

enum class shape_mapping_kind : uint8_t { scale, rotation, skew };

struct shape_mapping {
    shape_mapping_kind kind = shape_mapping_kind::scale;
    bool x_on = true, y_on = true;          // scale: the axes that change
    Fixed x_factor = 0x10000, y_factor = 0x10000;
    FixedPoint anchor{};                    // the fixed point of scale and rotation; skew: the origin
    int32_t matrix[4] = {0x40000000, 0, 0, 0x40000000}; // rotation 2.30, skew 16.16 (xx, xy, yx, yy)
    FixedPoint translation{};               // skew: where the anchor goes
};
FixedPoint map_shape_point(const shape_mapping& m, FixedPoint p);

// The shapes of the selected layers (groups entered) with their copies, from set-up to finish.
class shape_transform_targets {
  public:
    // Opens the undo step tagged command, copies and saves every target; false with no target.
    bool begin(int16_t command);
    // The union of the targets' outline bounds when they were taken.
    const LongRect& bounds() const;
    // The targets, in the order they were taken, and the outline bounds of each one's copy.
    int32_t count() const;
    const LongRect& copy_bounds(int32_t i) const;
    // Maps every target from its copy; the union of the areas before and after, in whole pixels.
    Rect apply(const shape_mapping& m);
    // Frees the copies, recomputes the groups' bounds and redraws the selected layers.
    void finish();
};

// The played forms of the three transforms (the commands adjust_shape_handles, rotate_shapes and
// skew_shapes).
void scale_selected_shapes(uint8_t x_on, uint8_t y_on, Fixed x_factor, Fixed y_factor, Fixed ax, Fixed ay);
void rotate_selected_shapes(int32_t m0, int32_t m1, int32_t m2, int32_t m3, Fixed ax, Fixed ay);
void skew_selected_shapes(int32_t m0, int32_t m1, int32_t m2, int32_t m3, Fixed ax, Fixed ay);

// The tokens of the three transforms, written to every recorder.
void record_adjust_shape_handles(uint8_t x_on, uint8_t y_on, Fixed x_factor, Fixed y_factor, const FixedPoint* anchor);
void record_rotate_shapes(const int32_t* matrix, const FixedPoint* anchor);
void record_skew_shapes(const int32_t* matrix, const FixedPoint* anchor);
