#pragma once
// Lets another variant act as the current one for a while and puts the user's own variant back after.
struct BrushVariant;

struct VariantSwap {
    BrushVariant* target = nullptr; // not owned; null when none
    BrushVariant* parked = nullptr; // owned: the user's own variant while the swap is active
    bool active = false;            // the target's settings are in current_variant now

    VariantSwap() = default;
    VariantSwap(const VariantSwap&) = delete;
    VariantSwap& operator=(const VariantSwap&) = delete;
    ~VariantSwap();
};

void variant_swap_init(VariantSwap* swap);
bool variant_swap_set_target(VariantSwap* swap, BrushVariant* target);
bool variant_swap_begin(VariantSwap* swap);
bool variant_swap_end(VariantSwap* swap);
bool variant_swap_end_and_clear(VariantSwap* swap);
// Where the user's own variant lives now: parked while active, else current_variant.
BrushVariant* variant_swap_home(VariantSwap* swap);
// The target while the swap is inactive and a target is set, else current_variant.
BrushVariant* variant_swap_target_or_current(VariantSwap* swap);
// Where the target's settings live now: current_variant while active, else target (maybe null).
BrushVariant* variant_swap_target(VariantSwap* swap);

// The brush preview's swap, created on first use; free_preview_variant_swap deletes it.
extern VariantSwap* preview_variant_swap;
VariantSwap* get_preview_variant_swap();
void free_preview_variant_swap();
