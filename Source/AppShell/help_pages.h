#pragma once
// Help documents of the Help menu.
#include <cstdint>

// Opens help document `item` of string list `list`.
void show_help_document(int16_t list, int16_t item);
