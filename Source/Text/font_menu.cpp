/*
 * Keeps the short font menu in step with the keyboard's script, the pop-ups showing it and the
 * current text layer. build_font_menu creates or refills the menu and binds the registered pop-ups
 * to it. Each of them points at g_text_tool.font_entry, so a choice in one changes the shared
 * value, and font_menu_choice then applies the font or opens the selector. g_menu remembers which
 * font stands behind each entry and which entry is checked. Comparing the checked entry with the
 * current one reveals a change and lets a cancelled selector be undone.
 */
#include "Text/font_menu.h"

#include <cstring>

#include "Controls/alerts.h"
#include "Controls/dialog_items.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Controls/window_record.h"
#include "DrawKit/font.h"
#include "DrawKit/font_manager.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_font.h"
#include "Text/font_selector.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"
#include "Text/text_script_tokens.h"
#include "Text/text_tool_commands.h"
#include "Text/text_tool_settings.h"

namespace {

constexpr int16_t kFontMenuError = 2;

// Entry n of the menu is fonts[n - 1], and the fonts are packed from the front, so the first null
// ends them. The script starts at -1, before any build has stored one.
struct font_menu_state {
    int16_t next_entry = 1;
    int16_t marked_entry = -1;
    int32_t script = -1;
    CFont* fonts[kFontMenuFonts] = {};
};
font_menu_state g_menu;
popup_item* g_popups[kFontMenuFonts] = {};
int16_t g_popup_count = 0;

// The number of font entries (the separator and the more-fonts entry are not fonts).
int16_t font_entry_count() {
    int16_t n = 0;
    while (n < kFontMenuFonts && g_menu.fonts[n] != nullptr)
        ++n;
    return n;
}

void show_current_entry() {
    // The element counts from 0 and the entries from 1, so entry 3 is shown as 2.
    set_element_short_value(kElementTextFont, static_cast<int16_t>(g_text_tool.font_entry - 1), false);
}

// Expects an empty menu, because items are appended and fonts are numbered from 1. The script is
// carried over the reset since build_font_menu has just stored it.
void fill_font_menu(dar_menu* menu) {
    g_menu = font_menu_state{1, -1, g_menu.script, {}};
    // Stays at 1 when choose_default_font_item finds every candidate excluded.
    g_text_tool.font_entry = 1;
    if (font_manager == nullptr) return;
    const int16_t script = static_cast<int16_t>(g_menu.script);
    int16_t found = 0;
    for (CFont* f = font_manager->FirstFont(); f != nullptr; f = font_manager->NextFont(f)) {
        if (f->core_font == nullptr) continue;
        const int32_t kind = f->core_font->GetKind();
        if ((kind != 0 && kind != 1) || !f->SupportsScript(script)) continue;
        // Reached only when a sixth font qualifies. The separator then becomes item 6 and the
        // more-fonts entry item 7, whereas exactly five fonts get neither.
        if (found == kFontMenuFonts) {
            const unsigned char separator[] = {1, '-'};
            append_menu(menu, separator);
            unsigned char more[256];
            get_indexed_pstring(more, kMoreFontsStrings, 1);
            // An item's text starting with "(" or "-" is markup: a blank placeholder keeps it plain.
            const unsigned char blank[] = {1, ' '};
            append_menu(menu, blank);
            set_menu_item_text(menu, count_menu_items(menu), more);
            ++g_menu.next_entry;
            ++g_menu.next_entry;
            break;
        }
        const unsigned char blank[] = {1, ' '};
        append_menu(menu, blank);
        unsigned char name[256];
        copy_font_name(f, name);
        set_menu_item_text(menu, count_menu_items(menu), name);
        g_menu.fonts[found++] = f;
        ++g_menu.next_entry;
    }
    choose_default_font_item();
    if (count_menu_items(menu) > 0) {
        check_menu_item(menu, g_text_tool.font_entry, 1);
        g_menu.marked_entry = g_text_tool.font_entry;
    }
}

void move_mark_to_current(dar_menu* menu) {
    if (g_menu.marked_entry >= 0) check_menu_item(menu, g_menu.marked_entry, 0);
    check_menu_item(menu, g_text_tool.font_entry, 1);
    g_menu.marked_entry = g_text_tool.font_entry;
}

} // namespace

dar_menu* font_menu() {
    return get_menu_by_id(kFontMenuId);
}

int16_t font_menu_marked_entry() {
    return g_menu.marked_entry;
}

