#pragma once
// Cubic curve arithmetic: Catmull-Rom segments in one and two dimensions held in power-basis form
// v(t) = a t^3 + b t^2 + c t + d, their evaluation, and closed-form solvers for quadratic and cubic
// equations with complex roots. Intermediate results are computed in extended precision and stored to the
// width of the field.
#include <cstdint>

struct float_point;

// Four Catmull-Rom control values (the segment runs from p1 at t = 0 to p2 at t = 1), then the coefficients.
struct cubic_segment_1d {
    float p0, p1, p2, p3;
    float a, b, c, d;
};
// Four control points, then the x coefficients, then the y coefficients.
struct cubic_segment_2d {
    float x0, y0, x1, y1, x2, y2, x3, y3;
    float ax, bx, cx, dx;
    float ay, by, cy, dy;
};

// a, b, c, d from the record's p0..p3.
void set_catmull_rom_coefficients_1d(cubic_segment_1d* segment);
// a t^3 + b t^2 + c t + d.
float eval_cubic_1d(const cubic_segment_1d& segment, float t);
// The one-dimensional coefficients of the x values and of the y values.
void set_catmull_rom_coefficients_2d(cubic_segment_2d* segment);
// The point at t, written into out and returned.
float_point& eval_cubic_point_2d(const cubic_segment_2d& segment, float_point& out, float t);

// Roots of a x^2 + b x + c: -1 when a is 0 (nothing written); 2 for two real roots (c = 0 gives r1 = 0,
// r2 = -b/a, the imaginary parts untouched); 0 for a complex pair r1 + i1 i, r2 + i2 i.
int32_t solve_quadratic_complex(double a, double b, double c, double* r1, double* r2, double* i1, double* i2);
// The real cube root, with the sign of x.
double signed_cube_root(double x);
// Roots of a x^3 + b x^2 + c x + d: -1 when a is 0 (nothing written); 3 for three real roots r1, r2, r3;
// 2 for a simple root r1 and a double root r2 = r3; 1 for one real root r1 and the complex pair
// r2 + i2 i, r3 + i3 i. With d = 0 the root 0 comes first. Outputs no case names are not written.
int16_t solve_cubic(double a, double b, double c, double d, double* r1, double* r2, double* r3, double* i2,
                    double* i3);
