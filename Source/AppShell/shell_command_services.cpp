/*
 * Keeps Window and recent-file menu item bases and opens the recent document that an item number
 * names.
 */
#include "AppShell/shell_command_services.h"

#include "AppShell/recent_documents.h"

int16_t first_palette_layout_item = 0;
int16_t first_custom_palette_item = 0;

int16_t first_recent_file_item = 0;

void open_recent_file(int16_t item) {
    // With a base of 10, item 11 gives index 0.
    const int16_t index = int16_t(item - first_recent_file_item - 1);
    if (index >= 0 && index < recent_document_count()) open_recent_document(index);
}

