#pragma once
// Values of the listed script changed in place from the script list.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct script_session;

// Replaces the length-prefixed text stored at value_position (old_length bytes) with text. The stored size
// is the text's length + 1, made even with a zero byte; when it differs from old_length the command token
// at command_position grows or shrinks by the difference and the bytes after the value move. False when
// the script cannot be read or written there.
bool store_text_value(script_session* session, int32_t command_position, int32_t value_position,
                      int32_t old_length, ConstStringPtr text);
// The same for text row row_number of the listed script (a text parameter row of an opened command).
bool edit_text_row(int32_t row_number, ConstStringPtr text);
