#pragma once
// Adding a block as a resource of the current resource file, with the failure told to the user: the
// preference and layout writers use it.
#include <cstddef>
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// AddResource under the name, then without a name when that failed; when that fails too the alert
// "AddResource error <code>\n type '   <c>', id <id>" shows (the type's lowest byte, right-aligned in four
// columns). True when the block became a resource; otherwise the block is still the caller's.
bool add_resource_with_alert(Handle block, uint32_t type, int16_t id, ConstStringPtr name);
// The alert's text, for the failure code.
void add_resource_error_text(int32_t error, uint32_t type, int16_t id, char* out, size_t size);
