#include "ColorManagement/printable_colors.h"

uint8_t limit_to_printable_on = 0;

void limit_to_printable(uint32_t* pixel) {
    // Without a colour profile the printable gamut is not known; nothing is changed.
    (void)pixel;
}
