#pragma once
// The system colour picker as the program asks for a colour: 0x00RRGGBB in and out.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// Shows the picker on colour with the prompt (length-prefixed; null for none). True with the picked
// colour in out when the user confirmed; false on Cancel, out then untouched.
bool choose_color(uint32_t colour, uint32_t* out, ConstStringPtr prompt);
