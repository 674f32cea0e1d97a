// Liquid ink dabs: what each liquid ink kind leaves in the ink volume and colour planes over known ink,
// the soft kinds blurring the edge, resist keeping later ink out, more volume laying more ink, the
// variant's bad values held, damaged planes read as empty, and targets that are no liquid ink layer
// refused.
#include <algorithm>
#include <bit>
#include <cmath>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/Daubery/brush_dab.h"
#include "Platform/Daubery/liquid_ink_dabs.h"
#include "dab_test_support.h"

namespace liquid_ink_dab_test {

using namespace dabtest;

constexpr int16_t kSide = 64;
// Plain 24-bit colours with a zero top byte. colour_at masks the top byte off, so they compare
// directly with what it reads back.
constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;

// Ink of volume 1 and colour red left of column 32, no ink right of it.
struct ink_planes {
    // Members are initialised in the order they are declared, so world() has run before the two
    // databases below are created. Moving this line under them would break that.
    World& world_ = world(); // the tile library first
    // The fill value is passed as 32 raw bits, so the float -0.5 goes through bit_cast. In these
    // tests -0.5 is the level of bare paper: a full layer of volume 1 over it gives 0.5.
    IPictureDatabase* volume =
        RIP_instance().CreatePictureDatabase(kSide, kSide, std::bit_cast<uint32_t>(-0.5f), tdt_floats, 0, 0);
    // The low 24 bits of this fill are zero, which is why the tests below expect colour 0 where no
    // colour was laid.
    IPictureDatabase* colour =
        RIP_instance().CreatePictureDatabase(kSide, kSide, 0xFF000000u, tdt_pixels, 0, 0);
    // The target borrows the two planes. This struct owns them and disposes of them in its
    // destructor, so the target must not be used after the struct is gone.
    EngineDabTarget target;
    explicit ink_planes(bool inked_left = true) {
        target.height = target.width = kSide;
        target.ink_volume_db = volume;
        target.ink_color_db = colour;
        if (!inked_left) return;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < 32; ++x) {
                set_volume(x, y, 1.0f);
                set_colour(x, y, kRed);
            }
    }
    ~ink_planes() {
        volume->dispose_database();
        colour->dispose_database();
    }
    // A copy would point at the same two databases and dispose of them a second time.
    ink_planes(const ink_planes&) = delete;
    ink_planes& operator=(const ink_planes&) = delete;
    // The database takes the row before the column, so y comes first in the call although the
    // helpers here take x first. The sample arrives as raw bits and is turned back into a float.
    float volume_at(int x, int y) {
        uint32_t bits = 0;
        volume->pb_get(short(y), short(x), 1, &bits);
        return std::bit_cast<float>(bits);
    }
    uint32_t colour_at(int x, int y) {
        uint32_t p = 0;
        colour->pb_get(short(y), short(x), 1, &p);
        return p & 0xFFFFFF;
    }
    void set_volume(int x, int y, float v) {
        const uint32_t bits = std::bit_cast<uint32_t>(v);
        volume->pb_put(short(y), short(x), 1, &bits);
    }
    void set_colour(int x, int y, uint32_t c) { colour->pb_put(short(y), short(x), 1, &c); }
};

// Returns a reference to the variant held by world(), so a later call changes what an earlier
// reference sees; call it just before the dabs it is meant for. The ink fields are set after
// set_variant, so they stand whatever that call filled in. Smoothness and random volume start at
// 0, which leaves the kind to decide the result.
BrushVariant& ink_variant(int32_t dab_type, int16_t kind, float radius = 8.0f) {
    set_variant(dab_type, pen_opacity, radius);
    World& w = world();
    w.variant.liquid_ink_type = kind;
    w.variant.volume = 1.0f;
    w.variant.smoothness = 0.0f;
    w.variant.random_volume = 0.0f;
    w.variant.feature_size = 1.0f;
    return w.variant;
}

