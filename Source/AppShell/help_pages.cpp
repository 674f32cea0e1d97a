/*
 * Passes the item number to open_help_page; the list number is ignored.
 */
#include "AppShell/help_pages.h"

#include "AppShell/menu_choice.h"

void show_help_document(int16_t list, int16_t item) {
    (void)list;
    open_help_page(item);
}
