/*
 * Holds the shared display option bits, all clear at start.
 */
#include "Base/display_flags.h"

uint32_t display_flags = 0;
