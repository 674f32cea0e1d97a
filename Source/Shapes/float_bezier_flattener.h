#pragma once
// Flattens float cubics by midpoint subdivision of fixed greatest depth into a buffer of its own, so
// that flattening allocates nothing. The program shares one instance. Its frames are room for one frame
// of the halving per level; the halving itself keeps its pieces on the call stack, in registers.
#include <cstdint>

#include "Shapes/float_geometry.h"

struct bezier_frame {
    int16_t state; // 1 new, 2 first half under way, 3 second half under way
    float_point piece[4];
    float_point midpoint;
    float_point second_control1, second_control2; // of the second half
};

struct float_bezier_flattener {
    uint8_t spare;
    float_point* points;  // 2^level + 6 points
    bezier_frame* frames; // level frames
    int16_t count;        // points of the last flattening; -1 before the first
    int16_t level;        // the depth the buffers were made for; -1 before
};

// The flattener every user of float cubics shares; null until first made.
extern float_bezier_flattener* shared_bezier_flattener;

// Deepest level a flattener takes: its point count is 16-bit.
constexpr int16_t kMaxBezierFlattenerLevel = 14;

void init_bezier_flattener(float_bezier_flattener* f);
// Buffers for a level of 1 to kMaxBezierFlattenerLevel; true at once when they are there already. On
// failure no buffer is left and the level stays.
bool reserve_bezier_flattener(float_bezier_flattener* f, int16_t level);
// The polyline of p0 .. p3 with each piece within tolerance of its chord, at most level - 1 halvings
// deep; a segment whose controls lie on its ends gives p0 and p3 alone.
void flatten_bezier(float_bezier_flattener* f, float_point p0, float_point p1, float_point p2, float_point p3,
                    float tolerance);
// The points after p0 of the polyline flatten_bezier makes, handed to emit(float_point) in order along
// the curve (p3 last), at most level - 1 halvings deep: for a caller that walks them once and needs no
// buffer. flatten_bezier is this with the points written into its own.
template <typename Emit>
void flatten_bezier_points(float_point p0, float_point p1, float_point p2, float_point p3, float tolerance,
                           int16_t level, Emit&& emit);
// The points of the last flattening, p0 first and p3 last.
int16_t get_flattened_points(const float_bezier_flattener* f, const float_point** points);
void free_bezier_flattener_buffers(float_bezier_flattener* f);
// Frees the buffers; bit 0 of free_flag also frees a flattener made by ensure_shared_bezier_flattener.
void delete_bezier_flattener(float_bezier_flattener* f, uint32_t free_flag);
// The shared flattener at level 9, made on first use; null when memory cannot be had (a later call
// tries again).
float_bezier_flattener* ensure_shared_bezier_flattener();

namespace bezier_halving {

inline bool same_point(float_point a, float_point b) {
    return a.x == b.x && a.y == b.y;
}

// One piece: halved when it is the whole segment (every segment is split at least once) or its middle
// lies off its chord by the tolerance or more, while the depth allows; else its middle and its end are
// the next points. The test is |cross| / length < tolerance, squared so that no root or division is
// taken for every piece; a chord of no length has no deviation to measure and counts as flat, and a
// deviation that is not a number is never below the tolerance.
template <typename Emit>
void flatten_piece(float_point p0, float_point p1, float_point p2, float_point p3, float tolerance2,
                   int32_t depth, int32_t level, Emit& emit) {
    const float_point l1 = float_midpoint(p0, p1), m = float_midpoint(p1, p2), r2 = float_midpoint(p2, p3);
    const float_point l2 = float_midpoint(l1, m), r1 = float_midpoint(m, r2), centre = float_midpoint(l2, r1);
    bool split = depth == 0;
    if (!split) {
        const float chord_x = p3.x - p0.x, chord_y = p3.y - p0.y;
        const float length2 = chord_x * chord_x + chord_y * chord_y;
        const float cross = (centre.y - p0.y) * chord_x - (centre.x - p0.x) * chord_y;
        split = length2 != 0.0f && !(cross * cross < tolerance2 * length2);
    }
    if (split && depth + 1 < level) {
        flatten_piece(p0, l1, l2, centre, tolerance2, depth + 1, level, emit);
        flatten_piece(centre, r1, r2, p3, tolerance2, depth + 1, level, emit);
        return;
    }
    emit(centre);
    emit(p3);
}

} // namespace bezier_halving

template <typename Emit>
void flatten_bezier_points(float_point p0, float_point p1, float_point p2, float_point p3, float tolerance,
                           int16_t level, Emit&& emit) {
    // A segment whose controls lie on its ends is straight.
    if (bezier_halving::same_point(p0, p1) && bezier_halving::same_point(p2, p3)) {
        emit(p3);
        return;
    }
    bezier_halving::flatten_piece(p0, p1, p2, p3, tolerance * tolerance, 0, level, emit);
}
