#pragma once
// The brush library chooser (dialog 541): the library folders of the program's brushes folder, then the
// user's further ones, each listed once, by name (at most 23 characters).
#include <cstdint>
#include <string>
#include <vector>

// The names the chooser lists: the program's sorted by byte value, then the user's that the program lacks,
// sorted the same way.
std::vector<std::string> brush_library_names();
// Runs the chooser; true with the chosen name (length-prefixed, 64 bytes) and the number of libraries.
bool choose_brush_library(uint8_t* name, int16_t* count);
// Open Brush Library: the chosen library becomes the current one and the selectors follow it.
void choose_brush_library_command();
