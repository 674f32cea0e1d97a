#include "EditOps/fill_with_procs.h"

#include "Color/current_colors.h"
#include "Controls/element_roles.h"

void draw_fill_with(GrafPtr target, const Rect* area, int16_t) {
    paint_program_rect(target, area, primary_color());
}