CFont* font_menu_font(int16_t entry) {
    // Entries past the fonts, such as the separator or the more-fonts entry, give null, as does a
    // slot not yet filled.
    return entry >= 1 && entry <= kFontMenuFonts ? g_menu.fonts[entry - 1] : nullptr;
}

void reset_font_menu() {
    if (dar_menu* menu = font_menu()) free_menu(menu);
    // The registered pop-ups are not touched here; they hold the old menu until the next
    // build_font_menu binds them again.
    g_menu = font_menu_state{};
    g_text_tool.font_entry = 0;
}

void copy_font_name(const CFont* font, unsigned char* name) {
    if (font == nullptr || font->core_font == nullptr || name == nullptr) return;
    char text[256] = {};
    font->core_font->CopyName(text, sizeof text);
    set_pstring(name, text);
}

bool font_item_allowed(int16_t entry) {
    dar_menu* menu = font_menu();
    if (menu == nullptr) return false;
    unsigned char text[256];
    get_menu_item_text(menu, entry, text);
    for (int16_t i = 1;; ++i) {
        unsigned char excluded[256];
        get_indexed_pstring(excluded, kExcludedFontStrings, i);
        // An empty string marks the end of the exclusion list.
        if (excluded[0] == 0) return true;
        // The comparison takes in the length byte, so only whole names match: an excluded "Mono"
        // does not exclude "Mono Bold", as 4 and 9 already differ.
        if (std::memcmp(excluded, text, excluded[0] + 1u) == 0) return false;
    }
}

void choose_default_font_item() {
    dar_menu* menu = font_menu();
    if (menu == nullptr) return;
    // Stopping at five keeps the separator and the more-fonts entry from becoming the default.
    const int16_t last = static_cast<int16_t>(count_menu_items(menu) < kFontMenuFonts ? count_menu_items(menu)
                                                                                      : kFontMenuFonts);
    for (int16_t entry = 1; entry <= last; ++entry) {
        if (!font_item_allowed(entry)) continue;
        g_text_tool.font_entry = entry;
        return;
    }
}

void build_font_menu() {
    const int32_t script = get_script_setting(keyboard_script_selector);
    dar_menu* menu = font_menu();
    bool rebuilt = false;
    if (menu != nullptr && script != g_menu.script) {
        // Deleting from the end keeps the remaining item numbers valid.
        for (int16_t i = count_menu_items(menu); i >= 1; --i)
            delete_menu_item(menu, i);
        rebuilt = true;
    }
    g_menu.script = script;
    if (menu == nullptr) {
        const unsigned char title[] = {11, 'A', 'b', 'b', 'r', 'e', 'v', 'F', 'o', 'n', 't', 's'};
        menu = create_menu(kFontMenuId, title);
        if (menu == nullptr) return;
        // The menu is inserted before it is filled, because choose_default_font_item, called
        // during the fill, looks it up by id.
        insert_menu(menu, -1);
    }
    if (count_menu_items(menu) == 0) fill_font_menu(menu);
    const bool filled = count_menu_items(menu) > 0;
    for (int16_t i = 0; i < g_popup_count; ++i) {
        popup_item* p = g_popups[i];
        p->value = &g_text_tool.font_entry;
        p->menu = menu;
        p->menu_id = kFontMenuId;
        if (!filled) {
            p->enabled = 0;
        } else if (p->enabled == 0) {
            p->enabled = 1;
            update_popup_item(p, false);
            font_menu_choice();
        }
    }
    show_current_entry();
    // Only a script change in an existing menu applies the new default font; the first build
    // leaves the text as it is.
    if (rebuilt) apply_menu_font();
}

namespace {
int16_t popup_slot(const popup_item* record) {
    // A record that is not registered gives g_popup_count, which the callers test for.
    int16_t at = 0;
    while (at < g_popup_count && g_popups[at] != record)
        ++at;
    return at;
}
} // namespace

void add_font_popup(popup_item* record) {
    if (record == nullptr || popup_slot(record) < g_popup_count || g_popup_count == kFontMenuFonts) return;
    g_popups[g_popup_count++] = record;
}

void remove_font_popup(popup_item* record) {
    const int16_t at = popup_slot(record);
    if (record == nullptr || at == g_popup_count) return;
    // Closes the gap in order: removing the second of A, B, C leaves A, C and clears the third
    // slot.
    for (int16_t i = at; i + 1 < g_popup_count; ++i)
        g_popups[i] = g_popups[i + 1];
    g_popups[--g_popup_count] = nullptr;
}

