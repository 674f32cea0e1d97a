#include "AppShell/menu_choice.h"

#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/Win32/win32.h"

namespace {
uint32_t g_choices = 0;
}

void do_menu_choice(int32_t choice, uint16_t modifiers, int32_t flag) {
    (void)modifiers;
    (void)flag;
    if ((choice >> 16) == 0) return;
    ++g_choices;
}

void update_edit_menu() {}
void open_help_page(int16_t page) { (void)page; }
uint32_t menu_choice_count() { return g_choices; }

int32_t track_menu_bar(Point where) { return menu_select(where); }
void clear_menu_highlight() { highlight_menu(0); }
void redraw_menu_bar() { draw_menu_bar(); }

void set_menu_item_checked(void* menu, int16_t item, bool checked) {
    if (!menu || item <= 0) return;
    CheckMenuItem(static_cast<HMENU>(menu), UINT(item - 1), MF_BYPOSITION | (checked ? MF_CHECKED : MF_UNCHECKED));
}
