#pragma once
// Gradient commands that the command tables call; the gradient library is not built yet, so each ends as
// Cancel and changes nothing.
#include <cstdint>

void express_in_image_dialog(int16_t flag);
void open_gradient_library_command();
void capture_gradient();
