// Typed parameter values behind one interface, their owning handle, and the dab-type families.
#include <gtest/gtest.h>

#include "Brushes/parameter_values.h"

namespace {

// Checks typed parameter values and the variant parameter list built on them. A handle owns one
// value of a fixed type, and the arithmetic and comparison helpers build new handles or plain
// answers from their operands. The enumerator works on a live BrushVariant: it reads a field into
// a handle, gives its range, and writes a handle back after checking type and limits. Small
// helpers unwrap a handle or find a parameter's index by name. Two further tests pin the dab-type
// families and the palette item classes, number by number.
int16_t short_of(const EnumeratorValueHandle& h) {
    return static_cast<const EnumeratorCValue<int16_t>*>(h.get())->value();
}
bool bool_of(const EnumeratorValueHandle& h) {
    return static_cast<const EnumeratorCValue<bool>*>(h.get())->value();
}

TEST(ParameterValues, ScalingRoundsHalvesUpAndTruncatesTowardZero) {
    // The results fit the product plus 0.5, cut toward zero. 3 x 0.5 gives 1.5, then 2.0, so 2; -3
    // x 0.5 gives -1.5, then -1.0, so -1. A whole negative product moves as well: -4 x 0.5 is -2,
    // then -1.5, so -1.
    struct row {
        int16_t value;
        float factor;
        int16_t expected;
    } rows[] = {{3, 0.5f, 2}, {-3, 0.5f, -1}, {4, 0.5f, 2}, {-4, 0.5f, -1}, {7, 2.0f, 14}, {0, 9.0f, 0}};
    for (const row& r : rows) {
        EnumeratorValueHandle h(make_short_value(r.value));
        EXPECT_EQ(short_of(scaled(h, r.factor)), r.expected) << r.value << " x " << r.factor;
        EXPECT_EQ(short_of(h), r.value) << "the left side is cloned, not changed";
    }
    EnumeratorValueHandle l(make_long_value(100000));
    EXPECT_EQ(static_cast<const EnumeratorCValue<int32_t>*>(scaled(l, 0.25f).get())->value(), 25000);
    EnumeratorValueHandle f(make_float_value(1.5f));
    EXPECT_FLOAT_EQ(static_cast<const EnumeratorCValue<float>*>(scaled(f, 3.0f).get())->value(), 4.5f);
}

TEST(ParameterValues, BoolsAddAsOrSubtractAsDifferenceAndCompareFalseBelowTrue) {
    EnumeratorValueHandle t(make_bool_value(true)), f(make_bool_value(false));
    EXPECT_TRUE(bool_of(plus(t, f)));
    EXPECT_FALSE(bool_of(plus(f, f)));
    EXPECT_FALSE(bool_of(minus(t, t)));
    // Subtraction is true where the two differ, so false minus true is true and not negative.
    EXPECT_TRUE(bool_of(minus(f, t)));
    // True counts as 1 and takes the same rounding: 0.4 + 0.5 cuts to 0, 0.6 + 0.5 cuts to 1.
    EXPECT_FALSE(bool_of(scaled(t, 0.4f)));
    EXPECT_TRUE(bool_of(scaled(t, 0.6f)));
    EXPECT_TRUE(less(f, t));
    EXPECT_FALSE(less(t, f));
    EXPECT_TRUE(equal(t, copy_of(t)));
}

TEST(ParameterValues, IntegersAndFloatsAddSubtractAndCompare) {
    EnumeratorValueHandle a(make_short_value(5)), b(make_short_value(7));
    EXPECT_EQ(short_of(plus(a, b)), 12);
    EXPECT_EQ(short_of(minus(a, b)), -2);
    EXPECT_TRUE(less(a, b));
    EXPECT_TRUE(not_less(b, a));
    EXPECT_TRUE(not_equal(a, b));
    EXPECT_TRUE(equal(a, copy_of(a)));
    EnumeratorValueHandle x(make_float_value(1.0f)), y(make_float_value(2.0f));
    EXPECT_TRUE(less(x, y));
    EXPECT_FALSE(less(y, x));
    EXPECT_FALSE(equal(x, y));
}

TEST(ParameterValues, EmptyHandlesGiveEmptyResultsAndCompareFalse) {
    EnumeratorValueHandle empty, a(make_long_value(3));
    EXPECT_TRUE(plus(empty, a).empty());
    EXPECT_TRUE(plus(a, empty).empty());
    EXPECT_TRUE(minus(empty, a).empty());
    EXPECT_TRUE(scaled(empty, 2.0f).empty());
    EXPECT_FALSE(less(empty, a));
    EXPECT_FALSE(less(a, empty));
    // Two empty handles do not count as equal, and less is false whichever side is empty, so code
    // that orders or matches values has to test empty() first.
    EXPECT_FALSE(equal(empty, empty));
    EXPECT_TRUE(not_equal(empty, a));
}

TEST(ParameterValues, CopiesOwnTheirOwnValueAndResetReplacesIt) {
    EnumeratorValueHandle a(make_short_value(4));
    EnumeratorValueHandle b(a);
    EXPECT_NE(a.get(), b.get());
    b = b; // assignment to itself keeps the value
    EXPECT_EQ(short_of(b), 4);
    // reset takes over the new value in place of the old one; a keeps 4 because copying the handle
    // cloned its value.
    b.reset(make_short_value(9));
    EXPECT_EQ(short_of(b), 9);
    EXPECT_EQ(short_of(a), 4);
    a = b;
    EXPECT_EQ(short_of(a), 9);
    a.reset(nullptr);
    EXPECT_TRUE(a.empty());
}

TEST(DabFamilies, AirbrushAndBristleFamiliesByDabType) {
    for (int32_t t = 0; t <= 23; ++t) {
        BrushVariant v;
        v.dab_type = t;
        // The families overlap at type 7, and types 0 to 3, 12 and 23 are in neither, so one
        // answer cannot be derived from the other.
        const bool airbrush = (t >= 7 && t <= 11) || t == 17 || t == 22;
        const bool bristle = (t >= 4 && t <= 7) || (t >= 13 && t <= 16) || (t >= 18 && t <= 21);
        EXPECT_EQ(variant_is_airbrush_family(v), airbrush) << t;
        EXPECT_EQ(variant_is_bristle_family(v), bristle) << t;
    }
}

} // namespace

