#include "Brushes/brush_variant.h"

#include <cstring>

// Zero-initialised as a whole before the constructor sets radius and hash_matched: the empty variant.
BrushVariant current_variant;
BrushVariant built_variant;
uint8_t dab_cursor_valid = 0;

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