TEST(LiquidInkDabs, EachKindOverKnownInk) {
    // A full dab of blue centred on the ink's edge (corner column 32); A lies in the ink, B in the bare
    // part, both well inside the dab.
    struct row {
        const char* what;
        int16_t kind;
        // A is pixel (28, 32), which starts at volume 1 in red; B is (36, 32), which starts at
        // -0.5 with colour 0. A full dab of volume 1 adds 1 to both: 1 + 1 = 2 and -0.5 + 1 = 0.5.
        // The presoftened kind adds 0.75 there, giving 1.75 and 0.25. Resist and erase do not add:
        // both places end at the same level although they started apart.
        float volume_a, volume_b;
        uint32_t colour_a, colour_b;
    } rows[] = {
        {"ink plus colour", ink_plus_color, 2.0f, 0.5f, kBlue, kBlue},
        {"ink only", ink_only, 2.0f, 0.5f, kRed, 0},
        {"colour only", ink_color_only, 1.0f, -0.5f, kBlue, 0},
        {"soften ink plus colour", ink_soften_ink_plus_color, 2.0f, 0.5f, kBlue, kBlue},
        {"soften ink only", ink_soften_ink_only, 2.0f, 0.5f, kRed, 0},
        {"soften colour only", ink_soften_color_only, 1.0f, -0.5f, kBlue, 0},
        {"resist", ink_resist, kInkResistVolume, kInkResistVolume, kRed, 0},
        {"erase", ink_erase, -0.5f, -0.5f, kRed, 0},
        // Thickest at the centre: A and B lie half the radius out, where the dome is three quarters high.
        {"presoftened ink plus colour", ink_presoftened_ink_plus_color, 1.75f, 0.25f, kBlue, kBlue},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // A dab alters the planes for good, so each row starts from new ones and the order of the
        // rows does not matter.
        ink_planes planes;
        BrushVariant& v = ink_variant(dab_liquid_ink_flat, r.kind);
        ASSERT_TRUE(variant_paints_liquid_ink(v));
        Rect changed{0, 0, 0, 0};
        ASSERT_TRUE(lay_liquid_ink_dab(dab_at(32, 32, 8, kBlue), planes.target, v, &changed));
        EXPECT_NEAR(planes.volume_at(28, 32), r.volume_a, 1e-4f);
        EXPECT_NEAR(planes.volume_at(36, 32), r.volume_b, 1e-4f);
        EXPECT_EQ(planes.colour_at(28, 32), r.colour_a);
        EXPECT_EQ(planes.colour_at(36, 32), r.colour_b);
        // Outside the dab nothing moves, and the changed area holds what did.
        EXPECT_EQ(planes.volume_at(10, 10), 1.0f);
        EXPECT_EQ(planes.volume_at(50, 50), -0.5f);
        EXPECT_EQ(planes.colour_at(10, 10), kRed);
        // The left and top edges belong to the changed area, while right and bottom lie just past
        // it. The dab spans 32 - 8 = 24 to 32 + 8 = 40 both ways, so the limits 22 and 42 leave 2
        // to spare on each side.
        EXPECT_LE(changed.left, 28);
        EXPECT_GT(changed.right, 28);
        EXPECT_LE(changed.top, 32);
        EXPECT_GT(changed.bottom, 32);
        EXPECT_GE(changed.left, 22) << "no wider than the dab and a pixel";
        EXPECT_LE(changed.right, 42);
        EXPECT_GE(changed.top, 22);
        EXPECT_LE(changed.bottom, 42);
    }
}

