// The lighting model against a direct formula: the weight of a light as (d/rho)^3 (ca - cos s)/(1 - cos s),
// computed here in double from the light's geometry, never through the model's own running values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "Effects/lighting_model.h"

namespace lighting_model_test {

// The fields stand in the order of append_light's parameters. The direction is used as given, so a
// row that wants a true cosine in the formula must hold a unit vector.
struct light_values {
    float x, y, distance, dx, dy, dz, spread, brightness;
    uint32_t colour;
};

struct setup_values {
    float exposure, ambient_r, ambient_g, ambient_b;
    std::vector<light_values> lights;
};

// The lights are appended, not added with add_light, which would reverse their order and bring
// their directions to unit length; the model then works on the very numbers reference_pixel uses.
// Clearing first keeps the lights of the case before out of the sums.
void load(const setup_values& s) {
    clear_lights();
    lighting_setup.exposure = s.exposure;
    lighting_setup.ambient_red = s.ambient_r;
    lighting_setup.ambient_green = s.ambient_g;
    lighting_setup.ambient_blue = s.ambient_b;
    for (const light_values& l : s.lights)
        ASSERT_NE(append_light(l.x, l.y, l.distance, l.dx, l.dy, l.dz, l.spread, l.brightness, l.colour),
                  nullptr);
}

// One pixel shaded by the direct formula, the sums in single precision as the model keeps them.
uint32_t reference_pixel(const setup_values& s, uint32_t pixel, int x, int y, int rows, int columns) {
    // The ambient amounts are where the sums start, so with no lights a channel is just its value
    // times ambient times exposure.
    float sum[3] = {s.ambient_r, s.ambient_g, s.ambient_b};
    for (const light_values& l : s.lights) {
        const double w = columns, h = rows;
        // The distance is scaled by the width for both axes, while the target's y goes by the
        // height.
        const double tx = w * l.x, ty = h * l.y, d = w * l.distance;
        // The direction points from the target to the light: the light stands d along it, and Lz
        // is its height over the picture, which lies at z = 0.
        const double Lx = tx + d * l.dx, Ly = ty + d * l.dy, Lz = d * l.dz;
        // A light in the plane of the picture adds nothing. Leaving here also keeps rho from being
        // 0 at a pixel that lies exactly under such a light.
        if (Lz == 0) continue;
        const double rx = x - Lx, ry = y - Ly, rz = -Lz;
        const double rho = std::sqrt(rx * rx + ry * ry + rz * rz);
        // The ray runs from the light to the pixel, against the direction, so the product is
        // negative and dividing by -rho turns it round. At the target of a light with direction
        // (0, 0, 1) it is -d / -d = 1.
        const double ca = (rx * l.dx + ry * l.dy + rz * l.dz) / -rho;
        const double cs = std::cos(double(l.spread));
        // The test is made in single precision so that a pixel on the edge of the cone falls on
        // the side where floats put it. A spread of kPi has a cosine of -1 as a float, which
        // leaves no pixel out.
        if (float(ca) < float(cs)) continue;
        // At the target of a unit direction both factors are 1, so the weight is 1. Twice as far
        // away the first factor falls to an eighth, and the second falls to 0 at the edge of the
        // cone.
        const double weight = std::pow(d / rho, 3) * (ca - cs) / (1 - cs);
        const int shifts[3] = {16, 8, 0};
        for (int c = 0; c < 3; ++c)
            sum[c] = float(sum[c] + weight * l.brightness * ((l.colour >> shifts[c]) & 0xff) / 255.0);
    }
    uint32_t out = pixel & 0xff000000u;
    const int shifts[3] = {16, 8, 0};
    for (int c = 0; c < 3; ++c) {
        const double v = double((pixel >> shifts[c]) & 0xff) * sum[c] * s.exposure;
        // The range is checked before the conversion, since turning a negative double into an
        // unsigned number is undefined. 127.5 becomes 128, and anything above 255 becomes 255.
        const uint32_t b = v < 0 ? 0 : v > 255 ? 255 : uint32_t(v + 0.5);
        out |= b << shifts[c];
    }
    return out;
}

// Every channel varies from pixel to pixel, so swapped rows and columns or a lost top byte show.
// Red and green have no mask and must fit a byte: for the largest case, 30 by 30, red ends at 185
// and green at 113. A much larger case would spill into the neighbouring channel.
std::vector<uint32_t> picture_of(int rows, int columns) {
    std::vector<uint32_t> p(size_t(rows) * size_t(columns));
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            p[size_t(y * columns + x)] = uint32_t((x * 37 + y) & 0xff) << 24 | uint32_t(40 + x * 5) << 16 |
                                         uint32_t(200 - y * 3) << 8 | uint32_t((x * y) & 0xff);
    return p;
}

constexpr float kPi = 3.14159265f;

struct reference_case {
    const char* name;
    setup_values setup;
    int rows, columns;
    int tolerance; // channel steps the model may differ by (its running sums are single precision)
};

// The tolerance is 0 where no light adds to the sums and 1 where one does, since only then can
// running values drift from the formula.
const reference_case kCases[] = {
    {"no lights, ambient 1 and exposure 1: unchanged", {1, 1, 1, 1, {}}, 9, 13, 0},
    {"ambient 0: black, top bytes kept", {1, 0, 0, 0, {}}, 9, 13, 0},
    {"ambient and exposure only", {1.5f, 0.5f, 0.25f, 1, {}}, 9, 13, 0},
    {"a white light straight down over ambient 0",
     {1, 0, 0, 0, {{0.5f, 0.5f, 1, 0, 0, 1, kPi / 2, 1, 0xffffff}}},
     16,
     20,
     1},
    {"a coloured light aimed from the side",
     {1, 0.2f, 0.2f, 0.2f, {{0.3f, 0.6f, 2, 0.5f, -0.4f, 0.7f, 0.6f, 1.5f, 0xff8020}}},
     24,
     30,
     1},
    {"a narrow cone: its edge inside the picture",
     {1, 0, 0, 0, {{0.5f, 0.5f, 2, 0, 0, 1, 0.05f, 1, 0xffffff}}},
     30,
     30,
     1},
    {"three lights of three colours",
     {0.9f,
      0.1f,
      0.1f,
      0.1f,
      {{0.2f, 0.2f, 1, 1, 0, 1, 1, 1, 0xff0000},
       {0.8f, 0.3f, 1.5f, -1, 0.5f, 1, 0.8f, 0.7f, 0x00ff00},
       {0.5f, 0.9f, 3, 0, -1, 2, 1.2f, 1.2f, 0x0000ff}}},
     20,
     28,
     1},
    {"a spread of pi lights every pixel",
     {1, 0, 0, 0, {{0.5f, 0.5f, 0.2f, 0, 0, 1, kPi, 1, 0xffffff}}},
     12,
     12,
     1},
    {"a light with no height adds nothing",
     {1, 0.5f, 0.5f, 0.5f, {{0.5f, 0.5f, 1, 1, 0, 0, 1, 1, 0xffffff}}},
     8,
     8,
     0},
};

class LightingModel : public ::testing::Test {
  protected:
    // The lights are global to the program, so those of one test would otherwise still be there
    // for whatever runs next.
    void TearDown() override { clear_lights(); }
};

TEST_F(LightingModel, ShadesAsTheDirectFormula) {
    for (const reference_case& c : kCases) {
        SCOPED_TRACE(c.name);
        load(c.setup);
        const std::vector<uint32_t> in = picture_of(c.rows, c.columns);
        std::vector<uint32_t> out(in.size());
        light_pixel_block(in.data(), out.data(), int16_t(c.rows), int16_t(c.columns));
        // The largest difference over the whole picture is kept and checked once, so a bad case
        // gives one failure with its size and not one for each pixel.
        int worst = 0;
        for (int y = 0; y < c.rows; ++y)
            for (int x = 0; x < c.columns; ++x) {
                const uint32_t got = out[size_t(y * c.columns + x)];
                const uint32_t want =
                    reference_pixel(c.setup, in[size_t(y * c.columns + x)], x, y, c.rows, c.columns);
                ASSERT_EQ(got >> 24, want >> 24) << x << "," << y;
                // Both channels are made int before the subtraction; as unsigned numbers 3 - 5
                // would wrap to a huge value.
                for (int shift : {16, 8, 0})
                    worst =
                        std::max(worst, std::abs(int((got >> shift) & 0xff) - int((want >> shift) & 0xff)));
            }
        EXPECT_LE(worst, c.tolerance);
    }
}

TEST_F(LightingModel, ALightAtItsTargetGivesItsBrightnessThere) {
    // A white light of brightness 1 over ambient 0 keeps the target pixel's value; of brightness 0.5 it
    // halves it.
    for (float brightness : {1.0f, 0.5f}) {
        // The direction has unit length (0.1296 + 0.2304 + 0.64 = 1), so the weight at the target
        // is exactly the brightness. The target falls on whole pixel coordinates, which lets one
        // pixel stand for it.
        load({1, 0, 0, 0, {{0.5f, 0.25f, 1.5f, 0.36f, 0.48f, 0.8f, 1, brightness, 0xffffff}}});
        std::vector<uint32_t> pixels(8 * 20, 0x7f40c8a0u), out(8 * 20);
        light_pixel_block(pixels.data(), out.data(), 8, 20);
        // The target: column 20 x 0.5, row 8 x 0.25.
        const uint32_t at = out[2 * 20 + 10];
        // With brightness 0.5 the channels 64, 200 and 160 become 32, 100 and 80.
        const auto expect = [&](uint32_t v) { return uint32_t(v * brightness + 0.5f); };
        EXPECT_EQ(at >> 24, 0x7fu);
        EXPECT_EQ((at >> 16) & 0xff, expect(0x40));
        EXPECT_EQ((at >> 8) & 0xff, expect(0xc8));
        EXPECT_EQ(at & 0xff, expect(0xa0));
    }
}

TEST_F(LightingModel, PixelsOutsideTheConeGetNothing) {
    load({1, 0, 0, 0, {{0.5f, 0.5f, 1, 0, 0, 1, 0.2f, 1, 0xffffff}}});
    std::vector<uint32_t> pixels(21 * 21, 0x00ffffffu), out(pixels.size());
    light_pixel_block(pixels.data(), out.data(), 21, 21);
    // The cone's edge lies at tan(0.2) x 21 pixels, about 4.3, from the target (10.5, 10.5).
    EXPECT_NE(out[10 * 21 + 10] & 0xffffff, 0u);
    // Column 16 of row 10 lies about 5.5 pixels from the target, beyond the edge. Column 13,
    // checked last, lies about 2.5 from it and is lit.
    EXPECT_EQ(out[10 * 21 + 16] & 0xffffff, 0u);
    EXPECT_EQ(out[0] & 0xffffff, 0u);
    EXPECT_NE(out[10 * 21 + 13] & 0xffffff, 0u);
}

TEST_F(LightingModel, ChannelsRoundToTheNearestAndStayInRange) {
    struct rounding {
        float ambient;
        uint32_t channel, want;
    };
    // At exposure 1 these come to 127.5, -60, 300, 0.5 and 0.25 before rounding: a half goes up,
    // and the second and third are held to 0 and 255.
    for (const rounding& r : {rounding{0.5f, 255, 128}, rounding{-0.3f, 200, 0}, rounding{1.5f, 200, 255},
                              rounding{0.5f, 1, 1}, rounding{0.25f, 1, 0}}) {
        load({1, r.ambient, r.ambient, r.ambient, {}});
        const uint32_t in = 0xab000000u | r.channel << 16 | r.channel << 8 | r.channel;
        uint32_t out = 0;
        light_pixel_block(&in, &out, 1, 1);
        EXPECT_EQ(out, 0xab000000u | r.want << 16 | r.want << 8 | r.want) << r.ambient << " " << r.channel;
    }
}

TEST_F(LightingModel, TheDistanceScalesWithTheWidthOnly) {
    const setup_values s{1, 0, 0, 0, {{0.5f, 0.5f, 1, 0.6f, 0, 0.8f, 1.2f, 1, 0xffffff}}};
    load(s);
    light_record* l = first_light();
    // A Rect is given as top, left, bottom, right, so this one is 100 high and 10 wide, and the
    // distance of 1 becomes 10 pixels.
    place_light(l, Rect{0, 0, 100, 10});
    EXPECT_FLOAT_EQ(l->pixel_distance, 10);
    place_light(l, Rect{0, 0, 10, 100});
    EXPECT_FLOAT_EQ(l->pixel_distance, 100);
    // The target is offset by the corner of the rectangle: 7 + 0.5 x 100 = 57 across and 5 + 0.5 x
    // 10 = 10 down.
    place_light(l, Rect{5, 7, 15, 107});
    EXPECT_FLOAT_EQ(l->target_x, 57);
    EXPECT_FLOAT_EQ(l->target_y, 10);
}

TEST_F(LightingModel, AddLightPutsTheNewestFirstWithAUnitDirection) {
    clear_lights();
    ASSERT_NE(add_light(0.1f, 0.2f, 2, 3, 0, 4, 1, 1, 0xff), nullptr);
    ASSERT_NE(add_light(0.3f, 0.4f, 2, 0, 0, 0, 1, 1, 0xff00), nullptr);
    ASSERT_EQ(light_count(), 2u);
    light_record* first = first_light();
    EXPECT_FLOAT_EQ(first->x, 0.3f);
    EXPECT_FLOAT_EQ(first->direction_z, 0); // a length of 0 is taken as 1
    light_record* second = next_light(first);
    ASSERT_NE(second, nullptr);
    // (3, 0, 4) has a length of 5, which gives 0.6 and 0.8.
    EXPECT_FLOAT_EQ(second->direction_x, 0.6f);
    EXPECT_FLOAT_EQ(second->direction_z, 0.8f);
    EXPECT_EQ(next_light(second), nullptr);
    // Appended lights keep their directions as given, at the end.
    ASSERT_NE(append_light(0.5f, 0.5f, 1, 3, 0, 4, 1, 1, 0), nullptr);
    // The appended light follows the oldest added one, and its 3 has not been divided by the
    // length of 5.
    EXPECT_FLOAT_EQ(next_light(second)->direction_x, 3);
    clear_lights();
    EXPECT_EQ(light_count(), 0u);
    EXPECT_EQ(first_light(), nullptr);
}

} // namespace lighting_model_test
