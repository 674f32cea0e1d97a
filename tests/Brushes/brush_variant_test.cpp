// The variant record's construction and copies, the method and grain classification, the estimated dab
// area, and the brush state that the stroke code reads.
#include <gtest/gtest.h>

#include <cstring>

#include "Brushes/brush_method_state.h"
#include "Brushes/brush_variant.h"
#include "Brushes/variant_kinds.h"
#include "support/saved_globals.h"

namespace {

// Checks the variant record and the functions that derive a brush's behaviour from it. The record
// tests build local records, while the classification and area tests write fields into the global
// current_variant and then call functions that take no arguments, so the global is their input.
// The fixture resets that global before each test and gives it version number 1, because a new
// record carries version 0. Classification results come back partly as return values and partly
// through the globals method_is_cover, method_is_subtractive, needs_method_0 and needs_method_1,
// so the classify call has to come before the reads.
class CurrentVariantTest : public ::testing::Test {
  protected:
    void SetUp() override {
        current_variant = BrushVariant();
        current_variant.version_number = 1;
    }
    // Built with the fixture object, which happens before SetUp runs, so it receives
    // current_variant as it was before the reset.
    saved_globals kept_{current_variant};
};

TEST(BrushVariantRecord, NewRecordHoldsNoVariant) {
    BrushVariant v;
    EXPECT_EQ(v.version_number, 0);
    EXPECT_EQ(v.radius, 0.0f);
    EXPECT_EQ(v.hash_matched, 0);
    EXPECT_EQ(v.definition_reader, nullptr);
    EXPECT_EQ(v.pen_type, 0);
    EXPECT_EQ(v.variant_name[0], 0);
}

TEST(BrushVariantRecord, CopyConstructionClearsOnlyTheDefinitionReader) {
    BrushVariant a;
    a.version_number = 7;
    a.radius = 12.5f;
    // The name is a length byte followed by its characters, so 3 and "Pen" take four bytes, which
    // is why the comparison below covers four.
    a.variant_name[0] = 3;
    std::memcpy(a.variant_name + 1, "Pen", 3);
    a.direction_volume = 0.25f;
    // The two made-up addresses are only compared in this test, so they need to be distinct and
    // non-null but point at nothing.
    a.definition_reader = reinterpret_cast<TQXFile*>(uintptr_t(0x1234));
    a.definition_size = 99;
    a.definition_parser = reinterpret_cast<XML_ParserStruct*>(uintptr_t(0x5678));
    a.hash_matched = 1;

    BrushVariant b(a);
    EXPECT_EQ(b.definition_reader, nullptr);
    EXPECT_EQ(b.version_number, 7);
    EXPECT_EQ(b.radius, 12.5f);
    EXPECT_EQ(0, std::memcmp(b.variant_name, a.variant_name, 4));
    EXPECT_EQ(b.direction_volume, 0.25f);
    // The size and the parser survive although the reader is cleared, so a non-zero
    // definition_size in a copy does not mean that it has a reader.
    EXPECT_EQ(b.definition_size, 99u);
    EXPECT_EQ(b.definition_parser, a.definition_parser);
    EXPECT_EQ(b.hash_matched, 1);

    // Assignment is a plain copy: the read state comes along.
    BrushVariant c;
    c = a;
    EXPECT_EQ(c.definition_reader, a.definition_reader);
}

// One row of the table: the first four fields are the input written into current_variant and the
// rest are the expected results. Rows are filled by position, and adjacent fields share types, so
// reordering fields here would silently change what the rows mean.
struct MethodCase {
    int32_t dab_type;
    int16_t brush_source;
    int16_t stroke_type;
    int16_t pen_type;
    bool uses_grain;
    bool cover;
    bool subtractive;      // method_is_subtractive after classify_current_method
    bool current_subtract; // current_method_is_subtractive
    bool wants_layer_method;
    // At most one of the two is set in a row. Cover alone does not imply needs_0: the media dabs
    // cover and still expect 0 and 0.
    uint8_t needs_0, needs_1;
};

TEST_F(CurrentVariantTest, MethodClassificationTable) {
    // The two subtractive answers can differ. A rendered dab with pattern opacity and
    // pen_subtractive expects method_is_subtractive 0 but current_method_is_subtractive true, and
    // with source_pattern the same method gives 1 and false.
    const MethodCase cases[] = {
        // Computed dabs go by the method table.
        {dab_circular, source_color, stroke_single, pen_opacity, false, true, false, false, false, 1, 0},
        {dab_circular, source_color, stroke_single, pen_grain_flat_opacity, true, true, false, false, false,
         1, 0},
        {dab_circular, source_color, stroke_single, 5, true, true, false, false, false, 1, 0},
        {dab_static_bristle, source_color, stroke_single, pen_subtractive, false, false, true, true, true, 0,
         1},
        {dab_captured, source_color, stroke_single, pen_grain_pen_subtractive, true, false, true, true, true,
         0, 1},
        {dab_circular, source_color, stroke_single, pen_remove_density, false, false, true, true, true, 0, 1},
        {dab_circular, source_color, stroke_single, pen_grain_wet_subtractive, true, false, true, true, true,
         0, 1},
        {dab_circular, source_color, stroke_single, pen_wet_paint_remove_density, false, false, true, true,
         true, 0, 1},
        {dab_circular, source_color, stroke_single, pen_flat_overwrite, false, false, false, false, false, 0,
         0},
        {dab_circular, source_color, stroke_single, pen_eraser, false, false, false, false, false, 0, 0},
        {dab_circular, source_color, stroke_single, pen_drop, true, false, false, false, false, 0, 0},
        {dab_single_pixel, source_color, stroke_single, pen_clone_opacity, false, true, false, false, false,
         1, 0},
        {dab_single_pixel, source_color, stroke_single, pen_grain_clone_opacity, true, true, false, false,
         false, 1, 0},
        // The image hose covers and never builds up, whatever its method.
        {dab_circular, source_color, stroke_image_hose, pen_subtractive, false, true, false, false, false, 1,
         0},
        // Media dab types cover; grain only for the digital oil tool.
        {dab_camel_hair, source_color, stroke_single, pen_subtractive, false, true, false, false, false, 0,
         0},
        {dab_airbrush, source_color, stroke_single, pen_grain_flat_opacity, false, true, false, false, false,
         0, 0},
        {dab_digital_oil_tool, source_color, stroke_single, pen_opacity, true, true, false, false, false, 0,
         0},
        // A rendered dab is computed only with pattern opacity; with other sources it goes by the method
        // table for cover but is no computed dab for grain or build-up.
        {dab_rendered, source_pattern_opacity, stroke_single, pen_subtractive, false, true, false, true, true,
         0, 1},
        {dab_rendered, source_pattern_opacity, stroke_single, pen_grain_flat_opacity, true, true, false,
         false, false, 1, 0},
        {dab_rendered, source_pattern, stroke_single, pen_subtractive, false, false, true, false, false, 0,
         0},
        {dab_rendered, source_color, stroke_single, pen_opacity, false, true, false, false, false, 0, 0},
    };
    for (const MethodCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "dab " << c.dab_type << " source " << c.brush_source << " stroke "
                                        << c.stroke_type << " method " << c.pen_type);
        current_variant.dab_type = c.dab_type;
        current_variant.brush_source = c.brush_source;
        current_variant.stroke_type = c.stroke_type;
        current_variant.pen_type = c.pen_type;
        // Seven is neither expected value, so a classification that leaves a flag unwritten fails
        // instead of passing on the previous row's result.
        method_is_cover = 7;
        method_is_subtractive = 7;
        classify_current_method();
        EXPECT_EQ(current_variant_uses_grain(), c.uses_grain);
        EXPECT_EQ(method_is_cover, c.cover ? 1 : 0);
        EXPECT_EQ(method_is_subtractive, c.subtractive ? 1 : 0);
        EXPECT_EQ(current_method_is_subtractive(), c.current_subtract);
        EXPECT_EQ(brush_wants_layer_method(), c.wants_layer_method);
        classify_brush_layer_method();
        EXPECT_EQ(needs_method_0, c.needs_0);
        EXPECT_EQ(needs_method_1, c.needs_1);
    }
}

