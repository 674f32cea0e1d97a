#pragma once
// The colour set at quit: whether the program may leave a changed colour set.
#include <cstdint>

// Asks to save a changed colour set; false when the user cancels, which refuses the quit.
bool may_leave_color_set();
