// Comparing variants and turning the difference from a variant's saved form into value tokens.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Brushes/brush_variant.h"
#include "Brushes/variant_compare.h"

namespace {

// Replaces the three token writers of write_variant_differences with functions that record their
// calls, and compares the record with an expected list. The writers share the global g_written,
// which differences() empties before it runs the comparison and returns as a copy, so one result
// does not reach into the next. The tests take a variant from sample(), copy it, change fields on
// one side and compare the two. variants_differ is checked beside this for its yes or no answer.
struct written {
    char kind; // 's' short, 'l' long, 't' text
    uint16_t slot;
    int32_t value;
    bool operator==(const written&) const = default;
};
std::vector<written> g_written;

void put_short(script_session*, uint16_t slot, int16_t v) {
    g_written.push_back({'s', slot, v});
}
void put_long(script_session*, uint16_t slot, int32_t v) {
    g_written.push_back({'l', slot, v});
}
// The text itself is dropped: a recorded text shows its opcode and a value of 0, not what was
// written.
void put_text(script_session*, uint16_t opcode, const unsigned char*) {
    g_written.push_back({'t', opcode, 0});
}

std::vector<written> differences(const BrushVariant& current, const BrushVariant& stored) {
    g_written.clear();
    write_variant_differences(current, stored, nullptr, put_short, put_long, put_text);
    return g_written;
}

BrushVariant sample() {
    BrushVariant v;
    // The name is length-prefixed: byte 0 holds 3 and the letters start at index 1, which puts the
    // 'n' at index 3.
    v.variant_name[0] = 3;
    std::memcpy(v.variant_name + 1, "Pen", 3);
    v.radius = 5;
    v.min_radius_fraction = 0.5f;
    v.opacity = 1;
    // Expressions as the definition files give them: "None" (1) at least.
    for (uint8_t BrushVariant::*e :
         {&BrushVariant::radius_animator, &BrushVariant::angle_animator, &BrushVariant::feature_size_animator,
          &BrushVariant::flow_animator, &BrushVariant::jitter_animator, &BrushVariant::opacity_animator,
          &BrushVariant::grain_animator, &BrushVariant::graduation_animator, &BrushVariant::bleed_animator,
          &BrushVariant::resat_animator, &BrushVariant::depth_animator, &BrushVariant::rank1_animator,
          &BrushVariant::rank2_animator, &BrushVariant::rank3_animator, &BrushVariant::volume_animator})
        v.*e = 1;
    v.pen_type = 2;
    return v;
}

TEST(VariantDifferences, IdenticalVariantsWriteNothingNotEvenBuild) {
    const BrushVariant v = sample();
    EXPECT_TRUE(differences(v, v).empty());
    EXPECT_FALSE(variants_differ(v, v));
}

TEST(VariantDifferences, AChangedSizeWritesRadiusAndFractionThenBuild) {
    const BrushVariant stored = sample();
    BrushVariant current = stored;
    current.radius = 8.5f;
    // 8.5 in 16.16 form is 8 * 65536 + 32768 = 557056. The minimum fraction has not changed, yet
    // it goes out with the radius as 0.5 * 65536 = 32768, and the build token in slot 33 comes
    // last.
    const std::vector<written> expected = {{'l', 105, 8 * 65536 + 32768}, {'l', 106, 32768}, {'s', 33, 0}};
    EXPECT_EQ(differences(current, stored), expected);
}

TEST(VariantDifferences, EachKindOfSettingGoesToItsWriterAndSlot) {
    struct row {
        const char* what;
        void (*change)(BrushVariant&);
        std::vector<written> expected;
    } rows[] = {
        {"opacity -1 truncates toward zero", [](BrushVariant& v) { v.opacity = -1.0f; }, {{'l', 2, -65535}}},
        {"a dab setting is followed by build",
         [](BrushVariant& v) { v.thinness = 0.25f; },
         {{'l', 31, 16384}, {'s', 33, 0}}},
        {"profile is a short", [](BrushVariant& v) { v.profile = 7; }, {{'s', 32, 7}, {'s', 33, 0}}},
        {"jitter count is a whole 16.16 number",
         [](BrushVariant& v) { v.njitter = 3; },
         {{'l', 11, 3 << 16}}},
        {"a flag bit is 0 or 1", [](BrushVariant& v) { v.behavior_flags |= 0x200000; }, {{'s', 166, 1}}},
        {"a clone flag", [](BrushVariant& v) { v.clone_flags = 0x4; }, {{'s', 81, 1}}},
        {"method", [](BrushVariant& v) { v.pen_type = 7; }, {{'s', 3, 7}}},
        {"a plug-in method without its plug-in", [](BrushVariant& v) { v.pen_type = 120; }, {{'s', 3, 2}}},
        {"a direction setting", [](BrushVariant& v) { v.direction_volume = 1.0f; }, {{'l', 164, 65536}}},
        {"expression and its invert",
         [](BrushVariant& v) {
             // The invert is a bit of behavior_flags and not a field, so 0x8000 is expected as a
             // short of 1 in a slot of its own, after the expression.
             v.flow_animator = 4;
             v.behavior_flags |= 0x8000;
         },
         {{'s', 83, 4}, {'s', 94, 1}}},
        {"oil dirty mode before subtractive",
         [](BrushVariant& v) {
             v.oil_subtractive = 1;
             v.oil_dirty_mode = 1;
         },
         {{'s', 177, 1}, {'s', 176, 1}}},
    };
    const BrushVariant stored = sample();
    for (const row& r : rows) {
        BrushVariant current = stored;
        r.change(current);
        EXPECT_EQ(differences(current, stored), r.expected) << r.what;
        EXPECT_TRUE(variants_differ(current, stored)) << r.what;
    }
}

TEST(VariantDifferences, AStoredExpressionOutsideItsRangeComparesAsNone) {
    BrushVariant stored = sample();
    // 0 lies below the range, 12 above it for rank 1 and 11 above it for graduation. Each counts
    // as 1, which is what current holds, so no token is due.
    stored.angle_animator = 0;
    stored.rank1_animator = 12;
    stored.graduation_animator = 11;
    BrushVariant current = stored;
    current.angle_animator = 1;
    current.rank1_animator = 1;
    current.graduation_animator = 1;
    EXPECT_TRUE(differences(current, stored).empty());
    // An eleventh rank expression is in range; an eleventh angle expression is not.
    stored.rank1_animator = 11;
    // The token carries current's value 1, not the stored 11. Angle and graduation still hold
    // their out-of-range values and add nothing.
    EXPECT_EQ(differences(current, stored), (std::vector<written>{{'s', 52, 1}}));
}

TEST(VariantComparison, NamesAndSettingsBeyondTheToleranceDiffer) {
    const BrushVariant a = sample();
    BrushVariant b = a;
    // The two offsets bracket the tolerance without fixing it: 0.000005 has to pass as equal and
    // 0.001 has to count as a change.
    b.grain = a.grain + 0.000005f;
    EXPECT_FALSE(variants_differ(a, b)) << "within the tolerance";
    b.grain = a.grain + 0.001f;
    EXPECT_TRUE(variants_differ(a, b));
    b = a;
    b.variant_name[3] = 'x';
    EXPECT_TRUE(variants_differ(a, b));
    // Version, plug-in identity and read state are not settings.
    b = a;
    b.version_number = 9;
    b.identifier[0] = 4;
    b.res_type = 7;
    b.hash_matched = 1;
    EXPECT_FALSE(variants_differ(a, b));
    // The unary plus turns each lambda into a plain function pointer; without it the three would
    // have different types and the braced list could not be deduced.
    for (auto change : {+[](BrushVariant& v) { v.brush_control_flags2 = 1; },
                        +[](BrushVariant& v) { v.background_color = 0x123456; },
                        +[](BrushVariant& v) { v.volume_animator = 3; }}) {
        b = a;
        change(b);
        EXPECT_TRUE(variants_differ(a, b));
    }
}

} // namespace
