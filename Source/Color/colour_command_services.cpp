#include "Color/colour_command_services.h"

#include "Color/current_colors.h"

void swap_main_colors(int16_t, int16_t) {
    set_primary_and_secondary_colors(secondary_color(), primary_color());
}

void record_paper_color(uint32_t) {}
void find_color_dialog() {}
