// Cubic curve arithmetic: Catmull-Rom segments through four samples (the ends of the middle segment, its
// tangents, values that overshoot the samples), and the quadratic and cubic solvers, checked against the
// exact roots of polynomials built from them and against long double evaluation of random polynomials.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "Shapes/curve_math.h"
#include "Shapes/float_geometry.h"

namespace {

using ext = long double;

TEST(CatmullRom, OneDimensionalValuesAlongTheMiddleSegment) {
    const struct {
        float p[4];
        float u, value;
    } cases[] = {
        {{0, 1, 2, 3}, 0.0f, 1.0f},   // starts at the second sample
        {{0, 1, 2, 3}, 1.0f, 2.0f},   // ends at the third
        {{0, 1, 2, 3}, 0.5f, 1.5f},   // evenly spaced samples give a straight run
        {{0, 1, 1, 0}, 0.5f, 1.125f}, // overshoot between two equal samples
        {{5, 5, 5, 5}, 0.3f, 5.0f},           {{0, 0, 1, 1}, 0.5f, 0.5f},
        {{0, 0, 1, 1}, 0.25f, 0.203125f}, // k = (-1, 1.5, 0.5, 0)
        {{-3, 7.25f, -1.5f, 4}, 0.0f, 7.25f}, {{-3, 7.25f, -1.5f, 4}, 1.0f, -1.5f},
    };
    for (const auto& c : cases) {
        cubic_segment_1d k{c.p[0], c.p[1], c.p[2], c.p[3], 0, 0, 0, 0};
        set_catmull_rom_coefficients_1d(&k);
        EXPECT_FLOAT_EQ(eval_cubic_1d(k, c.u), c.value)
            << c.p[0] << c.p[1] << c.p[2] << c.p[3] << " at " << c.u;
    }
}

TEST(CatmullRom, TwoDimensionalCurvesRunEachCoordinateAlone) {
    cubic_segment_2d k{0, 0, 1, 10, 2, 10, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    set_catmull_rom_coefficients_2d(&k);
    float_point mid{};
    const float_point& returned = eval_cubic_point_2d(k, mid, 0.5f);
    EXPECT_EQ(&returned, &mid);
    EXPECT_FLOAT_EQ(mid.x, 1.5f);
    EXPECT_FLOAT_EQ(mid.y, 11.25f);
    EXPECT_FLOAT_EQ(k.cx, 1.0f) << "the tangent at the second sample spans the first to the third";
    EXPECT_FLOAT_EQ(k.dy, 10.0f);
    EXPECT_FLOAT_EQ(k.x0, 0.0f) << "the control points stay as given";
}

TEST(SignedCubeRoot, KeepsTheSign) {
    const struct {
        double x, root;
    } cases[] = {{0, 0}, {8, 2}, {-8, -2}, {0.001, 0.1}, {-27e9, -3e3}, {1, 1}};
    for (const auto& c : cases)
        EXPECT_NEAR(signed_cube_root(c.x), c.root, 1e-14 * std::fabs(c.root)) << c.x;
}

TEST(SolveQuadraticComplex, CasesAndUntouchedOutputs) {
    constexpr double kUnset = 12345.0;
    const struct {
        const char* name;
        double a, b, c;
        int32_t result;
        double r1, r2, i1, i2; // kUnset: not written
    } cases[] = {
        {"a = 0", 0, 2, 1, -1, kUnset, kUnset, kUnset, kUnset},
        {"c = 0", 2, -6, 0, 2, 0, 3, kUnset, kUnset},
        {"two real", 1, -3, 2, 2, 2, 1, kUnset, kUnset},
        {"double root", 1, -2, 1, 2, 1, 1, kUnset, kUnset},
        {"complex pair", 1, 2, 5, 0, -1, -1, 2, -2},
        {"negative a", -2, 0, 8, 2, -2, 2, kUnset, kUnset},
    };
    for (const auto& c : cases) {
        double r1 = kUnset, r2 = kUnset, i1 = kUnset, i2 = kUnset;
        EXPECT_EQ(solve_quadratic_complex(c.a, c.b, c.c, &r1, &r2, &i1, &i2), c.result) << c.name;
        EXPECT_DOUBLE_EQ(r1, c.r1) << c.name;
        EXPECT_DOUBLE_EQ(r2, c.r2) << c.name;
        EXPECT_DOUBLE_EQ(i1, c.i1) << c.name;
        EXPECT_DOUBLE_EQ(i2, c.i2) << c.name;
    }
}

// What solve_cubic gave, unwritten outputs left at kUnset.
constexpr double kUnset = 12345.0;
struct cubic_answer {
    int16_t result;
    double r1 = kUnset, r2 = kUnset, r3 = kUnset, i2 = kUnset, i3 = kUnset;
};
cubic_answer solve(double a, double b, double c, double d) {
    cubic_answer s{};
    s.result = solve_cubic(a, b, c, d, &s.r1, &s.r2, &s.r3, &s.i2, &s.i3);
    return s;
}

TEST(SolveCubic, NamedCases) {
    const struct {
        const char* name;
        double a, b, c, d;
        int16_t result;
        double r1, r2, r3, i2, i3;
    } cases[] = {
        {"three real, largest first", 1, -6, 11, -6, 3, 3, 1, 2, kUnset, kUnset},
        {"discriminant exactly zero", 1, 0, -3, 2, 2, -2, 1, 1, kUnset, kUnset},
        {"d = 0, real pair", 1, -3, 2, 0, 3, 0, 2, 1, kUnset, kUnset},
        {"d = 0, complex pair", 1, 2, 5, 0, 1, 0, -1, -1, 2, -2},
        {"a = 0", 0, 1, 2, 3, -1, kUnset, kUnset, kUnset, kUnset, kUnset},
        {"one real and a pair", 1, 0, 0, -8, 1, 2, -1, -1, std::sqrt(3.0), -std::sqrt(3.0)},
    };
    for (const auto& c : cases) {
        const cubic_answer s = solve(c.a, c.b, c.c, c.d);
        EXPECT_EQ(s.result, c.result) << c.name;
        const double expected[] = {c.r1, c.r2, c.r3, c.i2, c.i3};
        const double got[] = {s.r1, s.r2, s.r3, s.i2, s.i3};
        for (int k = 0; k < 5; ++k) {
            if (expected[k] == kUnset)
                EXPECT_EQ(got[k], kUnset) << c.name << " output " << k << " written";
            else
                EXPECT_NEAR(got[k], expected[k], 1e-7) << c.name << " output " << k;
        }
    }
}

// Nearly double roots whose rounding carries the trigonometric branch's cosine just past 1: three real
// roots come back, two of them meeting, none of them a not-a-number.
TEST(SolveCubic, NearlyDoubleRootsKeepTheirRoots) {
    const struct {
        double b, c, d;
    } cases[] = {
        {-6.9183866831392731, 0.85307958503171233, -0.026536666708469235},
        {0.39624973063646429, -13.5849989225458, 17.584998922545743},
        {19.054975753492375, 104.2213350139434, 122.95500988953783},
    };
    for (const auto& c : cases) {
        const cubic_answer s = solve(1, c.b, c.c, c.d);
        EXPECT_EQ(s.result, 3) << c.b;
        for (double r : {s.r1, s.r2, s.r3}) {
            ASSERT_TRUE(std::isfinite(r)) << c.b << " " << c.c << " " << c.d;
            const ext value = ((static_cast<ext>(r) + c.b) * r + c.c) * r + c.d;
            EXPECT_NEAR(static_cast<double>(value), 0.0, 1e-5)
                << c.b << " root " << r; // the 8-digit root of 3
        }
    }
}

// The roots solve_cubic reports, as complex numbers.
std::vector<std::complex<ext>> roots_of(const cubic_answer& s) {
    switch (s.result) {
    case 3:
    case 2:
        return {s.r1, s.r2, s.r3};
    case 1:
        return {s.r1, {s.r2, s.i2}, {s.r3, s.i3}};
    default:
        return {};
    }
}

// The largest distance from an expected root to the nearest unused reported root.
ext worst_match(std::vector<std::complex<ext>> got, const std::vector<std::complex<ext>>& expected) {
    ext worst = 0;
    for (const auto& e : expected) {
        size_t best = 0;
        for (size_t k = 1; k < got.size(); ++k)
            if (std::abs(got[k] - e) < std::abs(got[best] - e)) best = k;
        worst = std::max(worst, std::abs(got[best] - e));
        got.erase(got.begin() + static_cast<long>(best));
    }
    return worst;
}

// Cubics built from known roots whose coefficients are exact in double, so the expected roots are exact.
// The tolerance is relative to the largest root: the trigonometric branch takes the square root of three
// to eight digits, and roots that meet or nearly meet lose half the digits (the square root of the
// rounding error).
TEST(SolveCubic, RootsOfCubicsBuiltFromExactRoots) {
    struct built {
        const char* name;
        double scale;
        std::complex<ext> z1, z2, z3; // z2 and z3 conjugate when complex
        double tolerance;
    };
    const built cases[] = {
        {"three distinct", 1, 1, 2, 3, 1e-7},
        {"spread signs", -4, -5.5, 0.25, 12, 1e-7},
        {"small and large", 3, 0.125, 64, -256, 1e-7},
        {"double root above", 1, 1, 1, 2, 1e-6},
        {"double root below", 2, -3, -3, 0.5, 1e-6},
        {"triple root", 1, 2, 2, 2, 1e-4},
        {"near double, 2^-12 apart", 1, 1, 1 + 1.0 / 4096, 5, 1e-6},
        {"near double, 2^-18 apart", 1, -7, -7 + 1.0 / 262144, 1, 1e-6},
        {"complex pair", 1, 2, {-1, 3}, {-1, -3}, 1e-12},
        {"complex pair, tiny imaginary", 1, 4, {1, 1.0 / 1024}, {1, -1.0 / 1024}, 1e-6},
        {"complex pair, scaled", -0.5, -3, {0.5, 8}, {0.5, -8}, 1e-12},
    };
    for (const auto& c : cases) {
        const std::complex<ext> a = c.scale;
        const std::complex<ext> b = -a * (c.z1 + c.z2 + c.z3);
        const std::complex<ext> cc = a * (c.z1 * c.z2 + c.z1 * c.z3 + c.z2 * c.z3);
        const std::complex<ext> d = -a * c.z1 * c.z2 * c.z3;
        ASSERT_EQ(b.real(), static_cast<double>(b.real())) << c.name << ": coefficients must be exact";
        ASSERT_EQ(cc.real(), static_cast<double>(cc.real())) << c.name;
        ASSERT_EQ(d.real(), static_cast<double>(d.real())) << c.name;
        const cubic_answer s = solve(c.scale, static_cast<double>(b.real()), static_cast<double>(cc.real()),
                                     static_cast<double>(d.real()));
        ASSERT_GT(s.result, 0) << c.name;
        for (double v : {s.r1, s.r2, s.r3})
            EXPECT_TRUE(std::isfinite(v)) << c.name;
        const ext size = std::max({std::abs(c.z1), std::abs(c.z2), std::abs(c.z3)});
        EXPECT_LE(worst_match(roots_of(s), {c.z1, c.z2, c.z3}), c.tolerance * size)
            << c.name << ", " << s.result;
        if (c.z2.imag() != 0 && c.tolerance < 1e-9) {
            EXPECT_EQ(s.result, 1) << c.name;
        }
        if (c.z1 != c.z2 && c.z2 != c.z3 && c.z1 != c.z3 && c.z2.imag() == 0 && c.tolerance < 1e-6) {
            EXPECT_EQ(s.result, 3) << c.name;
        }
    }
}

// Random cubics, some with nearly meeting roots: every reported root, evaluated in long double, leaves a
// residual no larger than moving a root by 1e-7 of the largest root's size would (the trigonometric branch
// takes the square root of three to eight digits) plus the rounding of the terms, and no root is lost to a
// not-a-number.
TEST(SolveCubic, RandomCubicsAgainstLongDoubleEvaluation) {
    std::mt19937 random(20261219);
    std::uniform_real_distribution<double> coefficient(-100, 100), unit(-1, 1);
    for (int n = 0; n < 4000; ++n) {
        double a = coefficient(random), b = coefficient(random), c = coefficient(random),
               d = coefficient(random);
        if (n % 2 == 1) {
            // Roots r, r + e, s with e tiny: the discriminant lies next to zero.
            const ext r = 10 * unit(random), e = std::ldexp(unit(random), -10 - n % 30),
                      s = 10 * unit(random);
            a = 1 + std::fabs(unit(random));
            b = static_cast<double>(-a * (r + (r + e) + s));
            c = static_cast<double>(a * (r * (r + e) + r * s + (r + e) * s));
            d = static_cast<double>(-a * r * (r + e) * s);
        }
        const cubic_answer got = solve(a, b, c, d);
        ASSERT_GT(got.result, 0) << n;
        const std::vector<std::complex<ext>> roots = roots_of(got);
        ext size = 0;
        for (const std::complex<ext>& z : roots)
            size = std::max(size, std::abs(z));
        for (const std::complex<ext>& z : roots) {
            ASSERT_TRUE(std::isfinite(static_cast<double>(z.real())) &&
                        std::isfinite(static_cast<double>(z.imag())))
                << "case " << n << ": " << a << " " << b << " " << c << " " << d;
            const std::complex<ext> value =
                ((static_cast<ext>(a) * z + static_cast<ext>(b)) * z + static_cast<ext>(c)) * z +
                static_cast<ext>(d);
            const ext r = std::abs(z);
            const ext terms =
                std::fabs(a) * r * r * r + std::fabs(b) * r * r + std::fabs(c) * r + std::fabs(d);
            const ext slope = 3 * std::fabs(a) * size * size + 2 * std::fabs(b) * size + std::fabs(c);
            EXPECT_LE(std::abs(value), 1e-7L * size * slope + 1e-12L * terms)
                << "case " << n << " root " << z.real() << "+" << z.imag() << "i";
        }
    }
}

} // namespace
