#pragma once
// Zero-terminated text, raw bytes and string list entries: small routines. Length-prefixed text has its
// own home, Platform/DAR32_14/dar_pstring.h.
#include <cstddef>
#include <cstdint>

// Returns the position of the terminator in dst.
char* copy_cstring(char* dst, const char* src);
bool equal_bytes(const void* a, const void* b, int16_t n);
void lowercase_bytes(void* p, int16_t n);
// Entry index of string list list as a zero-terminated text in out (size bytes with the zero).
void string_list_text(char* out, size_t size, int16_t list, int16_t index);
// Entry index of string list list_id as a length-prefixed text in a 64-byte buffer, cut at 63 characters.
void get_indexed_pstring63(unsigned char* out, int16_t list_id, int16_t index);

// Whether a printf conversion, given by its letter and whether it carries a precision, may be used.
using format_conversion_check = bool (*)(char letter, bool precision);
// The conversions of a printf format text, with flags, width and precision ("%%" stands for itself and is
// not one); -1 when one is cut off by the text's end or refused by accepts.
int count_format_conversions(const char* format, format_conversion_check accepts);
// Whether a format text taken from a resource holds exactly one conversion, and that one of a whole number
// ("%d" or "%i", with flags and a width): only such a text is given a number to format.
bool is_single_integer_format(const char* format);
// Entry index of string list list used as a printf format with the number, as length-prefixed text cut to
// fit size bytes (the length byte included); an entry that is not a single whole-number format is not
// used, fallback (one "%d") is.
void numbered_pstring_from_list(unsigned char* out, size_t size, int16_t list, int16_t index, int32_t number,
                                const char* fallback);
