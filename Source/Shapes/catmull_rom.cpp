/*
 * Turns four samples into cubic coefficients, which must be filled in before the curve is
 * evaluated; a 2D curve is two independent 1D ones.
 */
#include "Shapes/catmull_rom.h"

#include "Shapes/float_geometry.h"

void catmull_rom_1d_init(catmull_rom_1d* curve, float p0, float p1, float p2, float p3) {
    // Samples 0, 1, 2, 3 give k3 = k2 = 0 and k1 = k0 = 1, so u = 0.5 yields 1.5.
    curve->k3 = -0.5f * p0 + 1.5f * p1 - 1.5f * p2 + 0.5f * p3;
    curve->k2 = p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3;
    curve->k1 = -0.5f * p0 + 0.5f * p2;
    curve->k0 = p1;
}

void catmull_rom_2d_init(catmull_rom_2d* curve, const float_point& p0, const float_point& p1,
                         const float_point& p2, const float_point& p3) {
    catmull_rom_1d_init(&curve->x, p0.x, p1.x, p2.x, p3.x);
    catmull_rom_1d_init(&curve->y, p0.y, p1.y, p2.y, p3.y);
}

float catmull_rom_1d_at(const catmull_rom_1d& curve, float u) {
    return ((curve.k3 * u + curve.k2) * u + curve.k1) * u + curve.k0;
}

float_point catmull_rom_2d_at(const catmull_rom_2d& curve, float u) {
    return float_point{catmull_rom_1d_at(curve.x, u), catmull_rom_1d_at(curve.y, u)};
}
