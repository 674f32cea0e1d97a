// Typed parameter values behind one interface, their owning handle, and the dab-type families.
#include <gtest/gtest.h>

#include "Brushes/parameter_values.h"

namespace {

int16_t short_of(const EnumeratorValueHandle& h) {
    return static_cast<const EnumeratorCValue<int16_t>*>(h.get())->value();
}
bool bool_of(const EnumeratorValueHandle& h) {
    return static_cast<const EnumeratorCValue<bool>*>(h.get())->value();
}

TEST(ParameterValues, ScalingRoundsHalvesUpAndTruncatesTowardZero) {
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
    EXPECT_TRUE(bool_of(minus(f, t)));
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
    EXPECT_FALSE(equal(empty, empty));
    EXPECT_TRUE(not_equal(empty, a));
}

TEST(ParameterValues, CopiesOwnTheirOwnValueAndResetReplacesIt) {
    EnumeratorValueHandle a(make_short_value(4));
    EnumeratorValueHandle b(a);
    EXPECT_NE(a.get(), b.get());
    b = b; // assignment to itself keeps the value
    EXPECT_EQ(short_of(b), 4);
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
        const bool first = kind > 8 || kind == 4 || kind == 7;
        EXPECT_EQ(palette_item_class(kind), first ? 1 : 3) << kind;
        EXPECT_EQ(palette_item_class_is_one(kind), first) << kind;
    }
}

} // namespace
