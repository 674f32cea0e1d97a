#pragma once
// The texts that tokens carry whole (layer paths, selection texts): written as "string_data" lines of at
// most 64 characters after the command's line, and read back from a token's raw bytes.
#include <cstdint>
#include <string>

struct script_session;

// Reads the characters of "string_data" lines until count are read; blanks between them are passed over,
// a control character fails the line (script error 22).
bool read_string_data(char** cursor, int32_t count, std::string* out);
// Prints the text as "  string_data  " lines of at most 64 characters.
void print_string_data(const std::string& text);
// Writes the text's bytes raw, in pieces, to session or, when session is null, to every active recorder.
void put_text_bytes(script_session* session, const std::string& text);
// Reads n raw bytes of a token into out; false (message 11 when memory is short) when they cannot be had.
bool read_text(script_session* session, int32_t n, std::string* out);
