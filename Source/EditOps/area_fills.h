#pragma once
// The fills of an area rather than a grown region, with the fill engine's source (fill_region.h, the
// fill source of the bucket's settings): a rectangle at an opacity, the current mask with the source's
// luminance, everything of the filled bounds outside a rectangle, a rectangle through the selection or
// its inverse, each in one undo step of the given kind. All but the outside fill are the effects' row
// loop (Effects/effect_rows.h) with the fill source as its row maker.
// Each answers false, with nothing written, when a buffer is refused; an empty clipped area is true.
#include <cstdint>

#include "Effects/effect_rows.h"
#include "Platform/DAR32_14/dar_types.h"

struct picture;

// The fill source's rows at the target's place on the canvas (g_fill_region's document).
row_maker fill_source_maker();

[[nodiscard]] bool fill_rect_with_opacity(picture* pic, Rect rect, double opacity, int16_t undo_kind);
[[nodiscard]] bool fill_mask_with_luminance(picture* pic, Rect rect, double opacity, int16_t undo_kind,
                                            bool through_selection);
[[nodiscard]] bool fill_outside_rect(Rect rect);
[[nodiscard]] bool fill_through_selection(picture* pic, Rect rect, bool invert, double opacity, int16_t undo_kind);
