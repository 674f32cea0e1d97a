#include "AppShell/shell_hooks.h"

#include "AppShell/menu_choice.h"
#include "Base/menu_state.h"

void install_shell_hooks() {
    set_menu_state_hooks({.refresh = refresh_shell_menus,
                          .set_modal = set_shell_menus_modal,
                          .update_edit = update_shell_edit_menu});
}
