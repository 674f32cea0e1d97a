#pragma once
// Removing one script from a script library.
#include <cstdint>

struct script_library;

// Frees the script's blocks and links and deletes its directory entry.
void delete_library_script(script_library* library, int16_t index);
