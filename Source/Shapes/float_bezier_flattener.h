#pragma once
// Flattens float cubics by midpoint subdivision on a stack of fixed depth into a buffer of its own, so
// that flattening allocates nothing. The program shares one instance.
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
// The points of the last flattening, p0 first and p3 last.
int16_t get_flattened_points(const float_bezier_flattener* f, const float_point** points);
void free_bezier_flattener_buffers(float_bezier_flattener* f);
// Frees the buffers; bit 0 of free_flag also frees a flattener made by ensure_shared_bezier_flattener.
void delete_bezier_flattener(float_bezier_flattener* f, uint32_t free_flag);
// The shared flattener at level 9, made on first use; null when memory cannot be had (a later call
// tries again).
float_bezier_flattener* ensure_shared_bezier_flattener();
