#pragma once
// Whether the program's present state satisfies a command group: the test behind enabling, checking and
// titling the items and controls linked to the group. It only reads state.
#include <cstdint>

#include "CommandRegistry/command_groups.h"

constexpr int16_t kNoVerdict = 2;

// 1 yes, 0 no, 2 no verdict; group 102 answers the colour info mode (0 to 2) itself. Groups outside 0 to
// 171 answer 2.
int16_t command_condition(int16_t group);