void select_font_in_menu(CFont* font) {
    dar_menu* menu = font_menu();
    if (font == nullptr || menu == nullptr) return;
    // The menu lists only fonts that support its script, so the keyboard is switched to the font's
    // own script and the menu rebuilt before the search.
    if (!font->SupportsScript(static_cast<int16_t>(g_menu.script))) {
        set_keyboard_script(font->GetScript());
        build_font_menu();
    }
    int16_t entry = 0;
    const int16_t count = font_entry_count();
    for (int16_t i = count; i >= 1 && entry == 0; --i)
        if (g_menu.fonts[i - 1] == font) entry = i;
    if (entry == 0) {
        // A menu of fewer than five fonts grows by one entry; a full one drops its fifth font.
        const bool grows = count < kFontMenuFonts;
        const unsigned char blank[] = {1, ' '};
        if (grows) insert_menu_item_after(menu, blank, count);
        const int16_t last = grows ? static_cast<int16_t>(count + 1) : kFontMenuFonts;
        // Runs from the bottom up so that each name and font is copied down before its slot is
        // overwritten. With two fonts a blank third item is added first, then 2 moves to 3 and 1
        // to 2. With five, the fifth is overwritten and the items below it stay put.
        for (int16_t k = last; k >= 2; --k) {
            unsigned char text[256];
            get_menu_item_text(menu, static_cast<int16_t>(k - 1), text);
            set_menu_item_text(menu, k, text);
            g_menu.fonts[k - 1] = g_menu.fonts[k - 2];
        }
        // Starts as an empty name because copy_font_name writes nothing for a font without a core
        // font.
        unsigned char name[256] = {0};
        copy_font_name(font, name);
        set_menu_item_text(menu, 1, name);
        g_menu.fonts[0] = font;
        if (grows) ++g_menu.next_entry;
        entry = 1;
    }
    g_text_tool.font_entry = entry;
    // The check mark belongs to the item position, not to the text that was moved, so the old
    // position is cleared and the new one checked.
    move_mark_to_current(menu);
    show_current_entry();
}

void font_menu_choice() {
    dar_menu* menu = font_menu();
    // An entry that is already marked needs no work, so repeated calls do not add further undo
    // steps.
    if (menu == nullptr || g_text_tool.font_entry == g_menu.marked_entry) return;
    if (g_menu.marked_entry >= 0) check_menu_item(menu, g_menu.marked_entry, 0);
    check_menu_item(menu, g_text_tool.font_entry, 1);
    if (g_text_tool.font_entry <= kFontMenuFonts) {
        // The mark moves at once for a font entry. For the more-fonts entry it keeps its old
        // value, which is what a cancelled selector goes back to.
        g_menu.marked_entry = g_text_tool.font_entry;
        apply_menu_font();
        return;
    }
    saved_port port;
    canvas* doc = nullptr;
    text_layer* layer = nullptr;
    get_current_text_layer(doc, layer);
    CFontSelector* selector =
        create_font_selector(front_document_window(), layer != nullptr ? layer->block : nullptr, 0);
    if (selector == nullptr) {
        report_error(kFontMenuError);
    } else if (selector->RunModal(true) == 1) {
        if (CFont* chosen = selector->GetChosenFont()) {
            // The selector set the font on its target while it was open, so only the menu has to
            // follow.
            select_font_in_menu(chosen);
            close_font_selector(selector);
            return;
        }
    }
    // Back to the entry that was marked.
    check_menu_item(menu, g_text_tool.font_entry, 0);
    if (g_menu.marked_entry >= 0) check_menu_item(menu, g_menu.marked_entry, 1);
    g_text_tool.font_entry = g_menu.marked_entry;
    show_current_entry();
    if (selector != nullptr) close_font_selector(selector);
}

void apply_menu_font() {
    canvas* doc = nullptr;
    text_layer* layer = nullptr;
    if (!get_current_text_layer(doc, layer) || layer->block == nullptr) return;
    // The undo state has to be saved while the block still has its old font.
    save_text_parameter_step(layer);
    const int32_t result = set_font(layer->block, font_menu_font(g_text_tool.font_entry));
    if (result == -1)
        report_error(kFontMenuError);
    else if (result == 1)
        refresh_text_layer(layer->block);
    record_text_parameter_change(layer);
}
