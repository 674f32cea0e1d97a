#pragma once
// Dabs that paint a liquid ink layer's ink volume and ink colour planes.
#include "Platform/DAR32_14/dar_types.h"
#include "Platform/Daubery/dab_engine.h"
#include "Platform/Daubery/engine_records.h"

struct BrushVariant;

// The volume a corner sample holds without ink, and the least a resist lowers it to.
constexpr float kInkEmptyVolume = -0.5f;
constexpr float kInkResistVolume = -4.0f;
// The most ink a corner sample builds up to.
constexpr float kInkMostVolume = 4.0f;

// The liquid ink dab types (13 to 17).
bool variant_paints_liquid_ink(const BrushVariant& v);
// The variant's liquid ink kind, 1..9; values outside that paint as InkPlusColor.
int16_t liquid_ink_kind_of(const BrushVariant& v);
// Ink volume one full-coverage dab adds to a corner sample: more volume, more ink; the variant's
// volume is held to 0..1. The volume expression's value (0..1) scales the volume down to the
// variant's minimum volume, a fraction of it.
float liquid_ink_dab_rise(const BrushVariant& v, float volume_expression = 1.0f);
// Lays one dab by the variant's liquid ink kind: ink builds the volume up and takes the current colour,
// colour alone tints ink already there, the soft kinds blur the ink's edge under the dab, resist keeps
// later ink out and erase takes ink (and resist) away. Extends *changed by the pixels whose rendering
// the dab changed; false when the target is no liquid ink layer or nothing was touched.
bool lay_liquid_ink_dab(const DabInstance& d, const EngineDabTarget& target, const BrushVariant& v,
                        Rect* changed);
