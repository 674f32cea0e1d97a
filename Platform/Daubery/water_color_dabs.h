#pragma once
// Dabs that paint a watercolour layer's water and pigment planes.
#include "Platform/DAR32_14/dar_types.h"
#include "Platform/Daubery/dab_engine.h"
#include "Platform/Daubery/engine_records.h"

struct BrushVariant;

// The watercolour dab types, and the computed dabs with a wet method.
bool variant_paints_water_color(const BrushVariant& v);
// Lays water (at most the variant's wetness, by coverage) and the paint colour's absorbance as
// suspended pigment under the dab, shaped by the paper grain; the lifting method takes pigment back up.
// Extends *changed by the pixels touched; false when the target is no watercolour layer or nothing was
// touched.
bool lay_water_color_dab(const DabInstance& d, const EngineDabTarget& target, const BrushVariant& v,
                         Rect* changed);
