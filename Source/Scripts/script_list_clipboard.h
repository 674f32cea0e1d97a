#pragma once
// The script list's own clipboard of whole commands: the raw bytes of the copied tokens, pasted back into
// the listed script by moving the bytes after the place up. The system clipboard is not used.
#include <cstdint>

// Copies the selected command and value rows; a selected row that does not follow the one copied before
// is reported (script message 25) and left out. Out of memory, or a script that cannot be read: a beep
// and no clipboard.
void copy_script_list_rows();
// Removes every run of selected command and value rows from the listed script.
void clear_script_list_rows();
// Copy, then clear.
void cut_script_list_rows();
// Inserts the clipboard before the one selected row (at the start of an empty script); with no clipboard,
// or with more or fewer than one row selected in a script that has rows, nothing happens.
void paste_script_list_rows();
// The bytes on the clipboard (0 when it is empty).
int32_t script_list_clipboard_size();