TEST(LiquidInkDabs, SoftKindsBlurTheInksEdgeAndColours) {
    // The hard kinds keep the step at the ink's edge; the soft ones close it.
    auto step_after = [](int16_t kind) {
        ink_planes planes;
        BrushVariant& v = ink_variant(dab_liquid_ink_flat, kind);
        lay_liquid_ink_dab(dab_at(32, 32, 8, kBlue), planes.target, v, nullptr);
        // Columns 31 and 32 are the last inked and the first bare one. The step starts at 1 -
        // (-0.5) = 1.5, and a hard kind that adds the same to both keeps it: 2 - 0.5 = 1.5.
        return planes.volume_at(31, 32) - planes.volume_at(32, 32);
    };
    EXPECT_NEAR(step_after(ink_plus_color), 1.5f, 1e-4f);
    EXPECT_NEAR(step_after(ink_only), 1.5f, 1e-4f);
    EXPECT_LT(step_after(ink_soften_ink_plus_color), 1.25f);
    EXPECT_LT(step_after(ink_soften_ink_only), 1.25f);

    // Colours: stripes of red and green ink; a faint dab tints them, the soft one also blends them.
    auto stripe_difference = [](int16_t kind) {
        ink_planes planes;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < 32; ++x)
                planes.set_colour(x, y, x % 2 ? 0x00FF00u : kRed);
        BrushVariant& v = ink_variant(dab_liquid_ink_flat, kind);
        DabInstance d = dab_at(20, 32, 8, kBlue);
        // A full dab would turn both stripes blue and leave nothing to compare. At 0.2 a plain mix
        // leaves the red stripe about 255 × 0.8 = 204 of red against 0 in the green one, which is
        // over the 150 asked for below. Column 20 is even and so red, column 21 is green.
        d.opacity = 0.2f;
        lay_liquid_ink_dab(d, planes.target, v, nullptr);
        const uint32_t a = planes.colour_at(20, 32), b = planes.colour_at(21, 32);
        EXPECT_GT(a & 0xFF, 0u) << "the blue tints the ink";
        return std::abs(int((a >> 16) & 0xFF) - int((b >> 16) & 0xFF));
    };
    const int tinted = stripe_difference(ink_color_only), softened = stripe_difference(ink_soften_color_only);
    EXPECT_GT(tinted, 150);
    EXPECT_LT(softened, tinted / 2);
}

TEST(LiquidInkDabs, ResistKeepsLaterInkOutAndEraseTakesItAway) {
    ink_planes planes(false);
    // The resist has radius 6 around (20, 20). The later dabs at (26, 20) reach from column 16 to
    // 36, so they cross the resist and also cover (34, 20), which lies 14 from its centre and
    // stays free of it.
    lay_liquid_ink_dab(dab_at(20, 20, 6, kBlue), planes.target, ink_variant(dab_liquid_ink_flat, ink_resist),
                       nullptr);
    BrushVariant& ink = ink_variant(dab_liquid_ink_flat, ink_plus_color);
    // Five layers of 1 over -0.5 would add up to 4.5. The volume is held at kInkMostVolume
    // instead, which is why the check below can ask for exactly that value.
    for (int i = 0; i < 5; ++i)
        lay_liquid_ink_dab(dab_at(26, 20, 10, kBlue), planes.target, ink, nullptr);
    EXPECT_LE(planes.volume_at(20, 20), -0.5f) << "the resisted place takes no ink";
    EXPECT_EQ(planes.volume_at(34, 20), kInkMostVolume) << "ink beside it builds up to the most";
    // Erasing takes the ink down to none and lifts the resist back to bare paper.
    BrushVariant& erase = ink_variant(dab_liquid_ink_flat, ink_erase);
    // Making erase rewrote the variant that ink refers to as well, so ink would now erase too. The
    // last dab of the test therefore sets the kind again.
    for (int i = 0; i < 5; ++i)
        lay_liquid_ink_dab(dab_at(26, 20, 10, kBlue), planes.target, erase, nullptr);
    // Erasing ends at exactly -0.5 from both sides: ink comes down to it and resist comes up to
    // it, and further passes do not go beyond.
    EXPECT_EQ(planes.volume_at(34, 20), -0.5f);
    EXPECT_EQ(planes.volume_at(20, 20), -0.5f);
    lay_liquid_ink_dab(dab_at(20, 20, 6, kBlue), planes.target,
                       ink_variant(dab_liquid_ink_flat, ink_plus_color), nullptr);
    EXPECT_GT(planes.volume_at(20, 20), 0.0f) << "erased resist takes ink again";
}

