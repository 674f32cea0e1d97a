// The surface lighting model: the default record and its table, bilinear lookups up to the table's
// edges, and fixed-point shading against a floating-point evaluation of the same lights.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "driver_test_support.h"

#include "Brushes/clone_state.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Strokes/surface_lighting.h"

namespace {

struct light_setup {
    float brightness, dx, dy, dz, red, green, blue;
    int16_t conc;
};

// The lit byte of one channel by direct evaluation in double precision, the way the table is meant.
int float_shade(const SurfaceLighting& l, double nx, double ny, int colour_byte, int channel, double diffuse,
                double specular) {
    const double nz = std::sqrt(std::max(0.0, 1.0 - nx * nx - ny * ny));
    double spec = 0, lit = 0;
    for (int i = 0; i < l.light_count; ++i) {
        const surface_light& s = l.lights[i];
        const double d = nx * s.dir_x + ny * s.dir_y + nz * s.dir_z;
        const double colour[3] = {s.red, s.green, s.blue};
        if (d >= 0) lit += d * s.brightness * colour[channel];
        const double hx = s.dir_x, hy = s.dir_y, hz = s.dir_z + 1.0;
        const double h = nx * hx + ny * hy + nz * hz;
        if (h < 0) continue;
        double c = h * h / (hx * hx + hy * hy + hz * hz);
        for (int k = 0; k < s.conc; ++k)
            c *= c;
        spec += s.brightness * c;
    }
    const double ambient = (channel == 0 ? l.ambient_red : channel == 1 ? l.ambient_green : l.ambient_blue);
    const double v = ambient + lit * l.exposure * diffuse * colour_byte / 255.0 * 4080.0 / 4096.0 +
                     spec * l.exposure * specular;
    return std::clamp(static_cast<int>(std::lround(v * 255.0)), 0, 255);
}

TEST(SurfaceLighting, FreshRecordHoldsTheDefaultLight) {
    SurfaceLighting l;
    ASSERT_EQ(l.light_count, 1);
    EXPECT_FLOAT_EQ(l.lights[0].brightness, 1.2f);
    EXPECT_NEAR(l.lights[0].dir_x, -0.57735f, 1e-5f);
    EXPECT_NEAR(l.lights[0].dir_y, 0.57735f, 1e-5f);
    EXPECT_NEAR(l.lights[0].dir_z, 0.57735f, 1e-5f);
    EXPECT_EQ(l.lights[0].conc, 4);
    EXPECT_EQ(l.lights[0].reserved, 0);
    EXPECT_FLOAT_EQ(l.ambient_red, 0.01f);
    EXPECT_FLOAT_EQ(l.exposure, 1.414f);
    EXPECT_EQ(l.surface.specular_fixed, 1638);
    EXPECT_EQ(l.surface.diffuse_fixed, 2457);
    EXPECT_EQ(l.ambient_fixed_red, 400) << "until the first build";
    EXPECT_EQ(l.table, nullptr);

    lighting_set_defaults(&l);
    EXPECT_EQ(l.light_count, 1) << "a second call adds no light";

    ASSERT_TRUE(lighting_build_table(&l));
    EXPECT_EQ(l.ambient_fixed_red, 40);
    EXPECT_EQ(l.ambient_fixed_blue, 40);
    EXPECT_EQ(l.table_half, 32);
    const lighting_entry& centre = l.table[32 * 65 + 32];
    EXPECT_EQ(centre.spec, 155);
    EXPECT_EQ(centre.red, 4012);
    EXPECT_EQ(centre.green, 4012);
    EXPECT_EQ(centre.blue, 4012);
}

TEST(SurfaceLighting, CanvasFormAddsTheImpastoDefaults) {
    SurfaceLighting l(SurfaceLighting::canvas_form{});
    EXPECT_EQ(l.light_count, 1);
    EXPECT_FLOAT_EQ(l.depth_scale, 0.006f);
    EXPECT_EQ(l.amount, 100);
    EXPECT_EQ(l.picture_amount, 1638);
    EXPECT_EQ(l.shine, 4096);
    EXPECT_EQ(l.refl, 0);
}

// Lookups at the grid's nodes give the entries; at the edges (+-1.0 on either axis) they stay within
// the table (the sanitizers see any read past it) and give the edge entries, nearly.
TEST(SurfaceLighting, LookupsStayInsideTheTable) {
    SurfaceLighting l;
    ASSERT_TRUE(lighting_build_table(&l));
    auto entry = [&](int row, int column) { return l.table[row * 65 + column]; };
    struct node {
        int16_t nx, ny;
        int row, column;
    } nodes[] = {{0, 0, 32, 32},       {128, 0, 32, 33},  {-128, 256, 34, 31},
                 {-4096, -4096, 0, 0}, {-4096, 0, 32, 0}, {2048, -2048, 16, 48}};
    for (const node& n : nodes) {
        lighting_entry e;
        lighting_lookup(&l, n.nx, n.ny, &e);
        const lighting_entry want = entry(n.row, n.column);
        EXPECT_EQ(e.spec, want.spec) << n.nx << "," << n.ny;
        EXPECT_EQ(e.red, want.red) << n.nx << "," << n.ny;
    }
    struct edge {
        int16_t nx, ny;
        int row, column;
    } edges[] = {{4096, 0, 32, 64},    {0, 4096, 64, 32},    {4096, 4096, 64, 64},
                 {-4096, 4096, 64, 0}, {4096, -4096, 0, 64}, {4095, 4095, 64, 64}};
    for (const edge& g : edges) {
        lighting_entry e;
        lighting_lookup(&l, g.nx, g.ny, &e);
        const lighting_entry want = entry(g.row, g.column);
        EXPECT_LE(std::abs(e.red - want.red), 8) << g.nx << "," << g.ny;
        EXPECT_LE(std::abs(e.spec - want.spec), 8) << g.nx << "," << g.ny;
    }
}

TEST(SurfaceLighting, ShadingFollowsAFloatEvaluationOfTheLights) {
    struct setup {
        const char* what;
        std::vector<light_setup> lights;
    } setups[] = {
        {"default", {}},
        {"two coloured, broad",
         {{0.9f, 1, 0.2f, 0.6f, 1.0f, 0.4f, 0.2f, 0}, {0.7f, -0.3f, -1, 0.8f, 0.2f, 0.5f, 1.0f, 0}}},
        {"three",
         {{0.5f, 0, 0, 1, 1, 1, 1, 1},
          {0.6f, 1, 1, 1, 0.3f, 0.9f, 0.6f, 0},
          {0.4f, -1, 0, 0.5f, 1, 0.8f, 0.1f, 0}}},
    };
    surface_params surface{};
    surface.specular_fixed = 1638;
    surface.diffuse_fixed = 4096;
    for (const setup& s : setups) {
        SurfaceLighting l;
        if (!s.lights.empty()) {
            l.light_count = 0;
            for (const light_setup& p : s.lights)
                lighting_add_light(&l, p.brightness, p.dx, p.dy, p.dz, p.red, p.green, p.blue, p.conc);
        }
        ASSERT_TRUE(lighting_build_table(&l));
        // Normals on the grid's nodes and, for the broad lights, between them; colours across the range.
        const bool between = !s.lights.empty();
        for (int ny = -2048; ny <= 2048; ny += between ? 200 : 256)
            for (int nx = -2048; nx <= 2048; nx += between ? 312 : 128)
                for (int byte : {0, 77, 200, 255}) {
                    const int16_t colour[3] = {int16_t(byte * 16), int16_t(byte * 16), int16_t(byte * 16)};
                    const uint32_t got = lighting_shade_pixel(&l, int16_t(nx), int16_t(ny), &surface, colour);
                    for (int ch = 0; ch < 3; ++ch) {
                        const int lit = static_cast<int>((got >> (16 - 8 * ch)) & 0xFF);
                        const int want =
                            float_shade(l, nx / 4096.0, ny / 4096.0, byte, ch, 1.0, 1638 / 4096.0);
                        ASSERT_LE(std::abs(lit - want), 1)
                            << s.what << " normal " << nx << "," << ny << " byte " << byte << " ch " << ch;
                    }
                    EXPECT_EQ(got >> 24, 0u);
                }
    }
}

TEST(SurfaceLighting, NegativeBrightnessDarkensToBlack) {
    SurfaceLighting l;
    l.light_count = 0;
    lighting_add_light(&l, -1.0f, 0, 0, 1, 1, 1, 1, 0);
    ASSERT_TRUE(lighting_build_table(&l));
    EXPECT_LT(l.table[32 * 65 + 32].red, 0);
    surface_params surface{};
    surface.diffuse_fixed = 4096;
    const int16_t colour[3] = {4080, 4080, 4080};
    EXPECT_EQ(lighting_shade_pixel(&l, 0, 0, &surface, colour), 0u);
}

// Lights and exposure as a script or a file may set them: table values past the 16-bit range stay at its
// ends, and an exposure that is no number lights nothing, rather than converting out of range.
TEST(SurfaceLighting, TableValuesStayInTheirRangeWhateverTheLights) {
    const float nan = std::nanf(""), inf = HUGE_VALF;
    struct row {
        const char* name;
        float brightness, exposure;
        lighting_entry want;
    };
    const row rows[] = {
        {"a light past the top", 1e30f, 1.414f, {32767, 32767, 32767, 32767}},
        {"a light past the bottom", -1e30f, 1.414f, {-32768, -32768, -32768, -32768}},
        {"an exposure past the top", 1.0f, 1e30f, {32767, 32767, 32767, 32767}},
        {"an exposure of no number", 1.0f, nan, {0, 0, 0, 0}},
        {"an endless exposure on a dark light", 0.0f, inf, {0, 0, 0, 0}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        SurfaceLighting l;
        l.light_count = 0;
        l.exposure = r.exposure;
        lighting_add_light(&l, r.brightness, 0, 0, 1, 1, 1, 1, 0);
        lighting_entry e{};
        lighting_evaluate_normal(&l, 0, 0, 1, &e);
        EXPECT_EQ(e.spec, r.want.spec);
        EXPECT_EQ(e.red, r.want.red);
        EXPECT_EQ(e.green, r.want.green);
        EXPECT_EQ(e.blue, r.want.blue);
    }
}

TEST(SurfaceLighting, PreviewScale) {
    SurfaceLighting l;
    EXPECT_EQ(lighting_preview_scale(&l), 0) << "no table";
    l.light_count = 0;
    ASSERT_TRUE(lighting_build_table(&l));
    EXPECT_EQ(lighting_preview_scale(&l), 256) << "all zero";
    SurfaceLighting dim;
    dim.lights[0].brightness = 0.05f;
    ASSERT_TRUE(lighting_build_table(&dim));
    EXPECT_GT(lighting_preview_scale(&dim), 256);
}

// The reflection term pulls the colour towards the clone source picture, sampled where the normal
// points; without a clone source or with no reflection the source is not used.
TEST(SurfaceLighting, ReflectionSamplesTheCloneSource) {
    canvas* source = stroketest::make_document(8, 8, 0x00C08040u);
    ASSERT_NE(source, nullptr);
    canvas* kept = clone_source_document;
    SurfaceLighting l;
    ASSERT_TRUE(lighting_build_table(&l));
    surface_params surface{};
    surface.diffuse_fixed = 4096;
    const int16_t white[3] = {4080, 4080, 4080};
    struct reflection_case {
        const char* what;
        canvas* clone_source;
        int16_t reflection;
        bool sampled;
    } cases[] = {{"no clone source", nullptr, 4096, false},
                 {"no reflection", source, 0, false},
                 {"full reflection", source, 4096, true},
                 {"half reflection", source, 2048, true}};
    clone_source_document = nullptr;
    const uint32_t plain = lighting_shade_pixel(&l, 0, 0, &surface, white);
    for (const reflection_case& c : cases) {
        clone_source_document = c.clone_source;
        surface.reflection_fixed = c.reflection;
        const uint32_t got = lighting_shade_pixel(&l, 0, 0, &surface, white);
        if (!c.sampled) {
            EXPECT_EQ(got, plain) << c.what;
            continue;
        }
        const uint32_t want_full = uint32_t((0xC0 * 16 * 255 + 2048) >> 12) << 16 |
                                   uint32_t((0x80 * 16 * 255 + 2048) >> 12) << 8 |
                                   uint32_t((0x40 * 16 * 255 + 2048) >> 12);
        if (c.reflection == 4096) {
            EXPECT_EQ(got, want_full) << c.what;
        } else {
            for (int shift : {16, 8, 0}) {
                const int half = int((got >> shift) & 0xFF), full = int((want_full >> shift) & 0xFF),
                          unlit = int((plain >> shift) & 0xFF);
                EXPECT_NEAR(half, (full + unlit) / 2, 1) << c.what << " channel " << shift;
            }
        }
    }
    clone_source_document = kept;
    dispose_picture(source);
}

} // namespace
