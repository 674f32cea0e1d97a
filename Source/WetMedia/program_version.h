#pragma once
// The program's version as scripts record it.
#include <cstdint>

// The major version number: the highest script version number a text script may state.
int16_t program_major_version();
