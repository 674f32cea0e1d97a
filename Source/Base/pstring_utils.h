#pragma once
// Length-prefixed strings (byte 0 the length, then the characters) and small byte routines.
#include <cstddef>
#include <cstdint>

void copy_pstring(unsigned char* dst, const unsigned char* src);
void copy_pstring_max32(unsigned char* dst, const unsigned char* src);
void copy_pstring_max63(unsigned char* dst, const unsigned char* src);
// Stops at 255 characters, dropping what does not fit.
void append_pstring(unsigned char* dst, const unsigned char* src);
// Keeps the result at most 254 characters, dropping what does not fit.
void append_pstring_capped(unsigned char* dst, const unsigned char* src);
bool equal_pstrings(const unsigned char* a, const unsigned char* b);
// Returns the position of the terminator in dst.
char* copy_cstring(char* dst, const char* src);
bool equal_bytes(const void* a, const void* b, int16_t n);
void lowercase_bytes(void* p, int16_t n);
// Turns a zero-terminated text (shorter than 256) into a length-prefixed one in place.
void c_to_pstring_in_place(char* text);
// Sets a length-prefixed string from a zero-terminated one, cut at 255 characters.
void pstring_from_cstring(unsigned char* dst, const char* src);
// Entry index of string list list as a zero-terminated text in out (size bytes with the zero).
void string_list_text(char* out, size_t size, int16_t list, int16_t index);
// Entry index of string list list_id as a length-prefixed text in a 64-byte buffer, cut at 63 characters.
void get_indexed_pstring63(unsigned char* out, int16_t list_id, int16_t index);
