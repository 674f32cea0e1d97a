/*
 * Keeps the palette layout index, its menu handle and the grid flag as process-wide state that
 * starts at zero, and hands a clone source canvas on to make_clone_source.
 */
#include "AppShell/named_command_services.h"

#include "AppShell/document_menus.h"
#include "Brushes/clone_state.h"
#include "Controls/ui_elements.h"
#include "Pictures/picture.h"

MenuHandle palette_layouts_menu;
uint8_t grid_recentre_pending;

namespace {
int16_t palette_layout_index;
} // namespace

bool edit_rect_selection_dialog(Rect*, uint8_t*) {
    return false;
}

int16_t get_palette_layout_index() {
    return palette_layout_index;
}

void set_palette_layout_index(int16_t index) {
    palette_layout_index = index;
}

void set_clone_source_document(canvas* c) {
    make_clone_source(c);
}
