/*
 * Measures how far a point lies from a shape's outline in picture units and turns the result into
 * window pixels only for the final comparison. shape_hit_test asks shape_path_distance, which
 * takes the minimum of segment_point_distance over the path; that flattens each cubic and hands
 * its longer pieces to piece_point_distance. distance_to_segment stands apart and works in plain
 * doubles.
 */
#include "Shapes/shape_hit_test.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Base/current_document.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Shapes/curve_flattening.h"
#include "Shapes/shape_layer.h"

namespace {

constexpr Fixed kHitFlatness = 0x10000; // 1 pixel
constexpr Fixed kZoomOne = 0x10000;

// Pixels back to 16.16: times 65536, plus a half, truncated.
Fixed to_fixed(double pixels) {
    const double v = std::trunc(pixels * 65536.0 + 0.5);
    // Held at the largest value because a distance across the full coordinate range does not fit
    // 16.16.
    return v >= double(kNoPathDistance) ? kNoPathDistance : static_cast<Fixed>(v);
}

Fixed point_distance(FixedPoint a, FixedPoint b) {
    // Widened to double before subtracting, since the difference of two far-apart coordinates can
    // overflow 32 bits.
    const double dh = (static_cast<double>(a.h) - b.h) / 65536.0, dv = (static_cast<double>(a.v) - b.v) / 65536.0;
    return to_fixed(std::sqrt(dh * dh + dv * dv));
}

} // namespace

Fixed piece_point_distance(FixedPoint s, FixedPoint e, FixedPoint p) {
    const double sh = s.h / 65536.0, sv = s.v / 65536.0, eh = e.h / 65536.0, ev = e.v / 65536.0;
    const double ph = p.h / 65536.0, pv = p.v / 65536.0;
    // The line dv·h + dhn·v + k = 0 through s and e.
    const double dv = ev - sv, dhn = sh - eh;
    // Both ends coincide, so there is no line and the division below would be by zero.
    if (dv == 0.0 && dhn == 0.0) return point_distance(s, p);
    const double k = -(sh * dv + sv * dhn);
    double vf = -(dv * (ph * dhn - dv * pv) + dhn * k) / (dhn * dhn + dv * dv);
    // Holding v to the piece also holds h, which is derived from it. For s (0,0), e (4,4) and p
    // (10,2) the foot is at v 6, held to 4, which gives h 4: the end e.
    vf = std::clamp(vf, std::min(sv, ev), std::max(sv, ev));
    // A horizontal piece: the foot's h is the point's, held to the piece.
    const double hf = dv != 0.0 ? (vf * (-dhn) - k) / dv : std::clamp(ph, std::min(sh, eh), std::max(sh, eh));
    return point_distance(FixedPoint{to_fixed(hf), to_fixed(vf)}, p);
}

Fixed segment_point_distance(const path_point& point, const path_point& next, FixedPoint p, Fixed threshold) {
    const int16_t n = flatten_cubic(point.anchor, point.control1, point.control2, next.anchor, kHitFlatness);
    const FixedPoint* f = flattened_points();
    // Without the flattening buffers the segment is its chord.
    if (n < 1 || f == nullptr) return piece_point_distance(point.anchor, next.anchor, p);
    // The buffer is shared: keep the points while measuring.
    const std::vector<FixedPoint> flat(f, f + n);
    Fixed best = kNoPathDistance;
    for (int16_t k = 0; k < n; ++k) {
        const bool last = k + 1 == n;
        // The last point starts no piece, so it is measured as a point.
        const Fixed d = last || point_distance(flat[size_t(k)], flat[size_t(k) + 1]) <= threshold
                            ? point_distance(flat[size_t(k)], p)
                            : piece_point_distance(flat[size_t(k)], flat[size_t(k) + 1], p);
        best = std::min(best, d);
    }
    return best;
}

Fixed shape_path_distance(const shape_layer* shape, FixedPoint point, Fixed threshold) {
    const path_point* p = shape != nullptr ? shape_points(shape) : nullptr;
    const int32_t count = p != nullptr ? shape->point_count : 0;
    // Only the records the block holds are read, whatever the count says.
    if (count < 1 || shape_points_held(shape) < count + 1) return kNoPathDistance;
    // Three anchors give three segments when closed and two when open; a single open anchor gives
    // none.
    const int32_t segments = shape_is_open(shape) ? count - 1 : count;
    Fixed best = kNoPathDistance;
    for (int32_t i = 0; i < segments; ++i)
        best = std::min(best, segment_point_distance(p[i], p[i + 1 < count ? i + 1 : 0], point, threshold));
    return best;
}

bool shape_hit_test(const shape_layer* shape, FixedPoint point, Fixed threshold, bool include_hidden) {
    if (shape == nullptr) return false;
    if ((shape->flags & layer_flag_hidden) && !include_hidden) return false;
    const Fixed d = shape_path_distance(shape, point, threshold);
    // Caught before scaling, which could turn the marker into an ordinary distance.
    if (d == kNoPathDistance) return false;
    const Fixed zoom = current_canvas != nullptr && current_canvas->zoom > 0 ? current_canvas->zoom : kZoomOne;
    // At zoom 2.0 a distance of 8 becomes 16 and is a hit for a threshold of 20; a distance of 10
    // becomes 20 and is not.
    return fixed_mul(d, zoom) < threshold;
}

double distance_to_segment(double x, double y, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    if (length2 == 0.0) return std::hypot(x - bx, y - by);
    // The position along the segment, 0 at a and 1 at b; clamping makes points beyond an end
    // measure to that end.
    const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / length2, 0.0, 1.0);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}
