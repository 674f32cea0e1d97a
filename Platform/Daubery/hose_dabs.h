#pragma once
// The image hose: each dab draws one item of the nozzle picture (a grid of equal cells whose shapes are
// in the pixels' top bytes, 255 minus coverage) instead of a dab of colour.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"
#include "Platform/Daubery/dab_engine.h"

struct BrushVariant;
struct StructuredCloneParams;

// True when the nozzle has a picture and a grid that holds at least one item.
bool hose_nozzle_usable(const StructuredCloneParams* nozzle);

// The item of the next dab, 0 .. count1 x count2 x count3 - 1. Rank r takes its expression's value
// (0..1, rank_values[r]) over its count; a rank whose expression is None or Sequential takes its running
// index instead, which then advances (wrapping at the rank's count).
int32_t hose_choose_item(const BrushVariant& v, StructuredCloneParams& nozzle, const float rank_values[3]);

// Lays the item centred on the dab: its cell scaled so that the mean of the cell's width and height
// becomes the dab's diameter times size_factor, its colours times brightness (0..1), covering by the
// cell's coverage times the dab's opacity. Extends *changed; false when nothing was touched.
bool lay_hose_item(const DabInstance& dab, const StructuredCloneParams& nozzle, int32_t item,
                   float size_factor, float brightness, Rect* changed);
