#pragma once
// Set once a weave has been made, so that it can be saved.
#include <cstdint>

extern uint8_t weave_made;
