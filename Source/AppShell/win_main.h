#pragma once
// The process entry: the localisation library, the hand-off to an instance that is already running,
// the window classes, the frame and its client window, the window layer's start and the display check.
#include <cstdint>

#include "Platform/Win32/win32_types.h"

constexpr uint32_t kDefaultLayerOptions = 0x909;
constexpr uint32_t kLayerOptionMdi = 0x1;
constexpr uint32_t kLayerOptionColorHandling = 0x100000;

// The CF_HDROP block of the hand-off: a 20-byte header, the path, and the zero bytes ending the list.
constexpr uint32_t kHandOffBlockSize = 280;
constexpr uint32_t kHandOffMaxPath = kHandOffBlockSize - 20 - 2;

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show_command);

// Puts the command line on the clipboard as a dropped file, sends it to the running frame and brings
// that frame to the front. False (and nothing sent) when the command line does not fit the block.
bool hand_off_command_line(HWND running_frame, const char* command_line);
// Fills a hand-off block; false when the path does not fit.
bool fill_hand_off_block(uint8_t* block, uint32_t block_size, const char* path);

bool register_window_classes(HINSTANCE instance, UINT child_class_style);
bool init_application_instance(HINSTANCE instance, int show_command);
bool create_main_windows(const char* title, int show_command);
bool check_display();
// Depth check of the display: 0 accepted, 100 too few colours, 101 an 8-bit display without a palette.
int16_t display_depth_code(int planes, int bits_per_pixel, bool has_palette);
// The message id of the localisation library for a display-check code.
UINT display_message_id(int16_t code);

// The floating-point state of a faulting context as the exception filter sees it.
struct float_exception_info {
    uint32_t code;
    uint32_t control_word;
    uint32_t status_word;
};
// For the floating-point exception codes, resets the control and status words and continues (-1);
// otherwise 0 (search on).
LONG float_exception_filter(void* exception_pointers);

// The resource byte-order callback of the start record.
int32_t swap_resource_callback(int32_t direction, int16_t type_index, int32_t size, void* data);

intptr_t layer_identity_hook(intptr_t a, intptr_t b);
void layer_idle_hook(intptr_t a);
void install_layer_hooks();
void clear_layer_hooks();
