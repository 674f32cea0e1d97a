// Least form: colour sets are not changed and saved yet, so there is nothing to ask.
#include "Color/colour_set_quit.h"

bool may_leave_color_set() {
    return true;
}
