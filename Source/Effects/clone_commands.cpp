#include "Effects/clone_commands.h"

void clone_current_document() {}
void quick_clone(uint8_t, uint8_t, uint8_t, uint8_t) {}
void open_clone_source_file(int16_t, int16_t) {}
