#pragma once
// The menus follow the program's state through the shell, which owns them: the folders below it ask for
// the menus' refresh after a change, their modal state around a dialog and the Edit menu's undo and redo
// items here, and the shell installs the procedures that answer (install_shell_hooks, before its
// start-up). Until then the calls change nothing.

struct menu_state_hooks {
    void (*refresh)() = nullptr;             // update_last_effect_items
    void (*set_modal)(bool on) = nullptr;    // set_modal_menu_state
    void (*update_edit)() = nullptr;         // update_edit_menu
};
void set_menu_state_hooks(const menu_state_hooks& hooks);

// Brings the menus back to what the program's state offers, unless a modal dialog, a playing script or
// a menu capture holds them.
void update_last_effect_items();
// True disables the menus for a modal dialog or a playing script and sets the modal flag; false clears
// the flag and brings the menus back.
void set_modal_menu_state(bool on);
// Refreshes the Edit menu's paste, undo and redo items.
void update_edit_menu();
