/*
 * Runs a modal dialog in which menu items are picked instead of run, turns the pick into a push
 * button on a custom palette, and keeps the palette items at the end of the Window menu. The pick
 * is held outside the dialog, in the picked item record that tear_off_choice reads, so presses in
 * other windows can set it and it outlives the dialog. The capture flag and the changed menu
 * states span the whole dialog and are undone before the button is made. Palettes come from the
 * shared card list, whose empty slots are skipped everywhere, so a menu position is not a card
 * number.
 */
#include "Palettes/custom_palette_menu.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "AppShell/menu_choice.h"
#include "AppShell/menu_guids.h"
#include "AppShell/mouse_down.h"
#include "AppShell/shell_command_services.h"
#include "AppShell/window_procs.h"
#include "Base/app_globals.h"
#include "Base/command_guids.h"
#include "Base/menu_state.h"
#include "CommandRegistry/guid_commands.h"
#include "CommandRegistry/menu_refresh.h"
#include "CommandRegistry/menu_registry.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_decor.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Controls/window_record.h"
#include "Palettes/card_palettes.h"
#include "Palettes/custom_palettes.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_window_events.h"
#include "Palettes/picked_menu_item.h"
#include "Palettes/shortcut_manager.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_text_sets.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "PlugIns/plugin_menus.h"

