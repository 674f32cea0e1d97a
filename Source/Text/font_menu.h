#pragma once
// The text tool's short font menu (menu 1033 "AbbrevFonts"): at most five fonts that can show the
// keyboard's script, the most recently chosen first, then a separator and an entry opening the font
// selector when more fonts qualify. The current entry is g_text_tool.font_entry (from 1; 0 before the
// first build); the marked entry carries the check mark (-1 none).
#include <cstdint>

class CFont;
struct dar_menu;
struct popup_item;

constexpr int16_t kFontMenuId = 1033;
constexpr int16_t kFontMenuFonts = 5;
constexpr int16_t kMoreFontsStrings = 3002;   // item 1: the more-fonts entry
constexpr int16_t kExcludedFontStrings = 3006; // fonts never taken as the default entry

// Makes the menu exist and fit the keyboard's script: a changed script empties and refills it and applies
// the new default entry's font to the current text layer. Shows the current entry on element 331.
void build_font_menu();
// The font pop-up controls (at most five; again changes nothing), whose menu and value the next
// build_font_menu binds to the font menu and the current entry; a pop-up that goes is taken away.
void add_font_popup(popup_item* record);
void remove_font_popup(popup_item* record);
// Makes the font the current and marked entry, putting it at the top when the menu lacks it.
void select_font_in_menu(CFont* font);
// Acts on the current entry after a control or command changed it: a font entry is applied, the
// more-fonts entry opens the font selector.
void font_menu_choice();
// Applies the current entry's font to the current text layer as one undo step and a recorded change.
void apply_menu_font();
// Makes the first entry not on the exclusion list the current one.
void choose_default_font_item();
bool font_item_allowed(int16_t entry);
// The font's name, length-prefixed, into a 256-byte buffer; nothing without a font, core font or buffer.
void copy_font_name(const CFont* font, unsigned char* name);

// The menu (null before the first build), its marked entry and the font of an entry (1 to 5; else null).
dar_menu* font_menu();
int16_t font_menu_marked_entry();
CFont* font_menu_font(int16_t entry);
// Forgets the menu and every entry, as at program start (tests).
void reset_font_menu();
