#pragma once
// The brush lab's category and variant selectors: the brush palette's selectors, drawn closed in the lab's
// panel and opened from it.
#include "Brushes/brush_selectors.h"

class BLBrushSelector : public CBrushSelector {
  public:
    BLBrushSelector(const Rect& closed, GrafPtr owner) : CBrushSelector(closed, owner) {}
};

class BLVariantSelector : public CVariantSelector {
  public:
    BLVariantSelector(const Rect& closed, GrafPtr owner) : CVariantSelector(closed, owner) {}
};

// When the brush lab is open: its category selector refills its items when refill is set and selects the
// current category, and its variant selector follows; nothing while the lab is not open.
void refresh_brush_lab_tab(bool refill);
