#pragma once
// The screen of the X server named by DISPLAY, read back as 0x00RRGGBB pixels; kept in a file of its own
// so that the X headers' names stay out of the tests that include the program's headers.
#include <cstdint>
#include <vector>

// False when no server answers.
bool grab_x_screen(std::vector<uint32_t>* pixels, int* width, int* height);
