#pragma once
// Dabs of the wet paint methods (pen types 35 to 37): paint laid into a pixel picture's wet-paint plane,
// which the compositor shows over the picture until it is dried into it.
#include "Platform/DAR32_14/dar_types.h"
#include "Platform/Daubery/dab_engine.h"
#include "Platform/Daubery/engine_records.h"

struct BrushVariant;

// The grainy buildup (35) and the diffusing buildup (37) lay the paint colour subtractively into the wet
// paint under the dab, the grainy one shaped by the paper grain; the wet eraser (36) takes wet paint away
// by the dab's coverage. The picture's image is never written; a layer that keeps its transparency takes
// wet paint only by the coverage it has. The wet-paint object's area grows over
// the pixels touched, and *changed with it; false when the target has no wet paint plane or nothing was
// touched.
bool lay_wet_paint_dab(const DabInstance& d, const EngineDabTarget& target, const BrushVariant& v,
                       Rect* changed);

// Extra spreading steps the diffusing method gives its paint at the stroke's end, beyond the variant's
// post diffusion count.
constexpr int kDiffuseMethodSteps = 4;
// The most spreading steps one stroke end runs.
constexpr int kMostWetPaintSteps = 24;
