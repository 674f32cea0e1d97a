// A clean window system for the next test: every part lets go of what it holds.
#include "Platform/Win32/win32_internal.h"

namespace win32 {
void reset_activation();
}

using namespace win32;

void win32_reset() {
    win32_stop_instance_listener();
    reset_windows();
    reset_activation();
    reset_queue();
    reset_clipboard();
    reset_menus();
    reset_modules();
    reset_painting();
    reset_screen_xor();
    reset_input_state();
}
