#pragma once
// Enabling the registered menus as a whole, and bringing every menu back after a state that held them.

// Enables or disables every registered menu and all its items; the application menu stays enabled as a
// whole either way. Marks the menu bar for drawing.
void enable_all_menus(bool on);
// Enables the application menu's first two items and every registered menu, then marks the menu bar.
void refresh_all_commands();
