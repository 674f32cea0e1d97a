#include "Color/apply_current_color.h"

#include "Color/current_colors.h"
#include "Controls/element_ids.h"
#include "Controls/element_names.h"
#include "Controls/ui_elements.h"

void apply_current_color(uint32_t color, bool flag) {
    set_primary_and_secondary_colors(color & 0xFFFFFF, secondary_color());
    redraw_element(find_element_id("Current Color"), flag);
    // What the bucket fills with shows the current colour too.
    redraw_element(kElementFillPreview, flag);
    redraw_element(kElementFillSelector, flag);
}
