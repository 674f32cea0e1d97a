#pragma once
// The brush lab's row of a variant setting: its name, kind, the variants it means something for, its range
// and whether the lab randomizes it and rebuilds the dab after a change. The rows are written from the
// brush settings data file (variant_parameter_rows.cpp).
#include <cstdint>

#include "BrushLab/variant_parameters.h"

struct BrushVariant;

enum class parameter_kind : uint8_t { short_value, long_value, float_value, bool_value };

// Which variants a setting means something for.
enum class parameter_family : uint8_t { any, grain, bristle, airbrush, multi, rake, water, liquid_ink, oil };

struct variant_parameter_row {
    const char* name;
    parameter_kind type;
    parameter_family applies;
    double minimum, maximum;
    bool randomized, rebuilds;
    // The field, by its type; the others are null.
    int16_t BrushVariant::*s;
    int32_t BrushVariant::*l;
    uint32_t BrushVariant::*u;
    float BrushVariant::*f;
    uint8_t BrushVariant::*b;
};

extern const variant_parameter_row kVariantParameterRows[kVariantParameterCount];
