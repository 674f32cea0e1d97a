#pragma once
// Whole numbers typed into dialog fields.
#include <cstdint>

// The value of a length-prefixed text holding a whole number of at most max_digits digits, with blanks
// allowed around it; -1 for any other text (empty, signs, other characters, too many digits).
int32_t whole_number_in_field(const unsigned char* text, int max_digits);
