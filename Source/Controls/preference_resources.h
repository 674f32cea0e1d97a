#pragma once
// Small settings kept as resources of the user's preferences file (the contents manager's), read and
// written with that file made current and the previous one restored.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// Copies the resource's first size bytes into out: false when the file is not open, the resource is
// missing, or it is shorter than size (a short resource counts as missing).
bool read_preference_resource(ResType type, int16_t id, void* out, int32_t size);
// Replaces the resource with size bytes under the name (length-prefixed); false on any resource error,
// which leaves nothing half-written in memory.
bool write_preference_resource(ResType type, int16_t id, ConstStringPtr name, const void* data, int32_t size);
