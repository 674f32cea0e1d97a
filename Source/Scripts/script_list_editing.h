#pragma once
// Values of the listed script changed in place from the script list.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct script_session;

// Value editors: modal dialogs showing name in item 4 and the value in item 3; true when the user confirmed a
// new value, which is then in value. OK with a value the editor refuses beeps and the dialog stays.
// Dialog 310: a check box; OK stores 1 or 0.
bool edit_checkbox_value(ConstStringPtr name, int16_t* value);
// Dialog 312 with the limits shown when min < max (the short editor then keeps the value inside them),
// dialog 311 otherwise. The long editor always requires min <= value <= max.
bool edit_short_value(ConstStringPtr name, int16_t* value, int16_t min, int16_t max);
bool edit_long_value(ConstStringPtr name, int32_t* value, int32_t min, int32_t max);
// A 16.16 value shown as a decimal number, or a 2.30 value likewise; dialog 312 with the limits (shown the
// same way) when low < high, and then the stored value must lie in [low, high]; dialog 311 otherwise.
bool edit_fixed_value(ConstStringPtr name, int32_t* value, int32_t low, int32_t high);
bool edit_fraction_value(ConstStringPtr name, int32_t* value, int32_t low, int32_t high);
// A float or an extended real shown as a decimal number; dialog 312 with the limits when low_real <
// high_real, and then the value must lie in [low_real, high_real]; dialog 311 otherwise.
bool edit_float_value(ConstStringPtr name, float* value, double low_real, double high_real);
bool edit_double_value(ConstStringPtr name, double* value, double low_real, double high_real);
// Dialog 313 with the red, green and blue parts of a 0x00RRGGBB value in items 3, 4 and 5; each must be a
// whole number 0 to 255.
bool edit_color_value(ConstStringPtr name, int32_t* value);
// Dialog 314 with the text in item 3; OK gives the new text.
bool edit_text_value(ConstStringPtr name, StringPtr text);
// Runs the editor of value row row_number of the listed script (check boxes, short and long whole numbers,
// 16.16 and 2.30 values, floats and extended reals, colours, texts)
// and writes a confirmed value at the row's place; false when the row has no such editor or nothing was
// changed.
bool edit_value_row(int32_t row_number);

// Replaces the length-prefixed text stored at value_position (old_length bytes) with text. The stored size
// is the text's length + 1, made even with a zero byte; when it differs from old_length the command token
// at command_position grows or shrinks by the difference and the bytes after the value move. False when
// the script cannot be read or written there.
bool store_text_value(script_session* session, int32_t command_position, int32_t value_position,
                      int32_t old_length, ConstStringPtr text);
// The same for text row row_number of the listed script (a text parameter row of an opened command).
bool edit_text_row(int32_t row_number, ConstStringPtr text);
