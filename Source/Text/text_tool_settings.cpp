/*
 * Defines the program's one settings object, constant-initialised before any code runs.
 */
#include "Text/text_tool_settings.h"

text_tool_settings g_text_tool = initial_text_tool_settings;
