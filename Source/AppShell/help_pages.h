#pragma once
// Help documents of the Help menu.
#include <cstdint>

// Opens the help document named by a string-list entry: list 601 item 5 is a full URL, every other a
// path under the program's folder, opened as a file URL.
void show_help_document(int16_t list, int16_t item);
