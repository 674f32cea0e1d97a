#pragma once
// The question a playing script asks when a library item it names is missing: go on without it, or stop.
#include <cstdint>

// Kinds named in the question.
constexpr int16_t missing_item_brush_library = 11;
constexpr int16_t missing_item_brush_variant = 12;

// Dialog 152 asking whether to go on without a library item a script names: the kind (a library kind, or
// the two above) is named by its label, then the item, then the kind again. Mode 0 asks to go on without
// it (texts 30, 32, 33 of list 400), mode 1 to go on with the current item (31, 34, 35). 1 when the user
// goes on (the first button), 0 to stop. Without the dialog, or with no answer to be had, 0.
int16_t ask_missing_library_item(int16_t kind, const uint8_t* name, int16_t mode);
