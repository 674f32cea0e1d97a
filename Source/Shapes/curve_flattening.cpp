#include "Shapes/curve_flattening.h"

#include "DrawKit/bezier_flattener.h"
#include "Shapes/shape_startup.h"

void flatten_curve_segment(const FixedPoint& anchor, const FixedPoint& control_out,
                           const FixedPoint& control_in, const FixedPoint& end, Fixed tolerance) {
    if (!init_shape_buffers()) return;
    bezier_flattener->Flatten(anchor, control_out, control_in, end, tolerance);
}

void flattened_curve_points(int16_t& count, FixedPoint*& points) {
    count = 0;
    points = nullptr;
    if (bezier_flattener == nullptr) return;
    bezier_flattener->GetPoints(count, points);
    if (count < 0 || points == nullptr) count = 0;
}
