// Impasto depth: the four depth procs over tables of rows, the choice of proc by depth mode, normals of
// flat and sloped rows, shading of normal rows, and the stored lighting record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Pictures/picture.h"
#include "Strokes/impasto_depth.h"
#include "Strokes/lighting_block.h"

namespace {

// Checks depth arithmetic, normals, shading and lighting records against values worked out in
// tables or by plain formulas. Depth cases go through one helper, which turns a table into
// parallel rows and calls a proc once over all of them. Depths sit in the low 24 bits of a pixel,
// and normals are made from depth differences between neighbours, then turned into colours by a
// lighting whose table must be ready. The record tests write a lighting to bytes, read it into a
// fresh one and compare, or damage the bytes and expect a refusal that leaves the defaults in
// place.
struct depth_case {
    // The want value is the whole destination pixel, so a case also checks what becomes of the top
    // byte beside the depth.
    uint32_t dest, source, image, want;
};

void run_proc(depth_combine_proc proc, const std::vector<depth_case>& cases, int32_t offset) {
    std::vector<uint32_t> dest, source, image;
    for (const depth_case& c : cases) {
        dest.push_back(c.dest);
        source.push_back(c.source);
        image.push_back(c.image);
    }
    // The proc writes its results over the destination row, so the inputs shown in a failure
    // message come from the cases and not from the row.
    proc(dest.data(), source.data(), image.data(), offset, static_cast<int32_t>(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(dest[i], cases[i].want) << "case " << i << std::hex << " dest " << cases[i].dest
                                          << " source " << cases[i].source << " image " << cases[i].image;
}

// A sample is a signed step around 0x8000: 0x9234 adds 0x1234 to 0x080000 and 0x7000 takes 0x1000
// away. A sum outside the 24 bits on either side becomes 0xFFFFFF, so carving below zero does not
// stop at zero.
TEST(DepthProcs, AddOverARow) {
    run_proc(add_depth_row,
             {
                 {0xFF080000u, 0x8000u, 0, 0xFF080000u},     // a new plane adds nothing
                 {0xFF080000u, 0x9234u, 0, 0xFF081234u},     // raises
                 {0x00080000u, 0x7000u, 0, 0x0007F000u},     // carves, top byte kept
                 {0x12000010u, 0x0000u, 0, 0x12FFFFFFu},     // below zero: the mask gives the top
                 {0xABFFFF00u, 0xFFFFu, 0, 0xABFFFFFFu},     // past the top
                 {0x34080000u, 0xFFFF9000u, 0, 0x34081000u}, // only the sample's low 16 bits count
             },
             0);
}

// The same step is taken with the opposite sign: 0x9000 lowers 0x080000 to 0x07F000, and 0x7000
// raises it to 0x081000.
TEST(DepthProcs, SubtractOverARow) {
    run_proc(subtract_depth_row,
             {
                 {0xFF080000u, 0x8000u, 0, 0xFF080000u},
                 {0xFF080000u, 0x9000u, 0, 0xFF07F000u},
                 {0x56080000u, 0x7000u, 0, 0x56081000u},
                 {0x00000010u, 0x9000u, 0, 0x00FFFFFFu}, // below zero
                 {0x00FFFFF0u, 0x0000u, 0, 0x00FFFFFFu}, // past the top
             },
             0);
}

// The image's top byte works as inverse coverage. In the half case n is 0x78000 + 0xA000 =
// 0x82000, and an even mix with 0x80000 gives 0x81000, while the destination keeps its own top
// byte 0x11.
TEST(DepthProcs, ReplaceByCoverage) {
    // n = (0x78000 + s) & 0xFFFFFF; image top byte 255 none, 0 all, else (n (256 - w) + D w) >> 8.
    run_proc(replace_depth_row,
             {
                 {0xFF080000u, 0x9000u, 0xFF123456u, 0xFF080000u}, // no coverage: unchanged
                 {0xFF080000u, 0x9000u, 0x00123456u, 0xFF081000u}, // full: the layer's depth
                 {0x11080000u, 0xA000u, 0x80000000u, 0x11081000u}, // half: the midpoint
                 {0x22080000u, 0x0000u, 0x40000000u, 0x2207A000u},
                 // (0x78000 x 192 + 0x80000 x 64) >> 8 = 0x7A000
             },
             kLayerDepthOffset);
}

TEST(DepthProcs, SkipChangesNothing) {
    run_proc(skip_depth_row, {{0xFF080000u, 0x0u, 0x0u, 0xFF080000u}, {0x12345678u, 0xFFFFu, 0, 0x12345678u}},
             kLayerDepthOffset);
}

TEST(DepthProcs, ChosenByTheLayersDepthMode) {
    picture layer{};
    // The order of the rows matters. Selection also sets a global proc, and an unknown mode leaves
    // that as it was, so 7 and -1 expect replace only because mode 3 comes just before them. The
    // last row shows that a known mode still switches afterwards.
    struct mode {
        int16_t value;
        depth_combine_proc want;
    } modes[] = {{0, skip_depth_row},
                 {1, add_depth_row},
                 {2, subtract_depth_row},
                 {3, replace_depth_row},
                 {7, replace_depth_row} /* unknown: kept */,
                 {-1, replace_depth_row},
                 {1, add_depth_row}};
    for (const mode& m : modes) {
        layer.depth_composite_method = m.value;
        EXPECT_EQ(select_depth_combine_proc(&layer), m.want) << m.value;
        EXPECT_EQ(current_depth_combine_proc, m.want) << m.value;
    }
}

// Normals by the formula in double precision, for comparison.
uint32_t normal_of(float k, int32_t left, int32_t h, int32_t above) {
    // The normal is (x, y, 1) scaled to length 127, with x and y cut towards zero and packed as
    // signed bytes. A fall of 256 to the right at k = 0.006 gives x = 1.536 and s = 69.29, so the
    // byte is 106, or 0x6A.
    const double x = double(k) * (left - h), y = double(k) * (h - above);
    const double s = 127.0 / std::sqrt(1.0 + x * x + y * y);
    auto limit = [](double v) { return std::clamp(static_cast<int32_t>(std::trunc(v)), -127, 127); };
    return (static_cast<uint32_t>(limit(x * s)) & 0xFF) << 24 | (static_cast<uint32_t>(limit(y * s)) & 0xFF)
                                                                    << 16;
}

TEST(DepthNormals, FlatAndSlopedRows) {
    SurfaceLighting l(SurfaceLighting::canvas_form{});
    // This is the default amount of 100 taken as a percentage, times a depth scale of 0.006. The
    // expected normals hold only while the default lighting gives the same factor.
    const float k = 100 * 0.006f / 100;
    struct row_case {
        const char* what;
        std::vector<uint32_t> row, above;
        uint32_t left;
    } cases[] = {
        {"flat",
         {0xFF080000u, 0xFF080000u, 0x00080000u},
         {0xFF080000u, 0xFF080000u, 0xFF080000u},
         0xFF080000u},
        {"falls to the right",
         {0xFF080300u, 0xFF080200u, 0xFF080100u, 0xFF080000u},
         {0xFF080300u, 0xFF080200u, 0xFF080100u, 0xFF080000u},
         0xFF080400u},
        {"rises to the top", {0xFF080000u, 0xFF080000u}, {0xFF080050u, 0xFF080050u}, 0xFF080000u},
        {"steep both ways",
         {0xFF081000u, 0xFF070000u, 0xFF090000u},
         {0xFF000000u, 0xFF0F0000u, 0xFF090000u},
         0xFF000000u},
        {"gentle",
         {0xFF080007u, 0xFF080003u, 0xFF08000Au},
         {0xFF080001u, 0xFF080009u, 0xFF080000u},
         0xFF080000u},
    };
    for (const row_case& c : cases) {
        const auto n = static_cast<int32_t>(c.row.size());
        // The filler shows which bits are written: the upper half must be replaced by the normal,
        // and the lower half must still read 0x1234.
        std::vector<uint32_t> out(c.row.size(), 0xABCD1234u);
        compute_depth_normals(&l, c.row.data(), c.above.data(), out.data(), c.left, n);
        // The first pixel has no left neighbour in the row, so its height is passed in separately;
        // after that each pixel's own height serves the next one. Masking drops the top byte,
        // which must not count as height.
        int32_t left = static_cast<int32_t>(c.left & 0xFFFFFF);
        for (int32_t i = 0; i < n; ++i) {
            const auto h = static_cast<int32_t>(c.row[size_t(i)] & 0xFFFFFF);
            const uint32_t want =
                normal_of(k, left, h, static_cast<int32_t>(c.above[size_t(i)] & 0xFFFFFF)) | 0x1234u;
            EXPECT_EQ(out[size_t(i)], want) << c.what << " pixel " << i;
            left = h;
        }
    }
    // The surface falling towards the right gives a normal pointing right; rising to the top, down.
    std::vector<uint32_t> out(2, 0);
    const uint32_t falling[2] = {0xFF080100u, 0xFF080000u};
    // The row also stands in as the row above, so the vertical slope is zero and only the fall to
    // the right shows.
    compute_depth_normals(&l, falling, falling, out.data(), 0xFF080200u, 2);
    EXPECT_GT(static_cast<int8_t>(out[1] >> 24), 0);

    l.amount = 0;
    const uint32_t steep[3] = {0xFF000000u, 0xFFFFFFFFu, 0xFF000000u};
    std::vector<uint32_t> none(3, 0x5555u);
    // With an amount of zero the output is not written at all, even on the steepest steps. The row
    // above starts one element into the same array, which is why three values serve a count of
    // two.
    compute_depth_normals(&l, steep, steep + 1, none.data(), 0xFFFFFFFFu, 2);
    EXPECT_EQ(none[0], 0x5555u);
    EXPECT_EQ(none[1], 0x5555u);
}

TEST(ImpastoShading, RowsShadeEachPixelAtItsNormal) {
    SurfaceLighting* l = new_surface_lighting();
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(lighting_ready(l));
    const uint32_t colours[4] = {0xFF808080u, 0x00FF0000u, 0x1200FF00u, 0x00000000u};
    uint32_t normals[4] = {0, 0x7F000000u, 0x81810000u, 0x007F0000u};
    uint32_t copy[4];
    // Shading in place overwrites the normals with colours, so the per-pixel check below needs
    // this copy.
    std::memcpy(copy, normals, sizeof copy);
    EXPECT_EQ(shade_impasto_row(l, colours, normals, normals, 4), 4) << "in place";
    surface_params surface = l->surface;
    // The row takes its specular and diffuse strengths from the lighting's picture_amount and
    // shine, so the single-pixel call must be given the same two values to agree.
    surface.specular_fixed = l->picture_amount;
    surface.diffuse_fixed = l->shine;
    for (int i = 0; i < 4; ++i) {
        // The cast to a signed byte comes first so that 0x81 means -127 and not 129; times 16 it
        // becomes -2032. Colour bytes are scaled by 16 as well, so 0x80 becomes 2048.
        const int16_t nx = static_cast<int16_t>(static_cast<int8_t>(copy[i] >> 24) * 16);
        const int16_t ny = static_cast<int16_t>(static_cast<int8_t>(copy[i] >> 16) * 16);
        const int16_t c[3] = {int16_t(((colours[i] >> 16) & 0xFF) * 16),
                              int16_t(((colours[i] >> 8) & 0xFF) * 16), int16_t((colours[i] & 0xFF) * 16)};
        EXPECT_EQ(normals[i], lighting_shade_pixel(l, nx, ny, &surface, c)) << i;
    }
    // Grey 0x80 on a flat surface: (40 + 4012 x 2048 / 4096 + 155 x 1638 / 4096) x 255 / 4096 = 131.
    EXPECT_EQ(normals[0], 0x00838383u);
    // The light comes from the upper left: a normal towards it is brighter than one away from it.
    const uint32_t grey[2] = {0x808080u, 0x808080u};
    // The first normal has x = -127 and y = 127, pointing up and left; the second is its opposite.
    uint32_t towards_away[2] = {0x817F0000u, 0x7F810000u};
    shade_impasto_row(l, grey, towards_away, towards_away, 2);
    EXPECT_GT(towards_away[0] & 0xFF, towards_away[1] & 0xFF);
    EXPECT_EQ(shade_impasto_row(l, colours, normals, normals, 0), 0);
    EXPECT_EQ(shade_impasto_row(l, colours, normals, normals, -3), 0);
    delete_surface_lighting(l);
}

// A record with three lights and settings of its own.
void three_lights(SurfaceLighting* l) {
    // Lights are appended after the current count, and a fresh canvas form already holds one, so
    // the count is cleared first to end at three.
    l->light_count = 0;
    lighting_add_light(l, 0.9f, 1, 0.5f, 1, 1.0f, 0.25f, 0.125f, 2);
    lighting_add_light(l, -0.5f, 0, -1, 2, 0.5f, 0.75f, 1.0f, 0);
    lighting_add_light(l, 2.0f, -1, -1, 0.25f, 0.0f, 1.0f, 0.5f, 7);
    l->exposure = 0.875f;
    l->ambient_red = 0.25f;
    l->ambient_green = 0.5f;
    l->ambient_blue = 0.0625f;
    l->depth_scale = 0.0125f;
    l->amount = 150;
    l->picture_amount = 2000;
    l->shine = 3000;
    l->refl = 512;
    l->lights[7].brightness = 1.5f; // a slot past the count travels too
}

TEST(LightingRecord, ThreeLightsComeBackTheSame) {
    SurfaceLighting l(SurfaceLighting::canvas_form{});
    three_lights(&l);
    uint8_t record[kLightingRecordSize];
    lighting_write_record(&l, record);
    // The count is stored with its high byte first in bytes 4 and 5, which the later tests
    // overwrite to forge it.
    EXPECT_EQ(record[4], 0);
    EXPECT_EQ(record[5], 3);
    uint8_t kept[kLightingRecordSize];
    std::memcpy(kept, record, sizeof kept);

    SurfaceLighting back(SurfaceLighting::canvas_form{});
    ASSERT_TRUE(lighting_read_record(&back, record));
    EXPECT_EQ(std::memcmp(record, kept, sizeof kept), 0) << "the caller's bytes are unchanged";
    EXPECT_EQ(back.light_count, 3);
    for (int i = 0; i < kMaxLights; ++i)
        EXPECT_EQ(std::memcmp(&back.lights[i], &l.lights[i], sizeof(surface_light)), 0) << "slot " << i;
    EXPECT_EQ(back.exposure, l.exposure);
    EXPECT_EQ(back.ambient_green, l.ambient_green);
    EXPECT_EQ(back.depth_scale, l.depth_scale);
    EXPECT_EQ(back.amount, 150);
    EXPECT_EQ(back.picture_amount, 2000);
    EXPECT_EQ(back.shine, 3000);
    EXPECT_EQ(back.refl, 512);
    ASSERT_TRUE(lighting_ready(&back)) << "the table is rebuilt";
    // The fixed-point ambient is derived on reading: 0.25 x 4096 = 1024.
    EXPECT_EQ(back.ambient_fixed_red, 1024);

    uint8_t again[kLightingRecordSize];
    lighting_write_record(&back, again);
    EXPECT_EQ(std::memcmp(again, kept, sizeof kept), 0);
}

TEST(LightingRecord, CountsOutOfRangeAreRefused) {
    SurfaceLighting source(SurfaceLighting::canvas_form{});
    three_lights(&source);
    uint8_t record[kLightingRecordSize];
    lighting_write_record(&source, record);
    // The values cover one past the limit of 20, negatives down to the smallest, and a large
    // positive count.
    for (int16_t count : {int16_t{21}, int16_t{-1}, int16_t{0x5A5A}, int16_t{-32768}}) {
        record[4] = static_cast<uint8_t>(uint16_t(count) >> 8);
        record[5] = static_cast<uint8_t>(count);
        EXPECT_FALSE(lighting_record_usable(record)) << count;
        SurfaceLighting l(SurfaceLighting::canvas_form{});
        EXPECT_FALSE(lighting_read_record(&l, record)) << count;
        EXPECT_EQ(l.light_count, 1) << "the default lighting stays";
        EXPECT_EQ(l.amount, 100);
    }
    // Both ends of the range are accepted. A count of 20 is readable although only three lights
    // were added, because the record carries every slot.
    for (int16_t count : {int16_t{0}, int16_t{20}}) {
        record[4] = 0;
        record[5] = static_cast<uint8_t>(count);
        SurfaceLighting l(SurfaceLighting::canvas_form{});
        EXPECT_TRUE(lighting_read_record(&l, record)) << count;
        EXPECT_EQ(l.light_count, count);
    }
}

} // namespace

namespace {

// Seeded mutations of a stored record: a record is either read whole or refused with the lighting
// untouched, and whatever is read shades without reading past the table.
TEST(LightingRecord, MutatedRecordsAreReadWholeOrRefused) {
    SurfaceLighting source(SurfaceLighting::canvas_form{});
    three_lights(&source);
    uint8_t good[kLightingRecordSize];
    lighting_write_record(&source, good);
    uint32_t seed = 0x1234567u;
    // The multiplier and increment are both odd, so the lowest bit of the seed simply alternates.
    // Dropping eight bits keeps the choices made with % 2 from following that pattern, and the
    // fixed seed repeats the same run each time.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    int refused = 0;
    for (int round = 0; round < 300; ++round) {
        uint8_t record[kLightingRecordSize];
        std::memcpy(record, good, sizeof record);
        const int flips = 1 + int(next() % 8);
        for (int k = 0; k < flips; ++k) {
            // Half the changes hit the light count, the rest anywhere.
            const size_t at = next() % 2 ? 4 + next() % 2 : next() % kLightingRecordSize;
            record[at] = uint8_t(next());
        }
        SurfaceLighting l(SurfaceLighting::canvas_form{});
        const int16_t count = static_cast<int16_t>(record[4] << 8 | record[5]);
        const bool read = lighting_read_record(&l, record);
        // The count alone decides. Bytes 01 03 make 259 and are refused, whereas damage to any
        // other field must still be read.
        ASSERT_EQ(read, count >= 0 && count <= kMaxLights) << round;
        if (!read) {
            ++refused;
            ASSERT_EQ(l.light_count, 1) << round;
            ASSERT_EQ(l.amount, 100) << round;
            continue;
        }
        ASSERT_EQ(l.light_count, count);
        // An accepted count does not promise a ready table, since the other settings may be
        // damaged, so shading is tried only when there is one.
        if (!lighting_ready(&l)) continue;
        const uint32_t colours[3] = {0x808080u, 0xFFFFFFu, 0u};
        uint32_t normals[3] = {0x7F7F0000u, 0x81810000u, 0};
        // Only the returned pixel count is checked, because colours under damaged settings have no
        // expected value.
        EXPECT_EQ(shade_impasto_row(&l, colours, normals, normals, 3), 3);
    }
    // The two bounds prove that both outcomes occurred, so neither branch of the loop passes by
    // never running.
    EXPECT_GT(refused, 50);
    EXPECT_LT(refused, 300);
}

} // namespace
