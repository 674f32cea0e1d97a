#pragma once
// Whether a script is being recorded: set while Toggle Script Recording has one open.
#include <cstdint>

extern uint8_t script_recording;
