/*
 * Opens the brush lab by searching the window list for a canvas with a lab handler, and asks for a
 * new document only when that finds none. Window and menu work goes through the installed hooks,
 * each tested for null before its call.
 */
#include "BrushLab/brush_lab_window.h"

#include "BrushLab/brush_lab_handler.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Controls/window_record.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_windows.h"

namespace {

brush_lab_window_hooks g_hooks;
bool g_lab_menus = false;

} // namespace

void set_brush_lab_window_hooks(const brush_lab_window_hooks& hooks) {
    g_hooks = hooks;
}

const brush_lab_window_hooks& brush_lab_window_services() {
    return g_hooks;
}

void show_brush_lab_menus(bool on) {
    if (on == g_lab_menus) return;
    // Set before the hook runs, so a nested call with the same value returns at once.
    g_lab_menus = on;
    if (g_hooks.switch_command_bars) g_hooks.switch_command_bars(on);
}

bool brush_lab_menus_shown() {
    return g_lab_menus;
}

BLEventHandler* brush_lab_handler_of(const canvas* c) {
    if (!c || !c->is_brush_lab) return nullptr;
    return static_cast<BLEventHandler*>(c->brush_lab_handler);
}

canvas* open_brush_lab_canvas() {
    for (WindowPtr w = get_window_list(); w; w = w->next) {
        const window_record* record = get_window_record(w);
        // The document field is read only from records flagged as documents.
        if (!record || !(record->kind_flags & wr_kind_document)) continue;
        canvas* c = record->kind_data.document;
        // A lab canvas whose handler is still null is passed over too.
        if (brush_lab_handler_of(c)) return c;
    }
    return nullptr;
}

void open_brush_lab() {
    if (canvas* lab = open_brush_lab_canvas()) {
        if (g_hooks.activate_document) g_hooks.activate_document(lab);
        return;
    }
    // Tested first, so that without this hook the align-to-path element keeps its state.
    if (!g_hooks.new_lab_document) return;
    // Strokes in the lab follow no path.
    enable_element(false, kElementToggleAlignToPath, true);
    (void)g_hooks.new_lab_document();
}
