#pragma once
// The document being worked on and the tool in hand: the shell globals that most of the program reads.
// Kept apart from app_globals.h, so that reading them pulls in none of the window layer's types.
#include <cstdint>

struct canvas;

extern canvas* current_canvas;    // null while no document is open
extern int16_t current_tool_kind; // the tool in hand
