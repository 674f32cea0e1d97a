/*
 * Fits cubics through control values and finds the roots of quadratics and cubics. A segment's
 * coefficients must be set from its control values before it is evaluated, and set again after one
 * changes, since evaluation reads only the coefficients. The cubic solver hands the case of a root
 * at 0 to the quadratic one and otherwise picks a formula by the sign of the discriminant. The
 * return code tells which outputs hold values.
 */
#include "Shapes/curve_math.h"

#include <cmath>

#include "Shapes/float_geometry.h"

namespace {

using ext = long double;

constexpr double kTwo = 2.0, kHalf = 0.5, kMinusHalf = -0.5, kThreeHalves = 1.5, kMinusThreeHalves = -1.5,
                 kMinusFiveHalves = -2.5;

struct power_basis {
    float a, b, c, d;
};

power_basis catmull_rom_coefficients(float p0, float p1, float p2, float p3) {
    const ext q0 = p0, q1 = p1, q2 = p2, q3 = p3;
    return power_basis{
        static_cast<float>(kMinusHalf * q0 + kThreeHalves * q1 + kMinusThreeHalves * q2 + kHalf * q3),
        static_cast<float>(q0 + kMinusFiveHalves * q1 + kTwo * q2 + kMinusHalf * q3),
        static_cast<float>(kMinusHalf * q0 + kHalf * q2), p1};
}

float eval_power_basis(float a, float b, float c, float d, float t) {
    const ext u = t;
    return static_cast<float>(a * u * u * u + b * u * u + c * u + static_cast<ext>(d));
}

} // namespace

void set_catmull_rom_coefficients_1d(cubic_segment_1d* s) {
    const power_basis k = catmull_rom_coefficients(s->p0, s->p1, s->p2, s->p3);
    s->a = k.a, s->b = k.b, s->c = k.c, s->d = k.d;
}

float eval_cubic_1d(const cubic_segment_1d& s, float t) {
    return eval_power_basis(s.a, s.b, s.c, s.d, t);
}

void set_catmull_rom_coefficients_2d(cubic_segment_2d* s) {
    const power_basis x = catmull_rom_coefficients(s->x0, s->x1, s->x2, s->x3);
    const power_basis y = catmull_rom_coefficients(s->y0, s->y1, s->y2, s->y3);
    s->ax = x.a, s->bx = x.b, s->cx = x.c, s->dx = x.d;
    s->ay = y.a, s->by = y.b, s->cy = y.c, s->dy = y.d;
}

float_point& eval_cubic_point_2d(const cubic_segment_2d& s, float_point& out, float t) {
    out.x = eval_power_basis(s.ax, s.bx, s.cx, s.dx, t);
    out.y = eval_power_basis(s.ay, s.by, s.cy, s.dy, t);
    return out;
}

int32_t solve_quadratic_complex(double a, double b, double c, double* r1, double* r2, double* i1, double* i2) {
    if (a == 0) return -1;
    if (c == 0) {
        *r1 = 0;
        *r2 = static_cast<double>(-static_cast<ext>(b) / a);
        return 2;
    }
    const ext disc = static_cast<ext>(b) * b - 4.0L * a * c;
    const ext two_a = kTwo * static_cast<ext>(a);
    if (disc < 0) {
        // The sign follows a, so i1 is the negative part when a is below 0. For x^2 + 2x + 5 the
        // discriminant is -16 and the roots are -1 + 2i and -1 - 2i.
        const ext im = std::sqrt(-disc) / two_a;
        *r1 = *r2 = static_cast<double>(-b / two_a);
        *i1 = static_cast<double>(im);
        *i2 = static_cast<double>(-im);
        return 0;
    }
    const ext root = std::sqrt(disc);
    *r1 = static_cast<double>((root - b) / two_a);
    *r2 = static_cast<double>(-(b + root) / two_a);
    return 2;
}

namespace {

// The logarithm needs a positive argument, so the size and the sign are handled apart and 0 is
// answered first; -8 gives -2.
ext cube_root(ext x) {
    if (x == 0) return 0;
    const ext m = std::exp(std::log(std::fabs(x)) / 3.0L);
    return x < 0 ? -m : m;
}

} // namespace

double signed_cube_root(double x) {
    return static_cast<double>(cube_root(x));
}

int16_t solve_cubic(double a, double b, double c, double d, double* r1, double* r2, double* r3, double* i2,
                    double* i3) {
    if (a == 0) return -1;
    if (d == 0) {
        *r1 = 0;
        // With x taken out, a x^2 + b x + c remains. A repeated root still counts as 3 here: x^3 -
        // 2x^2 + x gives 0, 1, 1.
        return solve_quadratic_complex(a, b, c, r2, r3, i2, i3) == 2 ? 3 : 1;
    }
    // Substituting x = y - b / (3a) removes the square term and leaves y^3 + p y + q = 0; each
    // root below subtracts third_b to return to x.
    const ext big_b = static_cast<ext>(b) / a, c_over_a = static_cast<ext>(c) / a;
    const ext third_b = big_b / 3;
    const ext p = c_over_a - big_b * big_b / 3;
    const ext q = static_cast<ext>(d) / a - big_b * c_over_a / 3 + kTwo * third_b * third_b * third_b;
    const ext p3 = p / 3, q2 = q / 2;
    const ext disc = p3 * p3 * p3 + q2 * q2;
    if (disc == 0) {
        const ext u = cube_root(-q2);
        *r1 = static_cast<double>(kTwo * u - third_b);
        *r2 = *r3 = static_cast<double>(-u - third_b);
        return 2;
    }
    if (disc < 0) {
        // disc below 0 forces p below 0, so r is positive and the division by root_r is defined.
        // The roots are cosines a third of a turn apart: x^3 - 6x^2 + 11x - 6 has p = -1, q = 0,
        // cc = ss = 0.5 and gives 3, 1, 2 in that order.
        const ext r = -p3;
        const ext root_r = std::sqrt(r);
        // Rounding can carry the cosine a hair past +-1 next to a double root, where arccos has no value.
        ext cosine = -q / (kTwo * r * root_r);
        if (cosine > 1) cosine = 1;
        if (cosine < -1) cosine = -1;
        const ext phi = std::acos(cosine);
        const ext cc = root_r * std::cos(phi / 3);
        const ext ss = root_r * std::sin(phi / 3) * static_cast<ext>(1.7320508);
        *r1 = static_cast<double>(kTwo * cc - third_b);
        *r2 = static_cast<double>(-third_b - cc - ss);
        *r3 = static_cast<double>(-third_b - cc + ss);
        return 3;
    }
    const ext root_d = std::sqrt(disc);
    // For x^3 - 1, u = 1 and v = 0: the real root is 1 and the pair is -0.5 with imaginary parts
    // of about 0.866 and -0.866.
    const ext u = cube_root(root_d - q2), v = cube_root(-q2 - root_d);
    *r1 = static_cast<double>(u + v - third_b);
    *r2 = *r3 = static_cast<double>(-(u + v) / 2 - third_b);
    *i2 = static_cast<double>((u - v) / 2 * static_cast<ext>(1.7320508075688772));
    *i3 = -*i2;
    return 1;
}
