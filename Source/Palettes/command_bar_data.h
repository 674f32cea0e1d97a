#pragma once
// The command-bar data file: an XML file among the support files that names the command bars (lists of
// command GUIDs menus are built from), the commands' flyout bars and the shortcut tables. It is read once
// at start-up (load_command_bar_data, palette_startup.h) into the shortcut manager.
//
// Elements acted on (others, and attributes not listed, are ignored; names and values match exactly):
//   commandBarData guid=            a bar; its item elements are its items
//   item guidRef= os="pc" customizable="true" readonly="false" indent="false"
//   itemData guid= flyoutBarRef=    the bar a command's flyout shows
//   table tableID=                  a new shortcut table, current for the key sequences that follow
//   keySequence itemRef=            binds the key inside it to the command
//   key cmd= shift= alt= ctrl=      its text: one character, or a key name such as VK_F1
// A GUID value longer than 36 characters or a key text longer than 22 refuses its element.
#include <cstddef>
#include <memory>

#include <expat.h>

#include "Palettes/shortcut_manager.h"

class TQXFile;

constexpr size_t kCommandBarGuidLength = 36;
constexpr size_t kCommandBarKeyTextLength = 22;

// What the callbacks keep between elements.
struct command_bar_parse_state {
    XML_Parser parser = nullptr;
    char reference[kCommandBarGuidLength + 1] = {}; // the command of the item or key sequence
    bool reference_refused = false;                 // its value was too long: the element binds nothing
    bool ctrl = false, shift = false, alt = false, cmd = false;
    bool platform_matches = false, is_customizable = false, is_read_only = false, is_indented = false;
    char key_text[kCommandBarKeyTextLength + 1] = {};
    int32_t key_text_length = 0; // -1 once the key's text has grown past its room
    bool table_refused = false;  // the last table's ID was too long: its key sequences bind nothing
    // The bar and item data being filled; the manager takes them at their end elements (a record whose
    // end never comes is freed with the state), and the state points at them until the next of their kind.
    CommandBar* current_bar = nullptr;
    CommandItemData* current_item_data = nullptr;
    std::unique_ptr<CommandBar> pending_bar;
    std::unique_ptr<CommandItemData> pending_item_data;
};

void command_bar_start_element(void* state, const XML_Char* name, const XML_Char** attributes);
void command_bar_end_element(void* state, const XML_Char* name);
void command_bar_character_data(void* state, const XML_Char* text, int length);

// Parses an open file into the shortcut manager: true when the whole document parsed. What the elements
// before an error built stays.
[[nodiscard]] bool parse_command_bar_file(TQXFile* file);
