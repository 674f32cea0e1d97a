#include "Brushes/brush_variant.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "Brushes/variant_apply.h"

// Zero-initialised as a whole before the constructor sets radius and hash_matched: the empty variant.
BrushVariant current_variant;
BrushVariant built_variant;
uint8_t dab_cursor_valid = 0;
uint8_t method_is_cover = 0;
uint8_t method_is_subtractive = 0;
VariantSwap* preview_variant_swap = nullptr;

// A new record holds no variant: every byte zero, so that a local or heap record is never read
// uninitialised.
BrushVariant::BrushVariant() {
    std::memset(static_cast<void*>(this), 0, sizeof(BrushVariant));
    radius = 0.0f;
    hash_matched = 0;
}

BrushVariant::BrushVariant(const BrushVariant& other) {
    std::memcpy(static_cast<void*>(this), static_cast<const void*>(&other), sizeof(BrushVariant));
    definition_reader = nullptr;
}

VariantSwap::~VariantSwap() {
    delete parked;
}

void variant_swap_init(VariantSwap* swap) {
    swap->target = nullptr;
    swap->parked = nullptr;
    swap->active = false;
}

bool variant_swap_set_target(VariantSwap* swap, BrushVariant* target) {
    dab_cursor_valid = 0;
    const bool was_active = swap->active;
    bool result = variant_swap_end(swap);
    swap->target = target;
    if (target && !swap->parked) {
        // The user's variant must have somewhere to wait; without it the swap cannot begin.
        swap->parked = new (std::nothrow) BrushVariant();
        if (!swap->parked) return false;
    }
    if (was_active) result = variant_swap_begin(swap);
    return result;
}

bool variant_swap_begin(VariantSwap* swap) {
    if (swap->active || !swap->target) return false;
    if (swap->target != &current_variant && !swap->parked) return false;
    if (swap->parked && swap->parked != &current_variant) *swap->parked = current_variant;
    if (swap->target != &current_variant) current_variant = *swap->target;
    swap->active = true;
    apply_current_variant(false);
    return true;
}

bool variant_swap_end(VariantSwap* swap) {
    if (!swap->active) return false;
    if (swap->target && swap->target != &current_variant) *swap->target = current_variant;
    if (swap->parked && swap->parked != &current_variant) current_variant = *swap->parked;
    swap->active = false;
    apply_current_variant(false);
    return true;
}

bool variant_swap_end_and_clear(VariantSwap* swap) {
    bool result = variant_swap_end(swap);
    dab_cursor_valid = 0;
    swap->target = nullptr;
    return result;
}

BrushVariant* variant_swap_home(VariantSwap* swap) {
    return (swap->active && swap->parked) ? swap->parked : &current_variant;
}

BrushVariant* variant_swap_target_or_current(VariantSwap* swap) {
    return (!swap->active && swap->target) ? swap->target : &current_variant;
}

BrushVariant* variant_swap_target(VariantSwap* swap) {
    return swap->active ? &current_variant : swap->target;
}

VariantSwap* get_preview_variant_swap() {
    if (!preview_variant_swap) preview_variant_swap = new (std::nothrow) VariantSwap();
    return preview_variant_swap;
}

void free_preview_variant_swap() {
    delete preview_variant_swap;
    preview_variant_swap = nullptr;
}

bool variant_is_computed(const BrushVariant& v) {
    return (v.dab_type >= dab_circular && v.dab_type <= dab_captured) ||
           (v.dab_type == dab_rendered && v.brush_source == source_pattern_opacity);
}

namespace {
// The method sets, by pen type.
constexpr int16_t kCoverMethods[] = {2, 4, 5, 7, 8, 11, 12, 14};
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
    if (covers_always) {
        method_is_cover = 1;
        method_is_subtractive = 0;
        return;
    }
    method_is_cover = pen_type_is_cover(v.pen_type) ? 1 : 0;
    method_is_subtractive = pen_type_is_subtractive(v.pen_type) ? 1 : 0;
}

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
