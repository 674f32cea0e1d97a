#pragma once
// The menu enable conditions by number, as the menu procedures test them.
#include <cstdint>

// True when the condition holds now; an unknown condition does not hold.
bool menu_condition_met(int16_t condition);
