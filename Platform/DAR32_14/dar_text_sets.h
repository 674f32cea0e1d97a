#pragma once
// The character sets of the layer's texts: the stored set (the program's resources and files) and the
// display set (what text drawing takes). Here both are the system's single-byte code page, so the
// conversions copy the bytes; two-byte characters pass through unchanged.
#include <cstdint>

// Converts length bytes of source into destination (room for length bytes; the two may be the same) and
// returns the converted length. Negative lengths convert nothing.
int32_t convert_text_to_display(const char* source, char* destination, int32_t length, int16_t flags = 0);
int32_t convert_text_from_display(const char* source, char* destination, int32_t length, int16_t flags = 0);
