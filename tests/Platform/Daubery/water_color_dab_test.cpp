// Watercolour dabs: water by coverage up to the wetness, the paint's absorbance built up as suspended
// pigment, the paper grain shaping both, the wet eraser lifting deposits, and targets that are no
// watercolour layer refused.
#include <algorithm>
#include <cstring>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/Daubery/brush_dab.h"
#include "Platform/Daubery/water_color_dabs.h"
#include "dab_test_support.h"

namespace {

using namespace dabtest;

// These tests lay single dabs on small off-screen planes and read the cells back to check how much
// water and pigment arrived or was lifted. Each layer is a fresh set of planes whose target
// description goes to lay_water_color_dab together with the variant held in the shared world. That
// variant is set up before the dab is laid, since the dab takes its pen type, wetness and size
// from there. Results are mostly compared as bounds or against a second dab rather than as exact
// amounts.
constexpr int16_t kSide = 64;

// Owns its three databases. Copying is deleted because a copy would dispose them a second time,
// and its target would still point at the first object's absorbance table.
struct wet_planes {
    IPictureDatabase* water = RIP_instance().CreatePictureDatabase(kSide, kSide, 0, tdt_floats, 0, 0);
    IPictureDatabase* suspended =
        RIP_instance().CreatePictureDatabase(kSide, kSide, 0, tdt_packed_colour, 0, 0);
    IPictureDatabase* deposited =
        RIP_instance().CreatePictureDatabase(kSide, kSide, 0, tdt_packed_colour, 0, 0);
    int16_t absorbance[256];
    EngineDabTarget target;
    wet_planes() {
        // A linear table from 1020 for channel value 0 down to 0 for 255, so the largest entry
        // still fits the ten bits a packed channel has.
        for (int i = 0; i < 256; ++i)
            absorbance[i] = int16_t((255 - i) * 4);
        target.height = target.width = kSide;
        target.water_db = water;
        target.suspended_db = suspended;
        target.deposited_db = deposited;
        target.absorbance = absorbance;
    }
    ~wet_planes() {
        for (IPictureDatabase* db : {water, suspended, deposited})
            db->dispose_database();
    }
    wet_planes(const wet_planes&) = delete;
    wet_planes& operator=(const wet_planes&) = delete;
    // The database hands back raw 32-bit cells, row before column, so the float's bits are copied
    // out rather than converted as a number.
    float water_at(int x, int y) {
        uint32_t bits = 0;
        water->pb_get(short(y), short(x), 1, &bits);
        float w;
        std::memcpy(&w, &bits, 4);
        return w;
    }
    uint32_t at(IPictureDatabase* db, int x, int y) {
        uint32_t v = 0;
        db->pb_get(short(y), short(x), 1, &v);
        return v;
    }
};

// Packed colour holds ten bits a channel with red on top: 800 << 20 reads back as 800, and the
// mask drops the two bits above.
uint32_t red_of(uint32_t p) {
    return (p >> 20) & 0x3FF;
}
uint32_t blue_of(uint32_t p) {
    return p & 0x3FF;
}

TEST(WaterColorDabs, EveryWatercolourTypeLaysWaterAndThePaintsAbsorbance) {
    // The last two rows share a dab type and differ only in pen type, which also decides the water
    // limit further down.
    struct row {
        const char* what;
        int32_t dab_type;
        int16_t pen_type;
    } rows[] = {
        {"camel hair", dab_water_color_camel_hair, pen_grain_wet_subtractive},
        {"flat", dab_water_color_flat, pen_grain_wet_subtractive},
        {"palette knife", dab_water_color_palette_knife, pen_grain_wet_subtractive},
        {"bristle spray", dab_water_color_bristle_spray, pen_grain_wet_subtractive},
        {"airbrush", dab_water_color_airbrush, pen_grain_wet_subtractive},
        {"a round dab's wet method", dab_circular, pen_grain_wet_subtractive},
        {"a round dab's diffusing method", dab_circular, pen_wet_diffuse_subtractive},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        wet_planes planes;
        set_variant(r.dab_type, r.pen_type, 8.0f);
        World& w = world();
        w.variant.wetness = 10.0f;
        w.variant.feature_size = 1.0f;
        ASSERT_TRUE(variant_paints_water_color(w.variant));
        Rect changed{0, 0, 0, 0};
        // Blue paint absorbs red: red absorbance is laid, no blue.
        ASSERT_TRUE(lay_water_color_dab(dab_at(32, 32, 8, 0x000000FF), planes.target, w.variant, &changed));
        EXPECT_LE(changed.top, 32);
        EXPECT_GT(changed.bottom, 32);
        float most = 0;
        uint32_t red = 0, blue = 0;
        // Maxima over the 16 by 16 cells around the centre let a dab type leave some cells bare,
        // as long as one of them takes water and red.
        for (int y = 24; y < 40; ++y)
            for (int x = 24; x < 40; ++x) {
                most = std::max(most, planes.water_at(x, y));
                red = std::max(red, red_of(planes.at(planes.suspended, x, y)));
                blue = std::max(blue, blue_of(planes.at(planes.suspended, x, y)));
            }
        // The diffusing method may reach twice the variant's wetness of 10; the others stop at 10.
        const float wetness = r.pen_type == pen_wet_diffuse_subtractive ? 20.0f : 10.0f;
        EXPECT_GT(most, 0.0f);
        EXPECT_LE(most, wetness);
        EXPECT_GT(red, 0u);
        // Exactly zero, because a blue of 255 looks up an absorbance of 0.
        EXPECT_EQ(blue, 0u);
        EXPECT_EQ(planes.water_at(2, 2), 0.0f) << "nothing outside the dab";
        // A second dab builds the pigment up; the water stays at most the wetness.
        const uint32_t before = red_of(planes.at(planes.suspended, 32, 32));
        lay_water_color_dab(dab_at(32, 32, 8, 0x000000FF), planes.target, w.variant, &changed);
        // Equality passes too, as for a centre the second dab leaves unchanged.
        EXPECT_GE(red_of(planes.at(planes.suspended, 32, 32)), before);
        EXPECT_LE(planes.water_at(32, 32), wetness);
    }
}

TEST(WaterColorDabs, MoreOpacityMorePigmentAndLowGrainLess) {
    set_variant(dab_circular, pen_grain_wet_subtractive, 8.0f, profile_flat);
    World& w = world();
    w.variant.wetness = 10.0f;
    // New planes on each call keep one reading's pigment out of the next.
    auto red_at_centre = [&](float opacity, float grain, uint8_t paper) {
        wet_planes planes;
        w.grain = [paper](int, int) { return paper; };
        DabInstance d = dab_at(32, 32, 8, 0x000000FF);
        d.opacity = opacity;
        d.grain = grain;
        lay_water_color_dab(d, planes.target, w.variant, nullptr);
        // The world outlives this call, so the constant paper is removed before other dabs can see
        // it.
        w.grain = nullptr;
        return red_of(planes.at(planes.suspended, 32, 32));
    };
    // Grain and paper match on both sides, leaving opacity as the only difference; the next check
    // varies only the paper height.
    EXPECT_GT(red_at_centre(1.0f, 1.0f, 128), red_at_centre(0.5f, 1.0f, 128));
    EXPECT_GT(red_at_centre(1.0f, 0.5f, 255), red_at_centre(1.0f, 0.5f, 40))
        << "a valley of the paper takes less";
}

TEST(WaterColorDabs, TheWetEraserLiftsDepositedPigment) {
    wet_planes planes;
    set_variant(dab_circular, pen_wet_remove_density, 8.0f, profile_flat);
    World& w = world();
    w.variant.wetness = 5.0f;
    const uint32_t deposit = 800u << 20 | 800u << 10 | 800u;
    // The square runs from 20 to 43, wider than the dab of size 8 at 32, so its corner at 21, 21
    // still holds deposit the eraser must not touch.
    for (int y = 20; y < 44; ++y)
        for (int x = 20; x < 44; ++x)
            planes.deposited->pb_put(short(y), short(x), 1, &deposit);
    ASSERT_TRUE(lay_water_color_dab(dab_at(32, 32, 8), planes.target, w.variant, nullptr));
    EXPECT_LT(red_of(planes.at(planes.deposited, 32, 32)), 800u);
    EXPECT_EQ(planes.at(planes.deposited, 21, 21), deposit) << "outside the dab";
    // The eraser wets the paper as well as lifting pigment.
    EXPECT_GT(planes.water_at(32, 32), 0.0f);
}

TEST(WaterColorDabs, ATargetWithoutWetPlanesIsRefused) {
    set_variant(dab_water_color_flat, pen_grain_wet_subtractive, 8.0f);
    EngineDabTarget none;
    // With a real size given, the refusal has to come from the absent planes and not from an empty
    // target.
    none.height = none.width = kSide;
    Rect changed{0, 0, 0, 0};
    EXPECT_FALSE(lay_water_color_dab(dab_at(32, 32, 8), none, world().variant, &changed));
    // The rectangle started at zero, so a bottom still at 0 shows that a refused dab reports no
    // changed rows.
    EXPECT_EQ(changed.bottom, 0);
}

} // namespace
