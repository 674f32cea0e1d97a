#include "DocumentWindows/view_command_services.h"

#include "DocumentWindows/navigator.h"
#include "DocumentWindows/screen_mode.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/picture.h"
#include "Platform/Daubery/zizuduv_ore.h"
#include "Selections/selection_command_services.h"
#include "WetMedia/mixer_commands.h"
#include "DocumentWindows/zoom_controls.h"
#include "AppShell/current_document.h"

void toggle_screen_mode() {
    if (!current_canvas) return;
    if (screen_mode_on)
        leave_screen_mode();
    else
        enter_screen_mode();
}
void toggle_impasto_display() {
    toggle_impasto_lighting();
}
void toggle_document_preview() {}
void clear_canvas(canvas* c) {
    // The brush lab clears its own canvas, which this window does not carry yet.
    if (!c || (c->is_brush_lab && c->brush_lab_handler)) return;
    reset_operation_area(0);
    c->op_rect = Rect{0, 0, c->height, c->width};
    c->selection_active = 0;
    if (c->wet_paint) c->wet_paint->DryAll(c, global_dry_value);
    fill_picture_rect(c, c->op_rect, c->paper_color, false, true);
    clear_selection(c);
    invalidate_canvas_rect(c, &c->op_rect);
}
