/*
 * Carries out a menu choice by offering it to a fixed series of handlers: the plug-in menus, the
 * registered menus, items that carry a command GUID, and last the few items built in here. A
 * choice with menu id 0 is a command of the frame's own menu instead. Whichever handler runs, the
 * title highlight is then removed and the menu bar drawn if it is marked dirty. The zoom step and
 * the check mark setter can also be called on their own.
 */
#include "AppShell/menu_choice.h"

#include <algorithm>

#include "AppShell/document_zoom.h"
#include "AppShell/menu_guids.h"
#include "Controls/window_record.h"
#include "AppShell/window_procs.h"
#include "AppShell/welcome_screen.h"
#include "Base/app_globals.h"
#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Brushes/stroke_menu.h"
#include "CommandRegistry/guid_commands.h"
#include "CommandRegistry/menu_registry.h"
#include "Palettes/shortcut_manager.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/Win32/win32.h"
#include "PlugIns/plugin_menus.h"
#include "Scripts/script_keys.h"

namespace {
uint32_t g_choices = 0;

constexpr OSType kGuidCreator = four_cc("RUVI");
constexpr OSType kGuidTag = four_cc("GUID");
constexpr uint16_t kKeyDownEvent = 3;
constexpr int16_t kApplicationMenu = 1;
constexpr int16_t kWelcomeItem = 1;
constexpr int16_t kHelpItem = 2;
constexpr int16_t kMainHelpPage = 218; // item of string list 400
constexpr int16_t kZoomKeyMenu = 133;
constexpr int16_t kScriptKeyItem = 1;
constexpr int16_t kZoomInItem = 2, kZoomOutItem = 4; // 2 and 3 zoom in
constexpr Fixed kMostZoom = 0x100000;                // 16.0
constexpr Fixed kLeastZoom = 655;                    // 0.01

// Runs the command whose GUID the item's 'GUID' property names; false when the item carries none.
bool run_guid_item(int16_t menu_id, int16_t item, uint16_t modifiers) {
    MenuHandle menu = get_menu_by_id(menu_id);
    if (!menu) return false;
    uint32_t reference = 0, size = 0;
    // The property must be exactly four bytes long. An item without it, or with another size, is
    // no command item, and the caller goes on to the built-in menus.
    if (get_menu_item_property(menu, item, kGuidCreator, kGuidTag, sizeof reference, &size, &reference) !=
            noErr ||
        size != sizeof reference)
        return false;
    const CommandItemData* command = command_item_of_reference(reference);
    if (!command) return false;
    event_record event{};
    // The command gets a made-up key event, so that it can read the modifiers held during the
    // choice.
    event.kind = kKeyDownEvent;
    event.modifiers = modifiers;
    menu_item_record record;
    record.active = 1;
    record.menu_id = menu_id;
    record.item = item;
    // Points to the local event above, so it is valid only while the command runs.
    record.value = reinterpret_cast<uintptr_t>(&event);
    run_command_by_guid(command->guid, &record);
    return true;
}
// The menus built in: the application menu's welcome screen and main help page, and the zoom steps of
// the zoom and script key menu when a document window is in front.
void run_own_item(int16_t menu_id, int16_t item) {
    if (menu_id == kApplicationMenu) {
        if (item == kWelcomeItem) show_welcome_dialog(1, 1);
        if (item == kHelpItem) open_help_page(kMainHelpPage);
        return;
    }
    if (menu_id != kZoomKeyMenu) {
        // The strokes menu is looked up by GUID at each choice, because its id is not a constant
        // here. A choice from another unknown menu does nothing.
        const guid_menu_entry strokes = find_menu_by_guid(kGuidStrokesMenu);
        if (strokes.menu && strokes.menu_id == menu_id) select_stroke_menu_item(item, true);
        return;
    }
    if (item == kScriptKeyItem) {
        run_script_by_key();
        return;
    }
    if (item < kZoomInItem || item > kZoomOutItem) return;
    canvas* c = current_canvas;
    // The zoom items need a current canvas whose window is a document window; otherwise the choice
    // is ignored.
    if (!c || !c->window || !is_document_window(static_cast<WindowPtr>(c->window))) return;
    const Fixed zoom = menu_zoom_step(c->zoom, item != kZoomOutItem);
    // At either limit the step returns the zoom unchanged, and the document is left alone.
    if (zoom != c->zoom) set_document_zoom(zoom, nullptr);
}
} // namespace

// Results are cut to whole 16.16 units: 65536 (1.0) goes in to 72817 and out to 58982. One step in
// and one out therefore ends at 65535, not at 65536.
Fixed menu_zoom_step(Fixed zoom, bool in) {
    if (in) {
        if (zoom >= kMostZoom) return zoom;
        return std::min<Fixed>(Fixed(int64_t(zoom) * 10 / 9), kMostZoom);
    }
    if (zoom <= kLeastZoom) return zoom;
    return std::max<Fixed>(Fixed(int64_t(zoom) * 9 / 10), kLeastZoom);
}

void do_menu_choice(int32_t choice, uint16_t modifiers, palette_obj* control) {
    // For example, 0x00850002 is menu 133, item 2, which zooms in if no earlier handler takes it.
    const int16_t menu_id = static_cast<int16_t>(choice >> 16);
    const int16_t item = static_cast<int16_t>(choice & 0xFFFF);
    if (menu_id != 0) {
        ++g_choices;
        // The plug-in layer menu's items name plug-ins, not commands.
        if (!run_plugin_menu_choice(menu_id, item)) {
            // A registered menu takes the choice for good: the GUID and built-in handlers are not
            // tried after it.
            if (registered_menu* entry = find_registered_menu(menu_id))
                run_registered_menu_item(entry, item, static_cast<int16_t>(modifiers), control);
            else if (!run_guid_item(menu_id, item, modifiers))
                run_own_item(menu_id, item);
        }
    } else if (item != 0) {
        // An item of the frame's own menu, chosen on the bar: its command is the choice itself.
        run_frame_menu_command(uint16_t(item));
    }
    // Done after the command has returned, so the title stays highlighted while it runs.
    highlight_menu(0);
    if (g_app.menu_bar_dirty) {
        g_app.menu_bar_dirty = 0;
        draw_menu_bar();
    }
    prepare_desired_memory();
}

uint32_t menu_choice_count() {
    return g_choices;
}

int32_t track_menu_bar(Point where) {
    return menu_select(where);
}
void clear_menu_highlight() {
    highlight_menu(0);
}
void redraw_menu_bar() {
    draw_menu_bar();
}

// Items count from 1 but Win32 positions from 0, so item 1 is position 0. A null menu or an item
// below 1 is ignored.
void set_menu_item_checked(void* menu, int16_t item, bool checked) {
    if (!menu || item <= 0) return;
    CheckMenuItem(static_cast<HMENU>(menu), UINT(item - 1),
                  MF_BYPOSITION | (checked ? MF_CHECKED : MF_UNCHECKED));
}
