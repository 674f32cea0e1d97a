#pragma once
// Two-byte characters of the system's code page in the layer's texts.
#include <cstdint>

// What the byte at `offset` is, read from the start of the text in the system's code page: 0 a
// single-byte character, -1 the first byte of a two-byte character, 1 its second byte. Only the bytes
// up to `offset` are read.
int16_t char_byte_type_in_system_code_page(const char* text, int16_t offset);
