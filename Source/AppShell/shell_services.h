#pragma once
// Small services of the shell that commands and menus share: folder and file paths, the key map test,
// the checked item of a radio-style menu, the drawing target, the picture's size as shown.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct picture;
struct canvas;
struct layer_window;

// The folder's native full path (at most 255 characters) into out (256 bytes); empty when unknown.
void folder_path(int16_t volume, int32_t directory, char* out);
// The folder's path, a '/' when it does not end in one, then the name (zero-terminated, at most 255
// characters; false, with out empty, when the whole path does not fit).
bool full_file_path(const unsigned char* name, int16_t volume, int32_t directory, char* out);
// Bit key_code mod 8 of byte key_code / 8 of the key map.
bool is_key_down(int16_t key_code);

void set_checked_mode_index(int16_t index);
int16_t get_checked_mode_index();

// The picture that drawing goes to: the current layer of the current document, or the document itself.
extern picture* current_target;
void update_current_target();
// Makes the layer the current document's current layer (none when it is the document itself) and the
// target.
void set_current_target(picture* layer);

// The preserve transparency byte of the general preferences.
uint8_t get_preserve_transparency();
// True when the window's record exists and has kind flag 4.
bool is_floating_window_record(layer_window* window);
// The size of the document's picture as its view matrix shows it, rounded up to whole pixels.
void fit_picture_size(const canvas* c, int32_t* out_height, int32_t* out_width);