#include "Brushes/palette_item_layout.h"

namespace {

TEST(PaletteItemLayout, KindsAboveEightAndKindsFourAndSevenAreOfTheFirstClass) {
    for (int16_t kind = -1; kind <= 12; ++kind) {
        // 8 itself is in class 3; the first class is 4, 7 and, in the range tried, 9 to 12.
        const bool first = kind > 8 || kind == 4 || kind == 7;
        EXPECT_EQ(palette_item_class(kind), first ? 1 : 3) << kind;
        EXPECT_EQ(palette_item_class_is_one(kind), first) << kind;
    }
}

} // namespace

#include <cmath>
#include <cstring>

#include "BrushLab/variant_parameters.h"
#include "Brushes/variant_kinds.h"

namespace {

float float_of(const EnumeratorValueHandle& h) {
    return static_cast<const EnumeratorCValue<float>*>(h.get())->value();
}

// Asks for the name alone by setting just that output; the variant is a throwaway, and an index
// the enumerator refuses gives null.
const char* parameter_name(int index) {
    BrushVariant v;
    const char* name = nullptr;
    variant_parameter_outputs o;
    o.name = &name;
    return enumerate_variant_parameter(v, index, o) ? name : nullptr;
}

int index_of(const char* name) {
    // The bound keeps to indexes that have a name, since strcmp cannot take null. Names must match
    // exactly; an unknown one gives -1, an index the enumerator refuses.
    for (int i = 0; i < kVariantParameterCount; ++i)
        if (std::strcmp(parameter_name(i), name) == 0) return i;
    return -1;
}

// A variant with a value in every field the list names.
BrushVariant sample_variant() {
    // Opacity, grain and rand_rad get different fractions, so reading the wrong one of them shows
    // up as a wrong value.
    BrushVariant v;
    v.dab_type = dab_camel_hair;
    v.stroke_type = stroke_single;
    v.opacity = 0.75f;
    v.grain = 0.5f;
    v.radius = 12.0f;
    v.rand_rad = 0.25f;
    v.njitter = 9;
    v.oil_subtractive = 1;
    return v;
}

TEST(VariantParameterEnumerator, FiftyNineParametersInTheirOrderWithTheVariantsValues) {
    BrushVariant v = sample_variant();
    VariantParameterEnumerator e(v);
    ASSERT_EQ(e.parameter_count(), 59);
    // A few fixed places of the list with their types ('s' 16-bit, 'l' 32-bit, 'f' float, 'b' bool).
    struct row {
        int index;
        const char* name;
        char type;
        // A double holds the 32-bit integers and these floats exactly, so one column serves the
        // four types without rounding.
        double value;
    } rows[] = {{0, "Dab Type", 'l', dab_camel_hair},
                {4, "Opacity", 'f', 0.75},
                {5, "Grain", 'f', 0.5},
                {6, "Size", 'f', 12.0},
                {13, "Clumpiness", 'f', 0.25},
                {22, "Bristles", 's', 9},
                {58, "Subtractive", 'b', 1}};
    for (const row& r : rows) {
        EXPECT_STREQ(parameter_name(r.index), r.name);
        EnumeratorValueHandle h;
        ASSERT_TRUE(e.get_parameter_value(r.index, &h)) << r.name;
        ASSERT_FALSE(h.empty());
        double got = 0;
        char type = '?';
        // Each cast succeeds for one value type; if none does, the type stays '?' and the check
        // below fails.
        if (auto* s = dynamic_cast<EnumeratorCValue<int16_t>*>(h.get())) got = s->value(), type = 's';
        if (auto* l = dynamic_cast<EnumeratorCValue<int32_t>*>(h.get())) got = l->value(), type = 'l';
        if (auto* f = dynamic_cast<EnumeratorCValue<float>*>(h.get())) got = f->value(), type = 'f';
        if (auto* b = dynamic_cast<EnumeratorCValue<bool>*>(h.get())) got = b->value(), type = 'b';
        EXPECT_EQ(type, r.type) << r.name;
        EXPECT_DOUBLE_EQ(got, r.value) << r.name;
    }
    // Every parameter has a name of its own and a range whose minimum is not above its maximum.
    for (int i = 0; i < 59; ++i) {
        // index_of returns the first match, so a name used twice would give the lower index and
        // fail for the later one.
        EXPECT_EQ(index_of(parameter_name(i)), i);
        EnumeratorValueHandle lo, hi;
        ASSERT_TRUE(e.get_parameter_range(i, &lo, &hi));
        EXPECT_FALSE(less(hi, lo)) << parameter_name(i);
    }
}

TEST(VariantParameterEnumerator, IndexesOutsideTheListAnswerFalseAndChangeNothing) {
    BrushVariant v = sample_variant();
    VariantParameterEnumerator e(v);
    for (int index : {-1, 59, 1000}) {
        // Filled with 7 beforehand, so a refused read that touched the handle would show.
        EnumeratorValueHandle h(make_short_value(7));
        EXPECT_FALSE(e.get_parameter_value(index, &h));
        EXPECT_EQ(short_of(h), 7);
        EXPECT_FALSE(e.set_parameter_value(index, h));
        EnumeratorValueHandle lo, hi;
        EXPECT_FALSE(e.get_parameter_range(index, &lo, &hi));
        EXPECT_FALSE(e.parameter_applies(index));
        EXPECT_FALSE(e.parameter_flag(index));
    }
    e.finish();
}

TEST(VariantParameterEnumerator, SetValuesAreKeptWithinTheRangeAndOfTheParametersType) {
    BrushVariant v = sample_variant();
    VariantParameterEnumerator e(v);
    const int opacity = index_of("Opacity");
    EXPECT_TRUE(e.set_parameter_value(opacity, EnumeratorValueHandle(make_float_value(0.25f))));
    EXPECT_FLOAT_EQ(v.opacity, 0.25f);
    EXPECT_TRUE(e.set_parameter_value(opacity, EnumeratorValueHandle(make_float_value(3.0f))));
    EXPECT_FLOAT_EQ(v.opacity, 1.0f) << "above the range: the maximum";
    // The type has to match exactly; a 16-bit 0 is refused, not converted.
    EXPECT_FALSE(e.set_parameter_value(opacity, EnumeratorValueHandle(make_short_value(0))))
        << "a value of another type";
    // NaN compares false with both limits, so comparing against the range would not catch it; it
    // must be refused as such.
    EXPECT_FALSE(e.set_parameter_value(opacity, EnumeratorValueHandle(make_float_value(std::nanf("")))));
    EXPECT_FALSE(e.set_parameter_value(opacity, EnumeratorValueHandle()));
    EXPECT_FLOAT_EQ(v.opacity, 1.0f);
    const int bristles = index_of("Bristles");
    EXPECT_TRUE(e.set_parameter_value(bristles, EnumeratorValueHandle(make_short_value(100))));
    EXPECT_EQ(v.njitter, 30);
    const int subtractive = index_of("Subtractive");
    EXPECT_TRUE(e.set_parameter_value(subtractive, EnumeratorValueHandle(make_bool_value(false))));
    EXPECT_EQ(v.oil_subtractive, 0);

    // The randomizer's step: the minimum plus half the range, stored, reads back the same.
    const int size = index_of("Size");
    EnumeratorValueHandle lo, hi;
    ASSERT_TRUE(e.get_parameter_range(size, &lo, &hi));
    // With the range 0.5 to 375 this is 0.5 + 374.5 x 0.5 = 187.75. It lies inside the limits, so
    // it is stored unchanged and the exact comparison below can hold.
    const EnumeratorValueHandle halfway = plus(lo, scaled(minus(hi, lo), 0.5f));
    ASSERT_TRUE(e.set_parameter_value(size, halfway));
    EnumeratorValueHandle again;
    ASSERT_TRUE(e.get_parameter_value(size, &again));
    EXPECT_TRUE(equal(again, halfway));
    EXPECT_FLOAT_EQ(float_of(again), 0.5f + (375.0f - 0.5f) * 0.5f);
}

TEST(VariantParameterEnumerator, ParametersApplyByTheVariantsKind) {
    BrushVariant v = sample_variant();
    // The enumerator is made once; it follows the later changes to v, because it works on that
    // object and not on a copy.
    VariantParameterEnumerator e(v);
    const int grain = index_of("Grain"), clumpiness = index_of("Clumpiness"), flow = index_of("Flow");
    const int bristles = index_of("Bristles"), wetness = index_of("Wetness"), paint = index_of("Paint Load");
    const int opacity = index_of("Opacity");
    EXPECT_TRUE(e.parameter_applies(opacity));
    EXPECT_EQ(e.parameter_applies(grain), variant_uses_grain(v));
    EXPECT_TRUE(e.parameter_applies(clumpiness)) << "camel hair is a bristle dab";
    EXPECT_FALSE(e.parameter_applies(flow));
    EXPECT_FALSE(e.parameter_applies(bristles)) << "a single stroke";
    EXPECT_FALSE(e.parameter_applies(wetness));
    EXPECT_FALSE(e.parameter_applies(paint));
    // Both kinds change at once: the multi stroke brings in the bristle count, and clumpiness
    // drops out because this dab is not a bristle dab.
    v.dab_type = dab_water_color_airbrush;
    v.stroke_type = stroke_multi;
    EXPECT_TRUE(e.parameter_applies(flow));
    EXPECT_TRUE(e.parameter_applies(wetness));
    EXPECT_TRUE(e.parameter_applies(bristles));
    EXPECT_FALSE(e.parameter_applies(clumpiness));
    v.dab_type = dab_digital_oil_tool;
    EXPECT_TRUE(e.parameter_applies(paint));
    EXPECT_TRUE(e.parameter_applies(grain)) << "the oil tool paints with grain";
    // The second flag: a change builds the dab again for the size, not for the opacity.
    EXPECT_TRUE(e.parameter_flag(index_of("Size")));
    EXPECT_FALSE(e.parameter_flag(opacity));
}

} // namespace