namespace {

// Creator and tag under which a menu item carries its command's reference.
// rebuild_custom_palette_menu stores with this pair and add_menu_choice_to_custom_palette looks up
// with it, so the two must agree.
constexpr OSType kGuidCreator = four_cc("RUVI");
constexpr OSType kGuidTag = four_cc("GUID");
constexpr int16_t kTearOffDialog = 526;
constexpr int16_t kDestinationMenu = 524;
constexpr int16_t kApplicationMenu = 1;
constexpr int16_t kIgnoredMenu = 185;
constexpr int16_t kOkItem = 1, kCancelItem = 2, kPickedItem = 5, kDestinationItem = 7, kGroupItem = 8;
// Item 1 makes a new palette and item 2 is the separator, so titles start at 3. The same number is
// taken off the popup's value to get a position among the palettes.
constexpr int16_t kFirstCardChoice = 3;
constexpr size_t kLongestCommandName = 31;
constexpr int32_t kLongestTitleField = 63;
const unsigned char kToggleText[] = "\x15Toggle Custom Palette";
// The literal is split because "C" is a hex digit and would otherwise be read as part of the
// length byte's escape. The byte is 17, the length of the text.
const unsigned char kCleanUpText[] = "\x11"
                                     "Clean Up Palettes";

// Every menu and item the dialog greyed, so that each way out gives back exactly these.
struct greyed_item {
    MenuHandle menu;
    int16_t item; // 0: the whole menu
};

// Records only what was enabled when it was called, so give_back cannot enable an item that was
// already grey. A null menu is passed over, which lets callers hand in a lookup result unchecked.
void grey(std::vector<greyed_item>& greyed, MenuHandle menu, int16_t item) {
    if (!menu || !is_menu_item_enabled(menu, item)) return;
    disable_menu_item(menu, item);
    greyed.push_back({menu, item});
}

// Compares the length byte and then the bytes, so the text must match exactly, including case.
// Every item with that text is greyed, not just the first.
void grey_items_named(std::vector<greyed_item>& greyed, MenuHandle menu, const unsigned char* text) {
    if (!menu) return;
    for (int16_t i = 1; i <= count_menu_items(menu); ++i) {
        Str255 item{};
        get_menu_item_text(menu, i, item);
        if (item[0] == text[0] && std::memcmp(item + 1, text + 1, text[0]) == 0) grey(greyed, menu, i);
    }
}

// Every item of the bar's menus may be picked while the dialog runs; those that were greyed before are
// greyed again on the way out.
void open_all(std::vector<greyed_item>& opened) {
    for (int16_t m = 0; m < count_bar_menus(); ++m) {
        MenuHandle menu = get_bar_menu(m);
        // Counting starts at 0 because item 0 stands for the menu as a whole, which may be grey by
        // itself.
        for (int16_t i = 0; i <= count_menu_items(menu); ++i) {
            if (is_menu_item_enabled(menu, i)) continue;
            enable_menu_item(menu, i);
            opened.push_back({menu, i});
        }
    }
}

void close_again(std::vector<greyed_item>& opened) {
    for (const greyed_item& g : opened)
        disable_menu_item(g.menu, g.item);
    opened.clear();
}

void give_back(std::vector<greyed_item>& greyed) {
    for (auto it = greyed.rbegin(); it != greyed.rend(); ++it)
        enable_menu_item(it->menu, it->item);
    greyed.clear();
}

// Both halves go through uint16_t, since a negative item would otherwise extend its sign over the
// menu id. Menu 524 with item 3 gives 0x020C0003.
int32_t pack(int16_t menu_id, int16_t item) {
    return int32_t(uint32_t(uint16_t(menu_id)) << 16 | uint16_t(item));
}

// Shows the picked item's text and sets OK to match: highlight 255 without a pick, 0 with one. It
// has to be called after each change of the pick, as nothing else updates the two.
void show_pick(WindowPtr dialog, int32_t pick) {
    Str255 text{};
    if (pick) {
        if (MenuHandle menu = get_menu_by_id(int16_t(pick >> 16)))
            get_menu_item_text(menu, int16_t(pick), text);
    }
    set_dialog_item_text(dialog, kPickedItem, text);
    int16_t kind = 0;
    Handle h = nullptr;
    Rect box{};
    get_dialog_item(dialog, kOkItem, &kind, &h, &box);
    if (h) set_control_highlight(reinterpret_cast<ControlHandle>(h), pick ? 0 : 255);
    outline_default_button(dialog);
}

void draw_tear_off_group_box(WindowPtr dialog, int16_t item) {
    if (item != kGroupItem) return;
    int16_t kind = 0;
    Handle h = nullptr;
    Rect box{};
    get_dialog_item(dialog, item, &kind, &h, &box);
    draw_group_box(dialog, &box, item, false);
}

// The destination menu: "New custom palette", then a separator and the title of each custom palette.
MenuHandle build_destination_menu() {
    // The caller owns the menu. If the resource cannot be loaded, a menu with just the first item
    // is made, so the numbering of the titles stays the same.
    MenuHandle menu = load_menu(kDestinationMenu);
    if (!menu) {
        menu = create_menu(kDestinationMenu, reinterpret_cast<const unsigned char*>("\x07"
                                                                                    "Palette"));
        if (menu) append_menu(menu, reinterpret_cast<const unsigned char*>("\x12New Custom Palette"));
    }
    if (!menu) return nullptr;
    auto& cards = palette_card_list();
    if (cards.size() > size_t(kFirstCustomPaletteCard)) {
        append_menu(menu, reinterpret_cast<const unsigned char*>("\x02(-"));
        int16_t item = kFirstCardChoice;
        for (size_t i = kFirstCustomPaletteCard; i < cards.size(); ++i) {
            // An empty slot does not advance the item number, which keeps the items in step with
            // the counting of nth_custom_palette.
            if (!cards[i]) continue;
            // A placeholder is appended and then renamed, because append_menu gives characters
            // such as "(" a special meaning, as in the separator above, and a title may contain
            // them.
            append_menu(menu, reinterpret_cast<const unsigned char*>("\x02XX"));
            // The title is converted within its own field: a card's name holds at most 63 characters.
            const unsigned char* title = cards[i]->name;
            char converted[256];
            const int32_t n = convert_text_to_display(reinterpret_cast<const char*>(title + 1), converted,
                                                      std::min<int32_t>(title[0], kLongestTitleField), 0);
            Str255 shown{};
            // The converted length may differ from the title's, so it is clamped to 0..63 before
            // it becomes the length byte. A negative result leaves the title empty.
            shown[0] = uint8_t(std::clamp<int32_t>(n, 0, kLongestTitleField));
            std::memcpy(shown + 1, converted, shown[0]);
            set_menu_item_text(menu, item++, shown);
        }
    }
    // From here the menu is in the menu list, so it has to be removed from there before it is
    // freed.
    insert_menu(menu, kHierarchicalMenu);
    return menu;
}

// A press in another window of the program: its own click handler takes it (palette menus and cards
// there store what is chosen in them while the capture flag is set).
void pass_click(WindowPtr w, event_record* event) {
    auto* record = static_cast<window_record*>(get_window_user_data(w));
    if (!record || !record->click) return;
    set_port(w);
    record->click(record, event);
}

} // namespace

// A menu id of 0 means no pick, whatever the item number says.
int32_t tear_off_choice() {
    int16_t menu_id = 0, item = 0;
    get_picked_menu_item(&menu_id, &item);
    return menu_id ? pack(menu_id, item) : 0;
}

// The position counts down on existing cards only: with cards in slots 9 and 11 and slot 10 empty,
// position 1 gives the card of slot 11.
score_card_object* nth_custom_palette(int position) {
    auto& cards = palette_card_list();
    for (size_t i = kFirstCustomPaletteCard; i < cards.size(); ++i) {
        if (!cards[i]) continue;
        if (position-- == 0) return cards[i];
    }
    return nullptr;
}

