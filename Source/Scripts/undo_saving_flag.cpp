/*
 * Defines one global byte that is clear at program start.
 */
#include "Scripts/undo_saving_flag.h"

uint8_t undo_saving = 0;