TEST(LiquidInkDabs, MoreVolumeMoreInkAndBadValuesHeld) {
    // Returns the highest volume in a 9 by 9 window around the centre, not the centre pixel alone,
    // because a bristle brush may leave gaps between its bristles. The search starts at -1, below
    // the bare level of -0.5, so untouched paper gives -0.5.
    auto centre_after = [](float volume, int16_t kind, float smoothness = 0, float random_volume = 0) {
        ink_planes planes(false);
        BrushVariant& v = ink_variant(dab_liquid_ink_camel_hair, kind);
        v.volume = volume;
        v.smoothness = smoothness;
        v.random_volume = random_volume;
        DabInstance d = dab_at(32, 32, 8, kBlue);
        d.opacity = 0.5f;
        lay_liquid_ink_dab(d, planes.target, v, nullptr);
        float most = -1;
        for (int y = 28; y <= 36; ++y)
            for (int x = 28; x <= 36; ++x)
                most = std::max(most, planes.volume_at(x, y));
        return most;
    };
    EXPECT_LT(centre_after(0.1f, ink_plus_color), centre_after(0.9f, ink_plus_color));
    // Both are measured with the same helper, so the rows below are compared with what an in-range
    // volume lays and no ink amount has to be written down by hand.
    const float full = centre_after(1.0f, ink_plus_color), least = centre_after(0.0f, ink_plus_color);
    struct row {
        const char* what;
        float volume;
        int16_t kind;
        float smoothness, random_volume;
        // Volume 7 has to lay as 1 and -3 as 0, while a volume that is not a number lays as 1 and
        // not as 0. Kinds 0, 10 and -4 fall back to ink plus colour.
        float expected;
    } rows[] = {
        {"volume above 1", 7.0f, ink_plus_color, 0, 0, full},
        {"volume below 0", -3.0f, ink_plus_color, 0, 0, least},
        {"volume not a number", NAN, ink_plus_color, 0, 0, full},
        {"kind 0 paints as ink plus colour", 1.0f, 0, 0, 0, full},
        {"kind 10 paints as ink plus colour", 1.0f, 10, 0, 0, full},
        {"negative kind paints as ink plus colour", 1.0f, -4, 0, 0, full},
        {"random volume below 0 is none", 1.0f, ink_plus_color, 0, -2.0f, full},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_FLOAT_EQ(centre_after(r.volume, r.kind, r.smoothness, r.random_volume), r.expected);
    }
    // Random volume takes some ink away, never more than it had, never below none.
    const float random = centre_after(1.0f, ink_plus_color, 0, 1.0f);
    // The amount taken away is random, so the result is checked against limits and not against one
    // value.
    EXPECT_LE(random, full);
    EXPECT_GT(random, -0.5f);
    EXPECT_GT(centre_after(1.0f, ink_soften_ink_only, 9.0f), -0.5f) << "smoothness held to 0..1";
}

TEST(LiquidInkDabs, DamagedSamplesReadAsNoInk) {
    ink_planes planes(false);
    // Infinity counts as damage and is read as no ink, not as a great deal of it. 1e30 is finite,
    // so it is taken as real ink and held to the most.
    const float bad[] = {NAN, INFINITY, -INFINITY, 1e30f};
    for (int i = 0; i < 4; ++i)
        planes.set_volume(30 + i, 32, bad[i]);
    BrushVariant& v = ink_variant(dab_liquid_ink_flat, ink_plus_color);
    ASSERT_TRUE(lay_liquid_ink_dab(dab_at(32, 32, 8, kBlue), planes.target, v, nullptr));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(std::isfinite(planes.volume_at(30 + i, 32)));
        // A damaged sample is read as -0.5, and the full dab then adds 1, which gives 0.5 as on
        // bare paper.
        EXPECT_NEAR(planes.volume_at(30 + i, 32), 0.5f, 1e-4f) << i;
    }
    EXPECT_EQ(planes.volume_at(33, 32), kInkMostVolume) << "too much ink is held to the most";
}

