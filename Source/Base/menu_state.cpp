/*
 * Forwards menu requests through a copied table of function pointers, each tested separately, so a
 * null entry turns only its own request into a no-op.
 */
#include "Base/menu_state.h"

namespace {
menu_state_hooks g_menu_state;
} // namespace

void set_menu_state_hooks(const menu_state_hooks& hooks) {
    g_menu_state = hooks;
}

void update_last_effect_items() {
    if (g_menu_state.refresh) g_menu_state.refresh();
}

void set_modal_menu_state(bool on) {
    if (g_menu_state.set_modal) g_menu_state.set_modal(on);
}

void update_edit_menu() {
    if (g_menu_state.update_edit) g_menu_state.update_edit();
}
