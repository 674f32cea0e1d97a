#pragma once
// The older fixed variant record that older scripts and older variant resources carry, read into a
// BrushVariant. The record arrives in memory byte order.
#include <cstddef>
#include <cstdint>

#include "Brushes/brush_variant.h"

// The bytes of the older record that are read; a shorter record is refused.
constexpr size_t kOlderVariantSize = 452;

// The field transfers of the older record into the variant, and the record's dab picture sets into the
// current brush. False (nothing changed) when the record is shorter than kOlderVariantSize.
bool convert_older_variant_fields(const uint8_t* record, size_t size, BrushVariant* variant);
