#include "DocumentWindows/view_command_services.h"

#include "BrushLab/brush_lab_handler.h"
#include "BrushLab/brush_lab_window.h"

#include "AppShell/window_title.h"
#include "Base/brush_control_values.h"
#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Controls/alerts.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/document_frame.h"
#include "DocumentWindows/navigator.h"
#include "Network/network_session.h"
#include "PlugIns/output_preview_plugin.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "DocumentWindows/screen_mode.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/picture.h"
#include "Platform/Daubery/zizuduv_ore.h"
#include "Scripts/undo_steps.h"
#include "Selections/selection_command_services.h"
#include "DocumentWindows/zoom_controls.h"

namespace {
constexpr int16_t kEditRefusedMessage = 521;
constexpr int16_t kClearUndoCommand = 49; // the undo step of Delete and Clear
constexpr int16_t kPreviewElements[] = {208, 141};
} // namespace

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
void toggle_document_preview() {
    canvas* c = current_canvas;
    if (!c || color_plugin_number == 0) return;
    if (!can_edit_in_session()) {
        report_error(kEditRefusedMessage);
        return;
    }
    c->output_preview_on = c->output_preview_on ? 0 : 1;
    auto* w = static_cast<layer_window*>(c->window);
    if (w) invalidate_window_rect(w, &c->picture_window_rect);
    for (int16_t element : kPreviewElements)
        redraw_element(element, false);
    update_last_effect_items();
    if (w) {
        draw_document_window_frame(w);
        update_window_title(w, c);
    }
}
void clear_canvas(canvas* c) {
    if (!c) return;
    // The brush lab clears its canvas to its own background.
    if (BLEventHandler* lab = brush_lab_handler_of(c)) {
        lab->Clear();
        return;
    }
    reset_operation_area(0);
    c->op_rect = Rect{0, 0, c->height, c->width};
    c->selection_active = 0;
    // Clearing throws away the whole picture: it is a step of its own, so that Undo gives it back. Opening
    // the step also closes the one before, whose saved tiles the fill must not write into.
    begin_undo_rect(c, &c->op_rect, kClearUndoCommand);
    if (c->wet_paint) c->wet_paint->DryAll(c, static_cast<uint32_t>(g_wet_fringe_amount));
    fill_picture_rect(c, c->op_rect, c->paper_color, false, true);
    commit_undo_record();
    clear_selection(c);
    invalidate_canvas_rect(c, &c->op_rect);
}
