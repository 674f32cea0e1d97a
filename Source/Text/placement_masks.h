#pragma once
// The row procedures a placement draws its blurred fill and shadow and its inner shadow with. Masks are
// 8-bit (255 full coverage) with the rectangle they cover in destination pixels; a destination view is
// the part of the destination at the draw rectangle, addressed with that rectangle's top-left as (0, 0).
// Each works on the intersection of the mask's rectangle with the draw rectangle, and does nothing when
// there is no mask or the two do not overlap (touching counts as not overlapping).
#include <cstdint>

#include "Base/long_rect.h"

class CPixmap;

// The colour composited through the mask at the opacity with the program composite method into 32-bit
// pixels (top byte inverted coverage, then red, green, blue). True.
bool composite_color_through_mask(const CPixmap* mask, const LongRect& mask_rect, CPixmap& view,
                                  const LongRect& rect, uint32_t color, float opacity, int16_t method);
// Each 32-bit pixel's top byte becomes 255 minus the mask byte; the colour bytes stay. True.
bool mask_to_coverage_bytes(const CPixmap* mask, const LongRect& mask_rect, CPixmap& view, const LongRect& rect);
// The mask's bytes copied into an 8-bit view. True.
bool copy_mask_rect(const CPixmap* mask, const LongRect& mask_rect, CPixmap& view8, const LongRect& rect);
// The shadow mask becomes the fill's coverage where the shadow does not cover: s = (f (255 - s) + 127)
// / 255, f being 0 outside the fill's rectangle. False, with the shadow mask unchanged, when there is no
// fill mask or no row buffer can be had.
bool knock_out_mask(const CPixmap* fill, const LongRect& fill_rect, CPixmap* shadow, const LongRect& shadow_rect);
