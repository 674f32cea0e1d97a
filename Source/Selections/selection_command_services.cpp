/*
 * Passes tool choices to an installed callback and switches a canvas's selection off while leaving
 * its mask and paths in place, so that reselect_saved_selection can turn it on again.
 */
#include "Selections/selection_command_services.h"

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Selections/canvas_selection.h"
#include "Selections/clipboard_sync.h"
#include "Selections/select_mask.h"
#include "Selections/selection_state.h"
#include "Selections/selection_tool_settings.h"

namespace {
constexpr uint16_t kSelectNoneToken = 30; // "sel_none"
void (*g_choose_tool)(int16_t kind) = nullptr;
} // namespace

void set_tool_chooser(void (*choose)(int16_t kind)) {
    g_choose_tool = choose;
}

void choose_tool(int16_t kind) {
    if (g_choose_tool != nullptr) g_choose_tool(kind);
}

void ensure_layer_tool() {
    // The range test relies on the kinds from the layer adjuster to the lasso being consecutive
    // numbers.
    if (current_tool_kind >= tool_kind_layer_adjuster && current_tool_kind <= tool_kind_lasso) return;
    choose_tool(tool_kind_rectangular_selection);
}

void clear_selection(canvas* c) {
    // Without a selection nothing is recorded, so repeated calls leave one token.
    if (!canvas_has_selection(c)) return;
    c->selection_active = 0;
    if (c == current_canvas) set_marquee_visible(false);
    set_selection_drawing_mode(0);
    update_last_effect_items();
    update_selection_fields(0);
    record_selection_command(kSelectNoneToken, 0);
}

void reset_operation_area(uint8_t) {}
void clear_selection_path() {}
void open_selection_library_command() {}
