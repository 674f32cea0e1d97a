// The current gradient laid over a fill: the angle of a vector in each quadrant, and the colours each type
// gives at the places that fix it (the two current colours at its ends), over a 100 x 100 fill.
#include <gtest/gtest.h>

#include <cstring>

#include "ColorManagement/gradient_fill.h"
#include "ColorManagement/gradient_record.h"

namespace {

constexpr uint32_t kPrimary = 0xFF0000, kSecondary = 0x0000FF;
constexpr int32_t kPi = 205888; // 16.16

// A gradient of the two current colours of a type and an angle, as the gradient library stores one.
void current_type(int16_t type, int32_t angle) {
    std::vector<uint8_t>& r = current_gradient.record;
    r.assign(40, 0);
    const int16_t kind = 1, count = -1;
    const int32_t spirality = 0x10000;
    std::memcpy(r.data(), &kind, 2);
    std::memcpy(r.data() + 2, &type, 2);
    std::memcpy(r.data() + 4, &count, 2);
    std::memcpy(r.data() + 8, &angle, 4);
    std::memcpy(r.data() + 12, &spirality, 4);
}

uint32_t colour_at(int32_t x, int32_t y) {
    uint32_t c = 0;
    gradient_row(&c, x, y, 1);
    return c;
}

TEST(GradientFill, AnglesTurnClockwiseOnTheScreen) {
    const struct {
        int32_t dy, dx;
        uint16_t turn;
    } cases[] = {{0, 5, 0},       {5, 0, 0x4000}, {0, -5, 0x8000},
                 {-5, 0, 0xC000}, {5, 5, 0x2000}, {-5, -5, 0xA000}};
    for (const auto& c : cases)
        EXPECT_EQ(vector_angle(c.dy, c.dx), c.turn) << c.dy << "," << c.dx;
}

TEST(GradientFill, EachTypeRunsBetweenTheTwoColours) {
    const struct {
        const char* what;
        int16_t type;
        int32_t angle;
        int32_t x0, y0; // where the secondary colour lies
        int32_t x1, y1; // where the primary colour lies
    } cases[] = {
        {"linear along angle 0: left to right", 0, 0, 0, 50, 99, 50},
        {"linear downward (pi / 2): the primary at the top", 0, kPi / 2, 50, 99, 50, 0},
        {"radial: the secondary at the centre", 2, 0, 50, 50, 0, 0},
    };
    const gradient_fill_area area{.rect = Rect{0, 0, 100, 100}, .primary = kPrimary, .secondary = kSecondary};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        current_type(c.type, c.angle);
        prepare_gradient_fill(area);
        const uint32_t low = colour_at(c.x0, c.y0), high = colour_at(c.x1, c.y1);
        EXPECT_GT(low & 0xFF, 0xE0u) << std::hex << low;
        EXPECT_LT(low >> 16, 0x20u) << std::hex << low;
        EXPECT_GT(high >> 16, 0xE0u) << std::hex << high;
        EXPECT_LT(high & 0xFF, 0x20u) << std::hex << high;
    }
    // An angular sweep starts at its angle and turns once around the centre: just after the start the
    // secondary colour, just before it the primary.
    current_type(1, 0);
    prepare_gradient_fill(area);
    EXPECT_LT(colour_at(99, 51) >> 16, 0x20u) << std::hex << colour_at(99, 51);
    EXPECT_GT(colour_at(99, 49) >> 16, 0xE0u) << std::hex << colour_at(99, 49);
    current_gradient.record.clear();
}

} // namespace
