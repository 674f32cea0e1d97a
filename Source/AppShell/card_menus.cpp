/*
 * Finds a card's menu, answering -1 without a lookup.
 */
#include "AppShell/card_menus.h"

MenuHandle card_menu_for_id(int16_t menu_id) {
    return menu_id == -1 ? nullptr : get_menu_by_id(menu_id);
}
