#include "Base/current_document.h"

canvas* current_canvas = nullptr;
// The program starts with the brush in hand.
int16_t current_tool_kind = 1;
