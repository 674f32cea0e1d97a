/*
 * Both commands return at once and leave all state as it was.
 */
#include "ColorManagement/gradient_print_commands.h"

void page_setup(uint8_t) {}
void print_command() {}
