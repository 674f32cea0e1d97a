#pragma once
// A small scanner over zero-terminated text: character classes, words, numbers and quoted strings. Every
// reader takes a cursor (a pointer to a pointer into the text) and moves it only on success. Lines end with
// CR (13); the text ends with NUL.
#include <cstddef>
#include <cstdint>

constexpr uint8_t char_class_blank = 0;
constexpr uint8_t char_class_word = 1;
constexpr uint8_t char_class_digit = 2;
constexpr uint8_t char_class_other = 49;

constexpr int32_t kWordStoredLength = 62; // a word buffer holds this many characters and a zero
constexpr char kLineEnd = 13;

bool build_char_classes();
uint8_t char_class(char c);

void skip_blanks(char** cursor);
// True when it stopped at a CR (the cursor stays on it).
bool skip_to_line_end(char** cursor);
// out holds kWordStoredLength + 1 bytes.
bool read_word(char** cursor, char* out, bool upper);
// Copies up to the closing double quote into out (out_size bytes with the zero); true only when the quote
// closes.
bool read_quoted_string(char** cursor, char* out, size_t out_size);
bool read_long(char** cursor, int32_t* out);
bool read_short(char** cursor, int16_t* out);
bool read_hex_byte(char** cursor, uint8_t* out);
bool read_double(char** cursor, double* out);
bool read_float(char** cursor, float* out);
// Characters of text consumed by the number read into out (blanks included); 0 when there is none.
int32_t text_to_double(const char* text, int32_t length, double* out);

// True at CR or the end of the text.
inline bool at_line_end(const char* p) {
    return *p == kLineEnd || *p == 0;
}