TEST(LiquidInkDabs, EveryTypeBuildsItsFormAndOtherTargetsAreRefused) {
    // Indexed by the type minus dab_liquid_ink_camel_hair, so the entries must follow the order of
    // the type values. The range up to dab_liquid_ink_airbrush has to stay five long, or the
    // lookup runs past the end.
    const int32_t forms[] = {dab_static_bristle, dab_circular, dab_circular, dab_static_bristle,
                             dab_circular};
    for (int32_t type = dab_liquid_ink_camel_hair; type <= dab_liquid_ink_airbrush; ++type) {
        SCOPED_TRACE(type);
        BrushVariant& v = ink_variant(type, ink_plus_color);
        BrushDab dab;
        ASSERT_EQ(build_dab_from_variant(dab, v), 0);
        EXPECT_EQ(dab_form(dab), forms[type - dab_liquid_ink_camel_hair]);
        ink_planes planes(false);
        Rect changed{0, 0, 0, 0};
        ASSERT_TRUE(lay_liquid_ink_dab(dab_at(32, 32, 8, kBlue), planes.target, v, &changed));
        EXPECT_LT(changed.top, changed.bottom);
        float most = -1;
        bool blue = false;
        for (int y = 26; y <= 38; ++y)
            for (int x = 26; x <= 38; ++x) {
                most = std::max(most, planes.volume_at(x, y));
                // One pixel of exactly kBlue is enough, since bristle and soft forms need not
                // cover the whole window.
                blue |= planes.colour_at(x, y) == kBlue;
            }
        EXPECT_GT(most, 0.0f) << "ink crosses the threshold";
        EXPECT_TRUE(blue);
        // A pixel or plain layer has no ink planes.
        EngineDabTarget pixels;
        // This target has a usable pixel database but its ink planes are not set, and that alone
        // must make the dab return false.
        pixels.height = pixels.width = kSide;
        pixels.db = planes.colour;
        EXPECT_FALSE(lay_liquid_ink_dab(dab_at(32, 32, 8, kBlue), pixels, v, nullptr));
        // Off the layer nothing is touched.
        EXPECT_FALSE(lay_liquid_ink_dab(dab_at(-40, 32, 8, kBlue), planes.target, v, nullptr));
    }
    // ink_variant sets a valid ink kind in both of these cases, so it is the dab type that decides
    // the answer.
    EXPECT_FALSE(variant_paints_liquid_ink(ink_variant(dab_water_color_flat, ink_plus_color)));
    EXPECT_FALSE(variant_paints_liquid_ink(ink_variant(dab_circular, ink_plus_color)));
}

} // namespace liquid_ink_dab_test

