// Wet paint dabs: the buildups lay paint into the wet-paint plane by coverage (the grainy one only where
// the paper's grain lets it), the wet eraser lifts it, the image is never written, the object's wet area
// grows over what was touched, and a picture without wet paint takes none.
#include <vector>

#include "Brushes/engine_handoff.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/Daubery/brush_dab.h"
#include "Platform/Daubery/wet_paint_dabs.h"
#include "Platform/Daubery/zizuduv_ore.h"
#include "dab_test_support.h"

namespace wet_paint_dab_test {

using namespace dabtest;

constexpr int16_t kSide = 48;

uint32_t wet_at(picture* p, int x, int y) {
    uint32_t v = 0;
    slot_database(p->aux_plane)->pb_get(short(y), short(x), 1, &v);
    return v;
}

int cover(uint32_t wet) {
    return wet == 0 ? 0 : 255 - int(wet >> 24);
}

// The green that wet paint shows over white paper.
int green_over_white(uint32_t wet) {
    return 255 - (255 - int((wet >> 8) & 0xFF)) * cover(wet) / 255;
}

// Paper of stripes: high on even columns, low on odd ones.
uint8_t striped(int, int col) {
    return (col & 1) ? 0 : 255;
}

EngineDabTarget described(picture* p) {
    EngineDabTarget t;
    EXPECT_TRUE(describe_dab_target(p, p, nullptr, &t));
    return t;
}

TEST(WetPaintDabs, EachMethodOnStripedPaper) {
    const struct {
        const char* what;
        int16_t pen_type;
        bool follows_grain; // odd (low) columns take less paint than even ones
    } rows[] = {
        {"grainy buildup", pen_grain_wet_paint_subtractive, true},
        {"diffusing buildup", pen_wet_paint_diffuse_subtractive, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        picture_holder layer(make_layer(kSide, kSide, 0xFF000000));
        ASSERT_TRUE(ensure_wet_paint(layer.p));
        target(layer.p);
        set_variant(dab_circular, r.pen_type, 8.0f);
        world().grain = striped;
        world().variant.grain = 0.5f;
        const std::vector<uint32_t> image_before = [&] {
            std::vector<uint32_t> v;
            for (int x = 0; x < kSide; ++x)
                v.push_back(pixel(layer.p, x, 24));
            return v;
        }();
        DabInstance d = dab_at(24, 24, 8, 0x00204080);
        d.grain = 0.5f;
        Rect changed{};
        ASSERT_TRUE(lay_wet_paint_dab(d, described(layer.p), world().variant, &changed));
        const int even = cover(wet_at(layer.p, 24, 24)), odd = cover(wet_at(layer.p, 25, 24));
        EXPECT_GT(even, 200);
        if (r.follows_grain) {
            EXPECT_LT(odd, even / 2) << "the paper's valleys keep the paint off";
        } else {
            EXPECT_EQ(odd, even) << "the grain plays no part";
        }
        EXPECT_EQ(wet_at(layer.p, 2, 2), 0u) << "nothing outside the dab";
        for (int x = 0; x < kSide; ++x)
            EXPECT_EQ(pixel(layer.p, x, 24), image_before[size_t(x)]) << "the image is never painted";
        const Rect wet = layer.p->wet_paint->GetWetRect();
        EXPECT_FALSE(layer.p->wet_paint->AllDry());
        EXPECT_EQ(wet.top, changed.top);
        EXPECT_EQ(wet.right, changed.right);
        EXPECT_LE(changed.left, 17);
        EXPECT_GE(changed.right, 31);
    }
}

// A second coat darkens as ink over ink; the eraser takes coverage away by its own; a layer keeping its
// transparency takes paint by its coverage; without wet paint nothing is laid.
TEST(WetPaintDabs, CoatsBuildUpTheEraserLiftsAndNoPlaneTakesNothing) {
    picture_holder layer(make_layer(kSide, kSide, 0xFF000000));
    ASSERT_TRUE(ensure_wet_paint(layer.p));
    target(layer.p);
    set_variant(dab_circular, pen_wet_paint_diffuse_subtractive, 8.0f);
    DabInstance d = dab_at(24, 24, 8, 0x00FF8080);
    d.opacity = 0.5f;
    ASSERT_TRUE(lay_wet_paint_dab(d, described(layer.p), world().variant, nullptr));
    const uint32_t one = wet_at(layer.p, 24, 24);
    ASSERT_TRUE(lay_wet_paint_dab(d, described(layer.p), world().variant, nullptr));
    const uint32_t two = wet_at(layer.p, 24, 24);
    EXPECT_GT(cover(two), cover(one));
    EXPECT_LT(green_over_white(two), green_over_white(one)) << "green falls under a second coat of pink";
    EXPECT_NEAR(green_over_white(one), 191, 2) << "half a coat of pink over white";

    set_variant(dab_circular, pen_wet_paint_remove_density, 8.0f);
    DabInstance lift = dab_at(24, 24, 8);
    lift.opacity = 0.5f;
    ASSERT_TRUE(lay_wet_paint_dab(lift, described(layer.p), world().variant, nullptr));
    EXPECT_NEAR(cover(wet_at(layer.p, 24, 24)), cover(two) / 2, 2);

    // A layer that keeps its transparency takes wet paint only where it holds paint, by how much.
    picture_holder kept(make_layer(kSide, kSide, 0xFF000000));
    ASSERT_TRUE(ensure_wet_paint(kept.p));
    kept.p->preserve_transparency = 1;
    fill(kept.p, [](int x, int) { return x < 24 ? 0xFF000000u : x < 26 ? 0x80000000u : 0x00000000u; });
    target(kept.p);
    set_variant(dab_circular, pen_wet_paint_diffuse_subtractive, 8.0f);
    ASSERT_TRUE(lay_wet_paint_dab(dab_at(24, 24, 8), described(kept.p), world().variant, nullptr));
    EXPECT_EQ(wet_at(kept.p, 22, 24), 0u) << "transparent: no wet paint";
    EXPECT_NEAR(cover(wet_at(kept.p, 25, 24)), 127, 2) << "half covered: half the paint";
    EXPECT_EQ(cover(wet_at(kept.p, 28, 24)), 255) << "covered: all of it";

    picture_holder dry(make_layer(kSide, kSide, 0xFF000000));
    target(dry.p);
    set_variant(dab_circular, pen_grain_wet_paint_subtractive, 8.0f);
    EXPECT_FALSE(lay_wet_paint_dab(dab_at(24, 24, 8), described(dry.p), world().variant, nullptr));
    EXPECT_FALSE(lay_dab(dab_at(24, 24, 8), nullptr)) << "through the engine's dab road too";
    EXPECT_EQ(slot_database(dry.p->aux_plane), nullptr);
}

} // namespace wet_paint_dab_test
