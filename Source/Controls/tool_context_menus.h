#pragma once
// The context menu of the tool in hand: a context click in a document window picks the menu object for
// the tool kind, lets it build its menu, tracks the menu at the mouse and hands the choice back.
#include <cstdint>

#include "Platform/DAR32_14/dar_events.h"

class CContextMenu;

// Made for one context click and freed after it.
struct context_menu_handler {
    CContextMenu* menu = nullptr;
    int16_t last_item = 0; // offered under the mouse
};

// The menu object for a tool kind; null for kinds without a menu (or when memory is short).
CContextMenu* make_tool_context_menu(int16_t tool_kind);
// True for a press with the control modifier alone (the context click).
bool is_context_click(const event_record* event);
// Shows the tool kind's menu at the event's point (local to the current port) and performs the item
// chosen; a tool without a menu does nothing, a menu that cannot be built reports error 632.
void show_tool_context_menu(context_menu_handler* handler, const event_record* event, int16_t tool_kind);
// What the document window's click handler does on a context click: a handler for the click, the menu
// of the tool, and everything freed again.
void tool_context_click(const event_record* event, int16_t tool_kind);
