#pragma once
// Bytes that a token carries whole, in the text form as "hex_data" lines: each line the keyword and the
// bytes as pairs of hexadecimal digits.
#include <cstdint>

constexpr uint16_t kCompileBadHexPair = 22;
constexpr int32_t kHexBytesPerLine = 64;

// Reads n bytes from the lines after the cursor's line, each beginning with "hex_data", the pairs with or
// without blanks between them, as many lines as it takes; nothing may follow the last byte. False with
// the compile failure recorded (22 for a pair that is not hexadecimal or a line without one).
bool read_hex_data_lines(char** cursor, uint8_t* data, int32_t n);
// Prints n bytes as "  hex_data  " lines of 64 upper-case pairs; nothing for n = 0.
void print_hex_data_lines(const uint8_t* data, int32_t n);
