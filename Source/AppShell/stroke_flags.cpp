#include "AppShell/stroke_flags.h"

uint8_t stroke_changed_layers = 0;
uint8_t painting_activity = 0;