// An initial pick from the application menu ends the call before anything is changed, in line with
// that menu being greyed further down.
void run_tear_off_dialog(int32_t initial_pick) {
    MenuHandle greyed_menu = find_menu_by_guid(kGuidCloneSourceMenu).menu;
    if (initial_pick && int16_t(initial_pick >> 16) == kApplicationMenu) return;
    MenuHandle destinations = build_destination_menu();
    if (!destinations) return;
    WindowPtr dialog = open_centered_dialog(kTearOffDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (!dialog) {
        free_menu(destinations);
        return;
    }
    {
        int16_t kind = 0;
        Handle h = nullptr;
        Rect box{};
        if (get_dialog_item(dialog, kGroupItem, &kind, &h, &box))
            set_dialog_item(dialog, kGroupItem, user_item, draw_tear_off_group_box, &box);
    }
    set_dialog_popup(dialog, kDestinationItem, destinations, 1);
    // The flag goes up before the dialog takes any event. The pick is recorded even when it is 0,
    // which clears the one left by the previous dialog.
    g_app.menu_capture_mode = 1;
    record_picked_menu_item(initial_pick ? int16_t(initial_pick >> 16) : int16_t(0), int16_t(initial_pick));

    // Greyed while the dialog runs: what cannot be torn off. Each is given back on every way out.
    std::vector<greyed_item> opened, greyed;
    // Opening comes first: done after the greying, it would enable the very items that were just
    // greyed.
    open_all(opened);
    grey(greyed, get_menu_by_id(kApplicationMenu), 0);
    grey_items_named(greyed, find_menu_by_guid(kGuidWindowMenu).menu, kToggleText);
    grey_items_named(greyed, find_menu_by_guid(kGuidArrangePalettesMenu).menu, kCleanUpText);
    grey(greyed, greyed_menu, 0);
    // A plug-in's item runs outside the command tables: no button can hold it.
    for (int16_t id = kFirstPluginMenuId; id <= last_plugin_menu_id; ++id)
        grey(greyed, get_menu_by_id(id), 0);
    draw_menu_bar();
    // The frame's own last menu (help and palette items) runs outside the registered menus: greyed too.
    set_last_menu_enabled(false);

    show_pick(dialog, tear_off_choice());
    show_modal_dialog(dialog);
    // A press in the menu bar only picks the item; one in another window is passed on, and may pick one too.
    const dialog_event_look capture_choice = [dialog](event_record* event, int16_t*) {
        // Anything but a mouse press, and any press in the dialog itself, is answered with false
        // and left to the dialog.
        if (event->kind != mouse_down_event) return false;
        // Kept so that a press in another window refreshes the dialog only when it changed the
        // pick.
        const int32_t before = tear_off_choice();
        WindowPtr w = nullptr;
        const int16_t part = find_window(event->where, &w);
        if (part == in_menu_bar) {
            set_cursor_by_id(-1, false);
            update_edit_menu();
            const int32_t choice = track_menu_bar(event->where);
            clear_menu_highlight();
            // Only the item is kept; nothing chosen here runs.
            if (choice && int16_t(choice >> 16) != kIgnoredMenu)
                record_picked_menu_item(int16_t(choice >> 16), int16_t(choice));
            else
                record_picked_menu_item(0, 0);
            show_pick(dialog, tear_off_choice());
            return true;
        }
        if (part == in_content && w && w != dialog) {
            pass_click(w, event);
            if (tear_off_choice() != before) show_pick(dialog, tear_off_choice());
            return true;
        }
        return false;
    };
    bool accepted = false;
    for (;;) {
        int16_t item = 0;
        // No more input (without a display) is Cancel.
        const dialog_step step = next_dialog_step(dialog, &item, nullptr, capture_choice);
        if (step == dialog_step::end) break;
        if (step == dialog_step::other) continue;
        // OK without a pick is ignored and the loop goes on, so an accepted dialog has a pick.
        if (item == kOkItem && tear_off_choice() != 0) {
            accepted = true;
            break;
        }
        if (item == kCancelItem) break;
    }
    // The popup's value has to be read while the dialog still exists, and its menu is freed only
    // after the dialog is closed.
    const int16_t destination = get_dialog_popup_value(dialog, kDestinationItem);
    close_dialog(dialog);
    remove_menu(destinations);
    free_menu(destinations);
    // The order matters for an item in both lists, one that was grey before, then opened, then
    // greyed: give_back enables it and close_again makes it grey again, as it was found.
    give_back(greyed);
    close_again(opened);
    g_app.menu_capture_mode = 0;
    update_last_effect_items();
    draw_menu_bar();
    set_last_menu_enabled(true);
    if (!accepted) return;
    // Value 3 is position 0 and value 5 is position 2. A smaller value gives null, which asks for
    // a new palette.
    score_card_object* card =
        destination >= kFirstCardChoice ? nth_custom_palette(destination - kFirstCardChoice) : nullptr;
    add_menu_choice_to_custom_palette(tear_off_choice(), card);
}

void add_menu_choice_to_custom_palette(int32_t pick, score_card_object* card) {
    if (!card) {
        card = create_custom_palette(Rect{100, 100, 200, 200}, -1, nullptr, kCustomCardMinHeight, true);
        if (!card) return;
    }
    const int16_t menu_id = int16_t(pick >> 16), item = int16_t(pick);
    MenuHandle menu = get_menu_by_id(menu_id);
    if (!menu) return;
    uint32_t reference = 0, size = 0;
    // The property must be exactly as large as a reference; an item without one, or with another
    // size, adds no button.
    if (get_menu_item_property(menu, item, kGuidCreator, kGuidTag, sizeof reference, &size, &reference) !=
            0 ||
        size != sizeof reference)
        return;
    const CommandItemData* data = command_item_of_reference(reference);
    if (!data || data->guid.empty()) return;
    Str255 name{};
    if (const command_text_entry* entry = find_command_entry_by_guid(data->guid))
        get_indexed_pstring(name, int16_t(entry->string_list_id), int16_t(entry->string_index));
    // Without a text of its own the command is named as its menu item shows it.
    if (name[0] == 0) get_menu_item_text(menu, item, name);
    // Only the length byte is lowered: a name of 40 characters keeps its first 31.
    name[0] = uint8_t(std::min<size_t>(name[0], kLongestCommandName));
    Str63 guid{};
    set_pstring(guid, data->guid, sizeof guid);
    push_btn_object* button = add_menu_command_button(card, name, name, guid);
    if (!button) return;
    // The button is disabled when either the whole menu or the item is grey. The dialog restores
    // the menus before calling here, so this reads their normal state.
    button->disabled = !is_menu_item_enabled(menu, 0) || !is_menu_item_enabled(menu, item) ? 1 : 0;
    button->kept[0] = button->kept[1] = button->kept[2] = -1;
    if (palette_record* p = card->palette) {
        // When the layout fails the window is disposed of, and neither it nor the card may be used
        // after that.
        if (!layout_cards(p, true, true)) {
            dispose_palette_window(p);
            return;
        }
        fit_card_palette(p, nullptr, false);
        place_card_scroll_bar(p, true);
        invalidate_palette(p);
    }
}

void rebuild_custom_palette_menu() {
    MenuHandle menu = find_menu_by_guid(kGuidWindowMenu).menu;
    // The separator stands just before the first palette item, so that item must be at least
    // number 2.
    if (!menu || first_custom_palette_item <= 1) return;
    // Deletes from the end, so the numbers of the items still to go do not shift. The separator
    // goes too: with 14 items and the first palette at 12, items 14 to 11 are deleted.
    for (int16_t i = count_menu_items(menu); i >= first_custom_palette_item - 1; --i)
        delete_menu_item(menu, i);
    append_menu(menu, reinterpret_cast<const unsigned char*>("\x02(-"));
    auto& cards = palette_card_list();
    if (cards.size() <= size_t(kFirstCustomPaletteCard)) return;
    // All palette items share the reference of this one command, so only the item number tells the
    // palettes apart.
    CommandItemData* toggle = find_command_by_guid(kGuidToggleCustomPalette);
    int16_t item = first_custom_palette_item;
    for (size_t i = kFirstCustomPaletteCard; i < cards.size(); ++i) {
        score_card_object* card = cards[i];
        if (!card) continue;
        append_menu(menu, reinterpret_cast<const unsigned char*>("\x01 "));
        set_menu_item_text(menu, item, card->name);
        if (toggle) {
            const uint32_t reference = command_item_reference(toggle);
            (void)set_menu_item_property(menu, item, kGuidCreator, kGuidTag, sizeof reference, &reference);
        }
        const bool shown = card->display_state == 0 && card->palette && card->palette->window &&
                           card->palette->window->visible;
        check_menu_item(menu, item, shown ? 1 : 0);
        // Advances for existing cards only, so item number minus first_custom_palette_item is the
        // position nth_custom_palette takes.
        ++item;
    }
}
