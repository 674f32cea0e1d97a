#include "EditOps/fill_with_procs.h"

#include "Color/current_colors.h"
#include "Platform/DAR32_14/dar_drawing.h"

void draw_fill_with(GrafPtr target, const Rect* area, int16_t phase) {
    (void)phase;
    if (!target || !area) return;
    saved_port keep;
    set_port(target);
    set_fore_color24(primary_color());
    paint_rect(area);
    set_fore_color24(0x000000);
}
