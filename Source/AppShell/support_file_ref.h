#pragma once
// The reference number of the open support resource file; -1 until start-up opens it.
#include <cstdint>

extern int16_t support_resource_file;
