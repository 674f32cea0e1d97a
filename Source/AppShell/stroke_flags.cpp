#include "AppShell/stroke_flags.h"

uint8_t stroke_changed_layers = 0;
