/*
 * Sorts brush variants into families by dab type, source and pen type, mostly by looking the pen
 * type up in fixed method tables. Most tests return their answer, but classify_current_method
 * leaves its own in two global flags. Those flags describe current_variant as it was at the last
 * call, so it must run again after the variant changes.
 */
#include "Brushes/variant_kinds.h"

#include <algorithm>
#include <iterator>

#include "Brushes/brush_variant.h"

uint8_t method_is_cover = 0;
uint8_t method_is_subtractive = 0;

bool variant_is_computed(const BrushVariant& v) {
    return (v.dab_type >= dab_circular && v.dab_type <= dab_captured) ||
           (v.dab_type == dab_rendered && v.brush_source == source_pattern_opacity);
}

namespace {
// The method sets, by pen type.
constexpr int16_t kCoverMethods[] = {2, 4, 5, 7, 8, 11, 12, 14};
// No number stands in both this table and the cover table. A method in neither, such as 1, leaves
// both flags at 0.
constexpr int16_t kSubtractiveMethods[] = {3, 6, 9, 10, 19, 20, 21, 22, 23, 24, 35, 36, 37};
// Methods of the computed dabs that paint without paper grain.
constexpr int16_t kGrainlessMethods[] = {1, 2, 3, 11, 13, 15, 16, 19, 20, 23, 28, 29, 36};

template <size_t N> bool method_in(const int16_t (&set)[N], int16_t pen_type) {
    return std::find(std::begin(set), std::end(set), pen_type) != std::end(set);
}
} // namespace

bool pen_type_is_cover(int16_t pen_type) {
    return method_in(kCoverMethods, pen_type);
}

bool pen_type_is_subtractive(int16_t pen_type) {
    return method_in(kSubtractiveMethods, pen_type);
}

bool variant_uses_grain(const BrushVariant& v) {
    if (v.dab_type == dab_digital_oil_tool) return true;
    return variant_is_computed(v) && !method_in(kGrainlessMethods, v.pen_type);
}

bool current_variant_uses_grain() {
    return variant_uses_grain(current_variant);
}

// Needs a computed dab, which classify_current_method does not, so the two can differ for a
// rendered dab.
bool current_method_is_subtractive() {
    return current_variant.stroke_type != stroke_image_hose && variant_is_computed(current_variant) &&
           pen_type_is_subtractive(current_variant.pen_type);
}

void classify_current_method() {
    const BrushVariant& v = current_variant;
    // Image hose and the media dab types cover whatever their method says; a rendered dab only when its
    // source is pattern opacity, every other source of it goes by the method table.
    const bool covers_always = v.stroke_type == stroke_image_hose ||
                               (v.dab_type >= dab_camel_hair && v.dab_type != dab_rendered) ||
                               (v.dab_type == dab_rendered && v.brush_source == source_pattern_opacity);
    // Both flags are written on either path, so nothing remains from the variant classified
    // before.
    if (covers_always) {
        method_is_cover = 1;
        method_is_subtractive = 0;
        return;
    }
    method_is_cover = pen_type_is_cover(v.pen_type) ? 1 : 0;
    method_is_subtractive = pen_type_is_subtractive(v.pen_type) ? 1 : 0;
}

// Shrinks the radius by profile, then takes the circle's area times thinness. Radius 10 with a
// linear profile counts as 5, giving about 78.5 at thinness 1; other profiles keep the full
// radius.
long double estimated_dab_area() {
    const BrushVariant& v = current_variant;
    long double r = v.radius;
    switch (v.profile) {
    case profile_cusp:
        r *= 0.25L;
        break;
    case profile_cubic:
    case profile_linear:
        r *= 0.5L;
        break;
    case profile_rounded:
        r *= 0.75L;
        break;
    default:
        break;
    }
    return 3.141592653589793L * r * r * static_cast<long double>(v.thinness);
}

int16_t current_profile() {
    return static_cast<int16_t>(current_variant.profile);
}
