#include "AppShell/shell_command_services.h"

int16_t first_palette_layout_item = 0;
int16_t first_custom_palette_item = 0;

void open_recent_file(int16_t) {}

void place_file_command() {}

