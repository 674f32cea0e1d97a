#pragma once
// The Western code page (1252), the program's 8-bit text, and its conversion to and from UTF-8, the
// text of the system around the program (the clipboard, fonts).
#include <cstdint>
#include <string>

namespace display {

// The Unicode character of a code of the Western code page; 0 for its five undefined codes.
uint32_t western_character(uint8_t code);
// UTF-8 text from Western text.
std::string western_to_utf8(const std::string& text);
// Western text from UTF-8: a character the code page lacks becomes '?', and so does a broken sequence.
std::string utf8_to_western(const std::string& text);

} // namespace display
