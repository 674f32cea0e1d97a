#pragma once
// The palette manager: every palette of the program in the palette list (creation order) and in the
// palette table (by palette id), the loading of the built-in palettes at start-up, and the function-key
// command texts kept in the preferences file.
#include <cstdint>
#include <vector>

#include "Platform/DAR32_14/dar_types.h"

struct palette_record;

// Every palette, in creation order.
std::vector<palette_record*>& palette_list();
// Palettes by id; empty slots are null.
std::vector<palette_record*>& palette_table();
// The palette of that id, or null.
palette_record* palette_by_id(int16_t id);
// Appends the palette to the list and stores it at its id in the table (grown as needed); a later
// palette of the same id takes the slot.
void add_palette_to_list(palette_record* palette);
// Takes the palette out of the list and its table slot.
void remove_palette_from_list(palette_record* palette);
// Frees every palette (tests, quit).
void dispose_all_palettes();

// Builds every palette of the file; false when the file holds no definition. Damaged definitions are
// reported and skipped; the others load.
[[nodiscard]] bool load_all_palettes(int16_t file);

// Function keys F1 to F12, four command texts of at most 63 characters each.
constexpr int16_t kFunctionKeys = 12;
constexpr int32_t kFunctionKeyBytes = 256; // a 'PFKY' resource: the four texts at 0, 64, 128, 192
extern unsigned char function_key_commands[kFunctionKeys][4][64];
void clear_function_keys();
// Reads 'PFKY' 1 to 12 of the preferences file; a resource of any other size than 256 bytes is not used.
void load_function_keys();
void load_function_keys_from(int16_t preferences_file);
// Writes them back; stops quietly when a block cannot be had.
void save_function_keys();
void save_function_keys_to(int16_t preferences_file);
// 12 x 4 texts of 64 bytes, then a byte set to 1.
void copy_function_keys_out(uint8_t* buffer);
void copy_function_keys_in(const uint8_t* buffer);
