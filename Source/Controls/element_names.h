#pragma once
// Element names: the single translation from the name of a UI element (as palette definitions and
// custom palette buttons spell it) to its element ID, the index of the element registry.
#include <cstdint>
#include <span>

#include "Controls/name_table.h"

// Element IDs run from 0 to 430; -1 is no element.
constexpr int16_t kElementIdCount = 431;
constexpr int16_t kNoElement = -1;

// The element table in ID order: 438 names for 427 IDs (four IDs have no name, eleven have two).
std::span<const name_entry> element_name_table();

// The element ID of a zero-terminated name, or -1. Whole names only, case-sensitive, no trimming.
int16_t find_element_id(const char* name);
