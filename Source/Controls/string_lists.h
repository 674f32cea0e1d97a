#pragma once
// Growable lists of short strings, and text conversions between the program's forms of text.
//
// A string list block is a movable block: a 16-bit count (in memory order), then the length-prefixed
// strings back to back. It starts at 1000 bytes and grows by 1000 whenever the next string and 3 bytes
// more would not fit.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// Appends text to the list, making the block on first use (*block null; the caller's used, capacity and
// count then start over). last_position, when given, gets the offset the string was written at. Returns
// the bytes used: 0 when the first block cannot be made; as before, with nothing added, when the block
// cannot grow.
int32_t add_string_to_list(Handle* block, int32_t* used, int32_t* capacity, int16_t* count,
                           int32_t* last_position, ConstStringPtr text);
// Copies string n (from 1) into destination (room for 256 bytes) when the block holds it; returns the
// list's count (0 for no block).
int16_t get_listed_string(StringPtr destination, Handle block, int16_t n);
// The list string_list_greater compares in; set before sorting offsets of it.
void set_sorted_string_list(Handle block);
// True when the string at offset a sorts after the one at offset b: bytes compared as signed values,
// and a string after every string it begins with.
bool string_list_greater(int32_t a, int32_t b);

// Length-prefixed text through the core library's character translation, mode 1 or mode 0 (unchanged on
// a Japanese system). Source and destination may be the same.
void translate_pstring_ascii1(ConstStringPtr source, StringPtr destination);
void translate_pstring_ascii0(ConstStringPtr source, StringPtr destination);
// Replaces *text, zero-terminated in the stored character set and allocated with the core library's
// array allocation, by a new block of the same kind holding it in the display character set. False
// (and *text as it was) on failure.
[[nodiscard]] bool convert_text_for_display(char** text);
// Zero-terminated to length-prefixed (cut at 255 characters), and back; buffer takes the result.
void cstring_into_pstring(const char* text, StringPtr buffer);
void pstring_into_cstring(ConstStringPtr text, char* buffer);
