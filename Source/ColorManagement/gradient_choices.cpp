#include "ColorManagement/gradient_choices.h"

void printable_colors_effect(int16_t) {}
