#pragma once
// The colour set's script commands: "posterize_using_color_set" (126), "open_color_set" (122),
// "new_color_set" (118), "add_color" (119) and "color_set_square_store" (133).
#include <cstdint>
#include <span>
#include <string>

#include "Scripts/script_registry.h"

std::span<const script_command_handler> color_set_script_handlers();

// The file a script's "open_color_set" names, in the working copy's folder: a bare file name only (no
// separator, drive, "." or ".."), whose path lies in that folder. False for any other name.
bool color_set_script_file(const unsigned char* name, int16_t* volume, int32_t* folder);
// The same test in a given folder.
bool color_set_file_in_folder(const unsigned char* name, int16_t volume, int32_t folder);
