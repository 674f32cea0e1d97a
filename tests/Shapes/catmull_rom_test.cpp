// Catmull-Rom curves through four samples: the ends of the middle segment, its tangents, and values that
// overshoot the samples.
#include <gtest/gtest.h>

#include "Shapes/catmull_rom.h"
#include "Shapes/float_geometry.h"

namespace {

TEST(CatmullRom, OneDimensionalValuesAlongTheMiddleSegment) {
    const struct {
        float p[4];
        float u, value;
    } cases[] = {
        {{0, 1, 2, 3}, 0.0f, 1.0f},   // starts at the second sample
        {{0, 1, 2, 3}, 1.0f, 2.0f},   // ends at the third
        {{0, 1, 2, 3}, 0.5f, 1.5f},   // evenly spaced samples give a straight run
        {{0, 1, 1, 0}, 0.5f, 1.125f}, // overshoot between two equal samples
        {{5, 5, 5, 5}, 0.3f, 5.0f},       {{0, 0, 1, 1}, 0.5f, 0.5f},
        {{0, 0, 1, 1}, 0.25f, 0.203125f}, // k = (-1, 1.5, 0.5, 0)
    };
    for (const auto& c : cases) {
        catmull_rom_1d k;
        catmull_rom_1d_init(&k, c.p[0], c.p[1], c.p[2], c.p[3]);
        EXPECT_FLOAT_EQ(catmull_rom_1d_at(k, c.u), c.value)
            << c.p[0] << c.p[1] << c.p[2] << c.p[3] << " at " << c.u;
    }
}

TEST(CatmullRom, TwoDimensionalCurvesRunEachCoordinateAlone) {
    catmull_rom_2d k;
    catmull_rom_2d_init(&k, float_point{0, 0}, float_point{1, 10}, float_point{2, 10}, float_point{3, 0});
    const float_point mid = catmull_rom_2d_at(k, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 1.5f);
    EXPECT_FLOAT_EQ(mid.y, 11.25f);
    EXPECT_FLOAT_EQ(k.x.k1, 1.0f) << "the tangent at the second sample spans the first to the third";
    EXPECT_FLOAT_EQ(k.y.k0, 10.0f);
}

} // namespace
