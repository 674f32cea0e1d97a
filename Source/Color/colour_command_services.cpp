/*
 * Fits swap_colors to the two-argument command form; both arguments are ignored.
 */
#include "Color/colour_command_services.h"

#include "Color/current_colors.h"

void swap_main_colors(int16_t, int16_t) {
    swap_colors();
}
