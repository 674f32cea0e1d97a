#pragma once
// Flattens float cubics by midpoint subdivision of fixed greatest depth into a buffer of its own, so
// that flattening allocates nothing. The program shares one instance. Its frames are room for one frame
// of the halving per level; the halving itself keeps its pieces on the call stack, in registers.
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// flatten_piece with a piece in two registers, (p0, p1) and (p2, p3), each lane the same sums in the
// same order, so that every point comes out to the same bits; a glyph's curves are halved thousands of
// times a drawing. The three midpoints of the first halving are two sums of pairs, the next two one.
template <typename Emit>
void flatten_piece_pairs(__m128 first, __m128 last, float tolerance2, int32_t depth, int32_t level, Emit& emit) {
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 inner = _mm_shuffle_ps(first, last, _MM_SHUFFLE(1, 0, 3, 2)); // p1, p2
    const __m128 inner_half = _mm_mul_ps(inner, half);
    const __m128 left = _mm_add_ps(_mm_mul_ps(first, half), inner_half); // l1, m
    const __m128 right = _mm_add_ps(inner_half, _mm_mul_ps(last, half)); // m, r2
    const __m128 second = _mm_add_ps(_mm_mul_ps(left, half), _mm_mul_ps(right, half)); // l2, r1
    const __m128 crossed = _mm_shuffle_ps(second, second, _MM_SHUFFLE(1, 0, 3, 2));      // r1, l2
    const __m128 centre = _mm_add_ps(_mm_mul_ps(second, half), _mm_mul_ps(crossed, half)); // twice
    const __m128 end = _mm_movehl_ps(last, last);                                          // p3, p3
    bool split = depth == 0;
    if (!split) {
        const __m128 chord = _mm_sub_ps(end, first), off = _mm_sub_ps(centre, first);
        const float chord_x = _mm_cvtss_f32(chord), chord_y = _mm_cvtss_f32(_mm_shuffle_ps(chord, chord, 1));
        const float off_x = _mm_cvtss_f32(off), off_y = _mm_cvtss_f32(_mm_shuffle_ps(off, off, 1));
        const float length2 = chord_x * chord_x + chord_y * chord_y;
        const float cross = off_y * chord_x - off_x * chord_y;
        split = length2 != 0.0f && !(cross * cross < tolerance2 * length2);
    }
    if (split && depth + 1 < level) {
        flatten_piece_pairs(_mm_movelh_ps(first, left), _mm_movelh_ps(second, centre), tolerance2, depth + 1, level,
                            emit);
        flatten_piece_pairs(_mm_shuffle_ps(centre, second, _MM_SHUFFLE(3, 2, 1, 0)),
                            _mm_shuffle_ps(right, last, _MM_SHUFFLE(3, 2, 3, 2)), tolerance2, depth + 1, level, emit);
        return;
    }
    float_point p[2];
    _mm_storeu_ps(&p[0].x, _mm_movelh_ps(centre, end));
    emit(p[0]);
    emit(p[1]);
}

inline __m128 point_pair(float_point a, float_point b) {
    return _mm_setr_ps(a.x, a.y, b.x, b.y);
}
#endif

// The vector form where there is one, else flatten_piece.
template <typename Emit>
void flatten_segment(float_point p0, float_point p1, float_point p2, float_point p3, float tolerance2, int32_t level,
                     Emit& emit) {
#if defined(__SSE2__)
    flatten_piece_pairs(point_pair(p0, p1), point_pair(p2, p3), tolerance2, 0, level, emit);
#else
    flatten_piece(p0, p1, p2, p3, tolerance2, 0, level, emit);
#endif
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
    bezier_halving::flatten_segment(p0, p1, p2, p3, tolerance * tolerance, level, emit);
}
