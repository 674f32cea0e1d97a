#pragma once
// Catmull-Rom curves through four samples, in single precision: the curve runs from the second sample
// (u = 0) to the third (u = 1), the outer two shaping its tangents.
struct float_point;

struct catmull_rom_1d {
    float k3, k2, k1, k0;
};
struct catmull_rom_2d {
    catmull_rom_1d x, y;
};

void catmull_rom_1d_init(catmull_rom_1d* curve, float p0, float p1, float p2, float p3);
void catmull_rom_2d_init(catmull_rom_2d* curve, const float_point& p0, const float_point& p1,
                         const float_point& p2, const float_point& p3);
// ((k3 u + k2) u + k1) u + k0.
float catmull_rom_1d_at(const catmull_rom_1d& curve, float u);
float_point catmull_rom_2d_at(const catmull_rom_2d& curve, float u);
