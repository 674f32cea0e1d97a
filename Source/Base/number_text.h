#pragma once
// Numbers as text for dialog items, slider readouts and labels.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// The system's decimal separator, read once from the layer's number-format resource ('.' without one).
char decimal_separator();
void localize_decimal_point(char* text);
void strip_leading_blanks(char* text);
// Removes trailing zeros and then a trailing separator, never the first character; for texts with a
// decimal part only.
void trim_trailing_zeros(char* text);

void set_item_text_real1(Handle item, double x);
void set_item_text_real(Handle item, double x, int16_t decimals);
void set_item_text_short(Handle item, int16_t n);
void set_item_text_long(Handle item, int32_t n);

// A signed 16-bit number as a length-prefixed string; '%' appended when no_percent is 0.
void format_short_pstring(int16_t n, unsigned char* out, int16_t no_percent);
// A slider readout for -9999..9999, right-aligned in three characters.
void format_short_pstring_padded(int16_t n, unsigned char* out, int16_t no_percent);
// A zero-terminated label with three or four significant places; '%' appended when asked.
void format_real_label(double x, char* out, bool with_percent);