// The expected area is pi times the squared effective radius times the thinness. With radius 20
// and thinness 0.5, the cusp profile gives an effective radius of 5 and an area of about 39.27,
// and the flat profile keeps 20 and gives about 628.3.
TEST_F(CurrentVariantTest, EstimatedDabAreaByProfile) {
    current_variant.radius = 20.0f;
    current_variant.thinness = 0.5f;
    const struct {
        uint32_t profile;
        // The factors, the radius and the thinness are all exact in binary, which lets the test
        // compare with plain equality instead of a tolerance.
        long double radius_factor;
    } cases[] = {{profile_cusp, 0.25L},    {profile_cubic, 0.5L},      {profile_linear, 0.5L},
                 {profile_rounded, 0.75L}, {profile_flat, 1.0L},       {profile_soft_round, 1.0L},
                 {profile_chisel, 1.0L},   {profile_water_color, 1.0L}};
    for (const auto& c : cases) {
        current_variant.profile = c.profile;
        const long double r = 20.0L * c.radius_factor;
        EXPECT_EQ(estimated_dab_area(), 3.141592653589793L * r * r * 0.5L) << "profile " << c.profile;
    }
    current_variant.profile = profile_cusp;
    const long double cusp = estimated_dab_area();
    current_variant.profile = profile_flat;
    // A quarter of the radius gives a sixteenth of the area, and multiplying by 16 adds no
    // rounding.
    EXPECT_EQ(cusp * 16, estimated_dab_area());
}

TEST_F(CurrentVariantTest, CurrentProfileIsSixteenBits) {
    current_variant.profile = profile_wedge;
    EXPECT_EQ(current_profile(), 12);
}

// This test runs without the fixture, so it puts the old method back itself. EXPECT_EQ does not
// leave the function on failure, so the last line still runs.
TEST(BrushMethodState, MethodCategoryIsKept) {
    const int16_t saved = get_brush_method();
    set_brush_method(5);
    EXPECT_EQ(get_brush_method(), 5);
    set_brush_method(saved);
}

} // namespace
