#pragma once
// The font menu.

// Rebuilds the font menu (the keyboard script changed).
void build_font_menu();
