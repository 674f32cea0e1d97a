/*
 * Chooses a menu object by tool kind, runs it for a click and frees it. The click's handler owns
 * the menu: show_tool_context_menu fills it in when empty, and tool_context_click deletes it after
 * the menu has run.
 */
#include "Controls/tool_context_menus.h"

#include <new>

#include "Base/current_document.h"
#include "Controls/context_menus.h"

namespace {
// Modifier bits outside this mask do not affect the context click test.
constexpr uint16_t kModifierMask = 0x1B00;
} // namespace

CContextMenu* make_tool_context_menu(int16_t tool_kind) {
    switch (tool_kind) {
    case tool_kind_brush:
    case tool_kind_cloner:
        return new (std::nothrow) CBrushContextMenu();
    case tool_kind_layer_adjuster:
        return new (std::nothrow) CLayerAdjusterContextMenu();
    case tool_kind_rectangular_selection:
    case tool_kind_oval_selection:
    case tool_kind_lasso:
    case tool_kind_selection_adjuster:
        return new (std::nothrow) CSelectionContextMenu();
    case tool_kind_crop:
        return new (std::nothrow) CCropContextMenu();
    case tool_kind_rubber_stamp:
        return new (std::nothrow) CRubberStampBrushContextMenu();
    case tool_kind_eraser:
        return new (std::nothrow) CEraserBrushContextMenu();
    case tool_kind_dropper:
        return new (std::nothrow) CDropperContextMenu();
    case tool_kind_paint_bucket:
        return new (std::nothrow) CBucketContextMenu();
    case tool_kind_magnifier:
        return new (std::nothrow) CMagnifierContextMenu();
    case tool_kind_grabber:
        return new (std::nothrow) CGrabberContextMenu();
    case tool_kind_rotate_page:
        return new (std::nothrow) CRotateContextMenu();
    default:
        return nullptr;
    }
}

bool is_context_click(const event_record* event) {
    // Comparing all masked bits with control_key, rather than testing for that bit, rejects a
    // press with another masked modifier held too.
    return event && event->kind == mouse_down_event && (event->modifiers & kModifierMask) == control_key;
}

void show_tool_context_menu(context_menu_handler* handler, const event_record* event, int16_t tool_kind) {
    if (!handler) return;
    // A menu already in the handler is used again, whatever tool_kind says; a new one stays there
    // for the caller to delete.
    if (!handler->menu) handler->menu = make_tool_context_menu(tool_kind);
    if (!handler->menu) return;
    run_context_menu(handler->menu, event, &handler->last_item, true);
}

void tool_context_click(const event_record* event, int16_t tool_kind) {
    context_menu_handler handler;
    show_tool_context_menu(&handler, event, tool_kind);
    // For a tool without a menu this is null, which delete accepts.
    delete handler.menu;
}
