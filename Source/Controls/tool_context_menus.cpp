#include "Controls/tool_context_menus.h"

#include <new>

#include "Controls/context_menus.h"

namespace {
constexpr uint16_t kModifierMask = 0x1B00;
} // namespace

CContextMenu* make_tool_context_menu(int16_t tool_kind) {
    switch (tool_kind) {
    case 1:
    case 9:
        return new (std::nothrow) CBrushContextMenu();
    case 2:
        return new (std::nothrow) CLayerAdjusterContextMenu();
    case 3:
    case 4:
    case 5:
    case 8:
        return new (std::nothrow) CSelectionContextMenu();
    case 7:
        return new (std::nothrow) CCropContextMenu();
    case 10:
        return new (std::nothrow) CRubberStampBrushContextMenu();
    case 11:
        return new (std::nothrow) CEraserBrushContextMenu();
    case 22:
        return new (std::nothrow) CDropperContextMenu();
    case 23:
        return new (std::nothrow) CBucketContextMenu();
    case 24:
        return new (std::nothrow) CMagnifierContextMenu();
    case 25:
        return new (std::nothrow) CGrabberContextMenu();
    case 26:
        return new (std::nothrow) CRotateContextMenu();
    default:
        return nullptr;
    }
}

bool is_context_click(const event_record* event) {
    return event && event->kind == mouse_down_event && (event->modifiers & kModifierMask) == control_key;
}

void show_tool_context_menu(context_menu_handler* handler, const event_record* event, int16_t tool_kind) {
    if (!handler) return;
    if (!handler->menu) handler->menu = make_tool_context_menu(tool_kind);
    if (!handler->menu) return;
    run_context_menu(handler->menu, event, &handler->last_item, true);
}

void tool_context_click(const event_record* event, int16_t tool_kind) {
    context_menu_handler handler;
    show_tool_context_menu(&handler, event, tool_kind);
    delete handler.menu;
}
