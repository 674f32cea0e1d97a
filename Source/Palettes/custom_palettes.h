#pragma once
// Custom palettes: cards numbered from 9 up in the card list, each in a card palette window of its own,
// holding buttons in a grid of 44-pixel cells; every button owns the command it runs. They are saved to
// and read from "CustomPalettes.pal" in the user folder (or an exported file of the same form).
#include <cstdint>
#include <iosfwd>

#include "Controls/alpha_blit.h"
#include "Palettes/palette_obj.h"
#include "Palettes/picture_objects.h"
#include "Platform/DAR32_14/dar_types.h"

class CCustomPalCommand;
class CCmdMenuCmd;
class CDropDownListControl;

constexpr int16_t kFirstCustomPaletteCard = 9;
constexpr int16_t kCustomCardMinHeight = 64;

// A card (and with make_window its card palette window at r). card_number -1 takes the end of the card
// list (at least 9); a taken number does too. A null title gives "Custom" and the number. Null when the
// card or its window cannot be had.
score_card_object* create_custom_palette(const Rect& r, int16_t card_number, ConstStringPtr title,
                                         int16_t content_height, bool make_window);
// A menu command's push button in the cell after the last one used; null (nothing made) without a card or
// a text.
push_btn_object* add_menu_command_button(score_card_object* card, ConstStringPtr name, ConstStringPtr label,
                                         ConstStringPtr command_text);
// The button takes the command (deleted with it); on failure the command is deleted.
push_btn_object* add_command_push_button(score_card_object* card, CCmdMenuCmd* command);
rect_picture_object* add_command_picture_button(score_card_object* card, CCustomPalCommand* command);
// Packed: row in the low 16 bits, column in the high 16 bits; -1 and -1 for an empty card.
int32_t last_command_cell(score_card_object* card);
bool is_cell_free(score_card_object* card, int16_t first_column, int16_t row, int16_t columns);
// A press with Shift held on a custom palette's button on its card, at the press point (the window's
// own coordinates): once the mouse moves more than 10 pixels an outline of the button follows it. False
// when it did not move so far (the press goes on as an ordinary one); true when the drag took it: dropped
// on the card, the button moves to the first free cell from the drop's to the right; dropped off it, the
// button is taken off the card and deleted.
bool drag_card_button(palette_obj* button, score_card_object* card, Point press);
// A library item dropped at a global point: onto the cell under it of a shown custom palette, else onto
// a new custom palette there. item with 0x8000 set: the selector's current item.
void drop_command_on_palettes(Point where, CDropDownListControl* selector, int16_t item);
void discard_custom_palettes(score_card_object* const* cards, int count);

// Text form. A card without a palette window writes nothing.
void write_custom_palette(score_card_object* card, std::ostream& out, bool with_number);
// Written beside the file and renamed over it, so a failed write leaves the old file whole; false then.
[[nodiscard]] bool save_custom_palettes();
[[nodiscard]] bool save_custom_palettes_to(const char* path);
[[nodiscard]] bool export_custom_palettes(const char* path, score_card_object* const* cards, int count);
// With a path every card read gets a window; with null the user folder's file is read, without windows.
// A line that is not what is expected there is skipped; the rest of the file still reads.
void load_custom_palettes(const char* path);
// "CustomPalettes.pal" in the user folder; empty before the contents manager is set up.
const char* custom_palettes_path();
