/*
 * Keeps one menu of brush categories, created on first use, and refills it from the category
 * selector with the current category checked. Building it also rebuilds the stroke menu, even when
 * no category menu can be had.
 */
#include "Brushes/brush_category_menu.h"

#include <cstring>

#include "Brushes/brush_library.h"
#include "Brushes/brush_selectors.h"
#include "Brushes/stroke_menu.h"

namespace {
MenuHandle g_category_menu = nullptr;
} // namespace

MenuHandle get_brush_category_menu() {
    if (!g_category_menu) {
        // A Pascal string: 0x0e is the length, 14. The literal is split because the B would
        // otherwise be read as another hex digit.
        static const uint8_t kTitle[] = "\x0e"
                                        "Brush Category";
        g_category_menu = create_menu(kBrushCategoryMenuId, kTitle);
    }
    return g_category_menu;
}

void free_brush_category_menu() {
    free_menu(g_category_menu);
    g_category_menu = nullptr;
}

void build_brush_category_menu() {
    rebuild_stroke_menu();
    MenuHandle menu = get_brush_category_menu();
    if (!menu) return;
    // Deleted from the end, so the numbers of the remaining items do not shift.
    for (int16_t n = count_menu_items(menu); n > 0; --n)
        delete_menu_item(menu, n);
    CBrushSelector* categories = get_brush_selector();
    if (!categories) return;
    const uint8_t* current = brush_library_state.category_name;
    for (int16_t i = 0; i < categories->Count(); ++i) {
        const unsigned char* name = categories->GetItemName(i);
        if (!name) continue;
        // Taken from the menu, not from i, because nameless categories are skipped: if entry 1 has
        // no name, entry 2 becomes item 2.
        const int16_t item = int16_t(count_menu_items(menu) + 1);
        // A placeholder first, the name as the item's text then, so that no character of a name acts as
        // menu markup.
        static const uint8_t kPlaceholder[] = "\x02XX";
        append_menu(menu, kPlaceholder);
        set_menu_item_text(menu, item, name);
        check_menu_item(menu, item,
                        name[0] == current[0] && std::memcmp(name + 1, current + 1, name[0]) == 0);
    }
}
