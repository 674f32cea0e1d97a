#pragma once
// Print commands that the command tables call; print output is not built yet, so each ends as Cancel and
// changes nothing.
#include <cstdint>

// Prepares printing; with flag 1 runs the page setup dialog.
void page_setup(uint8_t flag);
void print_command();
