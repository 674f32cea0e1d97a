#pragma once
// The fills of an area rather than a grown region, with the fill engine's source (fill_region.h, the
// fill source of the bucket's settings): a rectangle at an opacity, the current mask with the source's
// luminance, everything of the filled bounds outside a rectangle, a rectangle through the selection or
// its inverse. With preview set they render into the open effect preview and open no undo step.
// Each answers false, with nothing written, when a buffer is refused; an empty clipped area is true.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct picture;

// The 16-bit weight of an opacity: 0xffff at 1.0 and above.
uint32_t fill_opacity_weight(double opacity);
// A layer pixel e moved toward the source s by the 8-bit weight a, the colour composited over white and
// taken back out of it, so that a partial fill of a transparent pixel keeps the source colour.
uint32_t composite_fill_pixel(uint32_t e, uint32_t s, uint32_t a);

[[nodiscard]] bool fill_rect_with_opacity(picture* pic, Rect rect, double opacity, bool preview, int16_t undo_kind);
[[nodiscard]] bool fill_mask_with_luminance(picture* pic, Rect rect, double opacity, bool preview, int16_t undo_kind,
                                            bool through_selection);
[[nodiscard]] bool fill_outside_rect(Rect rect);
[[nodiscard]] bool fill_through_selection(picture* pic, Rect rect, bool invert, double opacity, bool preview,
                                          int16_t undo_kind);
