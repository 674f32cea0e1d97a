#include "ColorManagement/gradient_print_commands.h"

void express_in_image_dialog(int16_t) {}
void open_gradient_library_command() {}
void capture_gradient() {}
