/*
 * Exchanges whole variants between current_variant and two holders: target, the variant lent in,
 * and parked, the user's own. Beginning parks the user's settings before loading the target's;
 * ending stores any edits back in the target and then restores the user's. Each switch applies the
 * current variant again.
 */
#include "Brushes/variant_swap.h"

#include <new>

#include "Brushes/brush_variant.h"
#include "Brushes/variant_apply.h"

VariantSwap* preview_variant_swap = nullptr;

// Only parked is owned; the target belongs to the caller.
VariantSwap::~VariantSwap() {
    delete parked;
}

// Clears parked without deleting it, so it is meant for a swap that holds none.
void variant_swap_init(VariantSwap* swap) {
    swap->target = nullptr;
    swap->parked = nullptr;
    swap->active = false;
}

// An active swap is ended first, so edits reach the old target, and then begun again with the new
// one. On an inactive swap the result is false even though the target was taken.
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
    // Must come before the next line, which overwrites the user's settings.
    if (swap->parked && swap->parked != &current_variant) *swap->parked = current_variant;
    if (swap->target != &current_variant) current_variant = *swap->target;
    swap->active = true;
    apply_current_variant(false);
    return true;
}

bool variant_swap_end(VariantSwap* swap) {
    if (!swap->active) return false;
    // Must come before the restore, or edits made during the swap would be lost.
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

// Returns null if the allocation fails; a later call tries again.
VariantSwap* get_preview_variant_swap() {
    if (!preview_variant_swap) preview_variant_swap = new (std::nothrow) VariantSwap();
    return preview_variant_swap;
}

void free_preview_variant_swap() {
    delete preview_variant_swap;
    preview_variant_swap = nullptr;
}