namespace liquid_ink_dab_test {

TEST(LiquidInkDabs, MinimumVolumeHoldsTheVolumeExpressionUp) {
    // The most ink one half-opaque dab leaves, by volume, minimum volume and the volume expression.
    auto centre_after = [](float volume, float min_volume, float expression) {
        ink_planes planes(false);
        BrushVariant& v = ink_variant(dab_liquid_ink_camel_hair, ink_plus_color);
        v.volume = volume;
        v.min_volume = min_volume;
        DabInstance d = dab_at(32, 32, 8, kBlue);
        d.opacity = 0.5f;
        // The expression travels with the single dab, while the volume and its minimum belong to
        // the variant.
        d.volume = expression;
        lay_liquid_ink_dab(d, planes.target, v, nullptr);
        float most = -1;
        for (int y = 28; y <= 36; ++y)
            for (int x = 28; x <= 36; ++x)
                most = std::max(most, planes.volume_at(x, y));
        return most;
    };
    struct row {
        const char* what;
        float min_volume, expression;
        // With volume 0.8, half the expression and a half minimum both lay as 0.8 × 0.5 = 0.4. A
        // minimum of 6 is held to 1 and one of -2 to 0. The two cases that are not a number
        // differ: such a minimum counts as 0, such an expression as full.
        float as_volume; // lays as this volume with the expression full
    } rows[] = {
        {"the expression full", 0.0f, 1.0f, 0.8f},
        {"the expression at none, no minimum", 0.0f, 0.0f, 0.0f},
        {"half the expression, no minimum", 0.0f, 0.5f, 0.4f},
        {"the expression at none, half minimum", 0.5f, 0.0f, 0.4f},
        {"a full minimum", 1.0f, 0.0f, 0.8f},
        {"minimum above 1", 6.0f, 0.0f, 0.8f},
        {"minimum below 0", -2.0f, 0.5f, 0.4f},
        {"minimum not a number", NAN, 0.0f, 0.0f},
        {"expression not a number", 0.0f, NAN, 0.8f},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_FLOAT_EQ(centre_after(0.8f, r.min_volume, r.expression),
                        centre_after(r.as_volume, 0.0f, 1.0f));
    }
    EXPECT_LT(centre_after(0.8f, 0.0f, 0.2f), centre_after(0.8f, 0.0f, 0.9f)) << "more pressure, more ink";
}

TEST(LiquidInkDabs, BristleRandomVolumeVariesTheInkOfEachBristleOnly) {
    auto bristles = [](int32_t dab_type, float random_volume) {
        BrushVariant v{};
        v.dab_type = dab_type;
        v.radius = 10.0f;
        v.feature_size = 2.0f;
        v.bristle_random_volume = random_volume;
        BrushDab dab;
        // The lambda returns a value, so the fatal ASSERT form, which leaves with a plain return,
        // would not compile here. The variant is a local one, so world() is not changed.
        EXPECT_EQ(build_dab_from_variant(dab, v), 0);
        return dab.bristles;
    };
    for (int32_t type : {dab_liquid_ink_camel_hair, dab_liquid_ink_bristle_spray}) {
        SCOPED_TRACE(type);
        const std::vector<float> even = bristles(type, 0.0f), varied = bristles(type, 1.0f);
        // Fatal on purpose: the loop below reads both lists with one index, so differing sizes
        // would read past the shorter one.
        ASSERT_EQ(even.size(), varied.size());
        double even_sum = 0, varied_sum = 0;
        size_t weaker = 0;
        for (size_t i = 0; i < even.size(); ++i) {
            // The bristles stay where they were; each holds at most the ink it held.
            EXPECT_EQ(even[i] > 0.0f, varied[i] > 0.0f) << i;
            // Together with the check above this means a bristle may lose ink but must keep more
            // than 0, even at the full random volume of 1.
            EXPECT_LE(varied[i], even[i]) << i;
            weaker += varied[i] < even[i];
            even_sum += even[i];
            varied_sum += varied[i];
        }
        EXPECT_GT(weaker, 0u);
        EXPECT_LT(varied_sum, even_sum);
        // Out of range values are held.
        EXPECT_EQ(bristles(type, 7.0f), varied);
        // The lists are compared exactly, so the variation has to repeat from one build to the
        // next. A value of 7 acts as 1, and one that is not a number acts as 0.
        EXPECT_EQ(bristles(type, NAN), even);
    }
    // Brushes that hold no ink do not read it.
    for (int32_t type : {dab_camel_hair, dab_bristle_spray, dab_water_color_camel_hair}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(bristles(type, 1.0f), bristles(type, 0.0f));
    }
}

} // namespace liquid_ink_dab_test
