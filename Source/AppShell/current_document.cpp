/*
 * Defines the current document, none at start, and the current tool kind.
 */
#include "AppShell/current_document.h"

canvas* current_canvas = nullptr;
int16_t current_tool_kind = 0;
