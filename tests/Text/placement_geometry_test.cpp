// The placement's geometry and settings: segments and the curve origin mapped and rounded, blur masks let
// go when their blur goes, the text's glyphs turned into shape layers named after their characters, and
// the text block's frame and curve operations.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Base/ring_list.h"
#include "DrawKit/pixmap.h"
#include "Pictures/picture.h"
#include "Shapes/float_shape.h"
#include "Shapes/shape_layer.h"
#include "Text/text_block.h"
#include "Text/text_glyph.h"
#include "Text/text_layer.h"
#include "Text/text_placement.h"
#include "text_test_support.h"

using texttest::TextFixture;

namespace {

// Each test gets a fresh text layer in the base fixture's document, changes it through the block's
// setters or the placement itself, and reads the result from the placement, the block or the shape
// layers made from them. The layer owns all of it: the two shortcuts are taken from it once it
// exists and stop being valid when it is disposed of.
class PlacementGeometry : public TextFixture {
  protected:
    void SetUp() override {
        TextFixture::SetUp();
        // The position is in 16.16, so these are the whole coordinates 40 and 60.
        layer = create_text_layer(40 << 16, 60 << 16, doc);
        // A fatal failure ends the set-up here, before the null layer is read, and the test body
        // is then not run.
        ASSERT_NE(layer, nullptr);
        b = layer->block;
        p = b->placement;
    }
    void TearDown() override {
        // The layer was made in the base fixture's document, so it has to go before the base tears
        // down.
        dispose_text_layer(layer);
        TextFixture::TearDown();
    }

