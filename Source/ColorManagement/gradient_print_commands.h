#pragma once
// Gradient and print commands that the command tables call; the gradient library and print output are
// not built yet, so each ends as Cancel and changes nothing.
#include <cstdint>

void express_in_image_dialog(int16_t flag);
void open_gradient_library_command();
void capture_gradient();
// Prepares printing; with flag 1 runs the page setup dialog.
void page_setup(uint8_t flag);
void print_command();
