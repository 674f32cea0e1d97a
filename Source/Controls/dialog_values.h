#pragma once
// The values of a real dialog's items as a modal loop reads and sets them: check boxes and radio buttons,
// texts and whole numbers; and the loop's wait for the next item hit. Each step of the loop is the shell's
// (next_dialog_step, shell_dialog_loop.h).
#include <cstdint>
#include <string>

#include "Controls/dialog_step.h"
#include "Platform/DAR32_14/dar_dialogs.h"

// A check box or radio button: ticked or not (false without the item).
bool dialog_item_checked(WindowPtr dialog, int16_t item);
void set_dialog_item_checked(WindowPtr dialog, int16_t item, bool checked);
// Of count radio buttons from first, only first + chosen is on.
void choose_dialog_radio(WindowPtr dialog, int16_t first, int16_t count, int16_t chosen);
void set_dialog_item_string(WindowPtr dialog, int16_t item, const std::string& text);
std::string dialog_item_string(WindowPtr dialog, int16_t item);
void set_dialog_item_number(WindowPtr dialog, int16_t item, int64_t value);
// Selects the whole text of an edit item and makes it the one typed into.
void select_dialog_field(WindowPtr dialog, int16_t item);
// Shows the dialog in front with its default button outlined, taking the keyboard.
void show_modal_dialog(WindowPtr dialog);
// The next item the user hit in the shown dialog (Return and Enter hit item 1, Escape item 2), or the item
// the loop's look answered; 0 when no more input can come, which the caller takes as Cancel.
int16_t wait_dialog_item(WindowPtr dialog, const dialog_event_look& look = nullptr);
// A question with a check box that stops it from being asked again: true at once while *do_not_ask is
// set. Otherwise the dialog is shown centred with the box clear; each hit on the box toggles *do_not_ask
// (a cancel keeps what it was toggled to), item 1 answers true, item 2 (or no more input) false. The menus
// are modal while it is up. False when the dialog cannot be opened.
bool ask_unless_told_not_to(int16_t dialog_id, int16_t check_item, bool* do_not_ask);