    text_layer* layer = nullptr;
    // Borrowed from the layer, like the placement below; a test never frees either.
    text_block* b = nullptr;
    CTextPlacement* p = nullptr;
};

// MapSegment must give exactly what MapPoint gives for the anchor and both control points. The
// slant and angle are both non-zero, so a coordinate swapped or left unmapped would show.
TEST_F(PlacementGeometry, ASegmentMapsItsThreePointsAsPointsMap) {
    set_slant(b, 0.3f);
    set_angle(b, 0.4f);
    const float reference[2] = {2.0f, 1.0f};
    // The two segments start with different flags, so the check that the output still holds 0xABCD
    // proves that mapping writes the points and leaves the flags word alone.
    const float_shape_point in{0x10000, {1.0f, -2.0f}, {3.5f, 4.0f}, {-6.0f, 0.25f}};
    float_shape_point out{0xABCDu, {}, {}, {}};
    p->MapSegment(in, out, reference);
    EXPECT_EQ(out.flags, 0xABCDu);
    const float_point* from[] = {&in.anchor, &in.control1, &in.control2};
    const float_point* to[] = {&out.anchor, &out.control1, &out.control2};
    for (int i = 0; i < 3; ++i) {
        const float q[2] = {from[i]->x, from[i]->y};
        float want[2];
        p->MapPoint(q, want, reference);
        // Exact equality, with no tolerance: both routes have to do the same arithmetic, or a
        // glyph's joined segments could drift apart from points mapped singly.
        EXPECT_EQ(to[i]->x, want[0]);
        EXPECT_EQ(to[i]->y, want[1]);
    }
}

TEST_F(PlacementGeometry, TheCurveOriginAsAWholePointTruncates) {
    struct row {
        float x, y;
        int16_t h, v;
    };
    // The values tell truncation from its neighbours: -2.7 gives -2 where flooring gives -3, 5.9
    // gives 5 where rounding gives 6, and -0.5 gives 0.
    for (const row& r : {row{-2.7f, 5.9f, -2, 5}, row{3.2f, -0.5f, 3, 0}, row{10.0f, 20.0f, 10, 20}}) {
        const float o[2] = {r.x, r.y};
        p->SetCurveOrigin(o);
        const Point got = p->GetCurveOriginPoint();
        EXPECT_EQ(got.h, r.h);
        EXPECT_EQ(got.v, r.v);
    }
    // A Point lists v before h, while the float origin lists horizontal first. So {7, -4} is v 7
    // and h -4, and it comes back as -4, 7.
    p->SetCurveOriginPoint(Point{7, -4});
    float o[2];
    p->GetCurveOrigin(o);
    EXPECT_EQ(o[0], -4.0f);
    EXPECT_EQ(o[1], 7.0f);
}

TEST_F(PlacementGeometry, MasksGoWithTheirBlurExceptTheInnerShadows) {
    struct row {
        const char* name;
        int32_t shadow_method;
        bool shadow_mask_kept;
    };
    // Shadow method 2 is the one that keeps its mask without a blur; the fill mask goes under both
    // methods. The rows share one placement, which works because each ends with its masks
    // released.
    for (const row& r : {row{"behind", 1, false}, row{"inside", 2, true}}) {
        SCOPED_TRACE(r.name);
        set_shadow_method(b, r.shadow_method);
        // The placement takes ownership of both masks: the test allocates them and leaves the
        // freeing to the setters and ReleaseContents.
        p->fill_mask = new CPixmap(LongRect{0, 0, 4, 4}, kPixelDepth8);
        p->shadow_mask = new CPixmap(LongRect{0, 0, 4, 4}, kPixelDepth8);
        p->SetFillSoftRadius(0.0f);
        EXPECT_EQ(p->fill_mask, nullptr);
        p->SetShadowSoftRadius(0.0f);
        EXPECT_EQ(p->shadow_mask != nullptr, r.shadow_mask_kept);
        // In the first row the mask is already gone by now, so this also covers a zero motion
        // length with nothing to release. In the second it must still spare the mask.
        p->SetShadowMotionLength(0.0f);
        EXPECT_EQ(p->shadow_mask != nullptr, r.shadow_mask_kept);
        // Whatever is left goes with the placement's contents.
        p->ReleaseContents();
        EXPECT_EQ(p->shadow_mask, nullptr);
    }
    // The setter's value is not what is stored: 10 is kept as 10 / 36, about 0.278, so code
    // reading the field must not take it for the setter's units.
    p->SetShadowSoftRadius(10.0f);
    EXPECT_FLOAT_EQ(p->shadow_soft_radius, 10.0f / 36.0f);
}

TEST_F(PlacementGeometry, GlyphsBecomeShapeLayersNamedAfterTheirCharacters) {
    set_text(b, "o:\r");
    set_composite_method(b, 5);
    layer_group group{};
    // The group lives on the stack, and its child list is a ring that must be closed on its own
    // head before anything can be added or walked.
    list_init(&group.children);
    p->ConvertFillToShapes(nullptr, &group);
    std::vector<shape_layer*> made;
    // The walk ends when the ring comes back to its head, not at a null. The layers are collected
    // first so that unlinking them later cannot upset it.
    for (list_node* n = group.children.next; n != &group.children; n = n->next)
        made.push_back(as_shape(reinterpret_cast<layer_header*>(n)));
    // 'o' makes one layer holding its hole as a child shape; each dot of ':' one; the line break none.
    ASSERT_EQ(made.size(), 3u);
    // Names carry their length in the first byte, so a one-character name is 1 followed by the
    // character.
    EXPECT_EQ(made[0]->name[0], 1);
    EXPECT_EQ(made[0]->name[1], 'o');
    EXPECT_EQ(made[1]->name[1], ':');
    EXPECT_EQ(made[2]->name[1], ':');
    EXPECT_FALSE(list_is_empty(&made[0]->children));
    EXPECT_TRUE(list_is_empty(&made[1]->children));
    // The composite method sits in six bits of the flags, from bit 20 up, which is why it is
    // shifted and masked before being compared with 5.
    EXPECT_EQ((made[0]->flags >> 20) & 0x3F, 5u);
    for (shape_layer* s : made) {
        // Each layer is unlinked before it is freed, so the group's ring never points at released
        // memory.
        list_remove(reinterpret_cast<list_node*>(static_cast<layer_header*>(s)));
        free_shape_layer(s);
    }
}

TEST_F(PlacementGeometry, TheShadowsShapesStandAtTheShadowOffsetInItsColour) {
    set_text(b, "l");
    set_text_color(b, 0x00112233);
    set_shadow_color(b, 0x00445566);
    set_shadow_opacity(b, 0.5f);
    // v comes first in a Point, so the shadow lies 3 down and 8 to the right; the bounds checks
    // below expect 8 on left and 3 on top.
    set_shadow_offset(b, Point{3, 8});
    layer_group text{}, shadow{};
    list_init(&text.children);
    list_init(&shadow.children);
    p->ConvertFillToShapes(nullptr, &text);
    p->ConvertShadowToShapes(nullptr, &shadow);
    ASSERT_FALSE(list_is_empty(&text.children));
    ASSERT_FALSE(list_is_empty(&shadow.children));
    // Only the first layer of each group is read and later freed, so the text has to be a
    // character that makes a single layer.
    shape_layer* t = as_shape(reinterpret_cast<layer_header*>(text.children.next));
    shape_layer* s = as_shape(reinterpret_cast<layer_header*>(shadow.children.next));
    EXPECT_EQ(t->fill_color, 0x00112233u);
    EXPECT_EQ(s->fill_color, 0x00445566u);
    EXPECT_EQ(s->bounds.left - t->bounds.left, 8);
    EXPECT_EQ(s->bounds.top - t->bounds.top, 3);
    // The glyph's own contour keeps the text's colour.
    ASSERT_TRUE(own_glyph_outline(p->Glyph(0)));
    // Both conversions have run by now; finding 0x00445566 here would mean that the shadow's
    // colour had reached the glyph itself.
    EXPECT_EQ(p->Glyph(0)->contours[0]->fill_color, 0x00112233u);
    for (shape_layer* l : {t, s}) {
        list_remove(reinterpret_cast<list_node*>(static_cast<layer_header*>(l)));
        free_shape_layer(l);
    }
}

TEST_F(PlacementGeometry, FrameAndCurveOperations) {
    // The answer is 1 when the call changed something and 0 when it did not: the flag starts at 0,
    // so setting 0 is no change, nor is setting 3 twice.
    EXPECT_EQ(set_frame_flag(b, 0), 0);
    EXPECT_EQ(set_frame_flag(b, 3), 1);
    EXPECT_EQ(b->frame.user_flag, 3);
    EXPECT_EQ(set_frame_flag(b, 3), 0);

    EXPECT_EQ(reset_curve_rotation(b), 0);
    EXPECT_EQ(rotate_text_curve(b, 0.0), 0);
    EXPECT_EQ(rotate_text_curve(b, -0.5), 1);
    // The rotation is kept as a positive turn below a full circle, so -0.5 is stored as 2 pi -
    // 0.5, about 5.783.
    EXPECT_NEAR(b->frame.rotation, 6.2831855f - 0.5f, 1e-5f);
    // Taken while the curve is still turned: resetting the rotation must leave the text's anchor
    // where it stands, so the text does not jump.
    const Point anchor = text_anchor_point(b);
    EXPECT_EQ(reset_curve_rotation(b), 1);
    EXPECT_EQ(b->frame.rotation, 0.0f);
    const Point after = text_anchor_point(b);
    EXPECT_EQ(after.h, anchor.h);
    EXPECT_EQ(after.v, anchor.v);

    EXPECT_EQ(reset_text_curve(b), 1);
    EXPECT_EQ(b->frame.template_curve.segments.count, 1u);

    // The default arch's anchors: the start and its end.
    EXPECT_EQ(selected_curve_point_kind(b), 0);
    // One segment has two anchors, 0 and 1, so 2 is out of range and is refused without selecting
    // anything.
    EXPECT_EQ(select_curve_point(b, 2), 0);
    EXPECT_EQ(select_curve_point(b, 0), 1);
    EXPECT_EQ(selected_curve_point_kind(b), 1);
    EXPECT_EQ(set_curve_point_kind(b, 2), 0); // the start anchor keeps its kind
    EXPECT_EQ(delete_curve_point(b, 5), 0);
    // Deleting the end anchor takes the only segment with it. The start anchor remains and stays
    // selected, but a curve without segments has nothing more to delete.
    EXPECT_EQ(delete_curve_point(b, 1), 1);
    EXPECT_EQ(b->frame.working_curve.segments.count, 0u);
    EXPECT_EQ(b->frame.selected_anchor, 0);
    EXPECT_EQ(delete_curve_point(b, 0), 0); // no segment is left
}

TEST_F(PlacementGeometry, SettingsGoBackToTheirDefaults) {
    // One row per setting: how to move it off its default, how to read it, and the default itself.
    // Integer settings are read as floats so that one table serves all.
    struct row {
        text_default which;
        void (*change)(text_block*);
        float (*value)(const text_block*);
        float wanted;
    };
    const row rows[] = {
        {kTextDefaultShadowBlurMethod, [](text_block* t) { set_shadow_blur_method(t, 1); },
         [](const text_block* t) { return float(t->shadow_blur_method); }, 0},
        {kTextDefaultShadowMotionDir, [](text_block* t) { set_shadow_motion_dir(t, 1.5f); },
         [](const text_block* t) { return t->shadow_motion_dir; }, 0},
        {kTextDefaultShadowBlur, [](text_block* t) { set_shadow_blur(t, 9); }, [](const text_block* t) { return t->shadow_blur; }, 0},
        {kTextDefaultShadowOpacity, [](text_block* t) { set_shadow_opacity(t, 0.3f); },
         [](const text_block* t) { return t->shadow_opacity; }, 1},
        {kTextDefaultBlurMethod, [](text_block* t) { set_blur_method(t, 1); }, [](const text_block* t) { return float(t->blur_method); }, 0},
        {kTextDefaultMotionDir, [](text_block* t) { set_motion_dir(t, 2); }, [](const text_block* t) { return t->motion_dir; }, 0},
        {kTextDefaultBlur, [](text_block* t) { set_blur(t, 4); }, [](const text_block* t) { return t->blur; }, 0},
        {kTextDefaultOpacity, [](text_block* t) { set_opacity(t, 0.5f); }, [](const text_block* t) { return t->opacity; }, 1},
        {kTextDefaultJustification, [](text_block* t) { set_justification(t, 2); },
         [](const text_block* t) { return float(t->justification); }, 0},
        {kTextDefaultLeading, [](text_block* t) { set_leading(t, 2); }, [](const text_block* t) { return t->leading; }, 1},
        {kTextDefaultTracking, [](text_block* t) { set_tracking(t, 0.2f); }, [](const text_block* t) { return t->tracking; }, 0},
        {kTextDefaultSlant, [](text_block* t) { set_slant(t, 0.4f); }, [](const text_block* t) { return t->slant; }, 0},
        {kTextDefaultAngle, [](text_block* t) { set_angle(t, 1); }, [](const text_block* t) { return t->angle; }, 0},
        {kTextDefaultRatio, [](text_block* t) { set_ratio(t, 0.75f); }, [](const text_block* t) { return t->ratio; }, 0.5f},
        {kTextDefaultPointSize, [](text_block* t) { set_point_size(t, 48); }, [](const text_block* t) { return t->point_size; }, 24},
    };
    set_text(b, "Ab\rc");
    for (const row& r : rows) {
        SCOPED_TRACE(r.which);
        r.change(b);
        // Without this a setter that did nothing would let the reset pass unnoticed.
        EXPECT_NE(r.value(b), r.wanted);
        EXPECT_EQ(reset_text_setting(b, r.which), 1);
        EXPECT_EQ(r.value(b), r.wanted);
    }
    // The placement follows: straight, unslanted and left-justified text again.
    EXPECT_EQ(p->params.skew, 0.0);
    EXPECT_EQ(p->justification, 0);
    // Glyph 3 is the 'c': 'A', 'b' and the line break are 0 to 2. It stands on the second line,
    // where the leading counts as well.
    EXPECT_FLOAT_EQ(p->Glyph(3)->position[1], 36.0f);
    // The font goes back to the initial one; the answer says whether it stayed.
    EXPECT_EQ(reset_text_setting(b, kTextDefaultFont), 1);
    set_font(b, second_font);
    // Here 0 is not a failure: the font was another one and did go back, as the next check shows.
    EXPECT_EQ(reset_text_setting(b, kTextDefaultFont), 0);
    EXPECT_EQ(b->font, first_font);
    // The count is one past the real settings and is turned down.
    EXPECT_EQ(reset_text_setting(b, kTextDefaultCount), 0);
}

TEST_F(PlacementGeometry, OnACurveTheAngleTurnsTheGlyphsByTheSameAmount) {
    // The block holds radians; the frame's glyph angle comes out as the same turn.
    ASSERT_EQ(set_curve_mode(b, 1), 1);
    // The three angles cover both signs and, with 3.0, a negative cosine. Taking radians for
    // degrees would show at once: the sine of 0.5 is 0.479, that of half a degree 0.009.
    for (float radians : {0.5f, -1.2f, 3.0f}) {
        SCOPED_TRACE(radians);
        set_angle(b, radians);
        EXPECT_NEAR(b->frame.baseline_sin, std::sin(radians), 2e-3f);
        EXPECT_NEAR(b->frame.baseline_cos, std::cos(radians), 2e-3f);
        // On a curve the turn lives in the frame alone; an angle in the placement's parameters too
        // would turn the glyphs twice.
        EXPECT_EQ(p->params.angle, 0.0);
    }
}

} // namespace
