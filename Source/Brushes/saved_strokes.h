#pragma once
// Saved strokes: recorded pen strokes kept as 'STRK' resources in the user's writable support file, each
// named by the stroke's name. A resource holds a 16-bit point count and that many point records of eight
// 32-bit values; an older form has seven (no rotation).
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"
#include "Strokes/stroke_records.h"

constexpr uint32_t kSavedStrokeType = 0x5354524B; // 'STRK'

// Reads a 'STRK' resource's points: false, with nothing written, when the count is above the capacity or
// the resource's size is neither form's size for that count.
bool read_stroke_resource(Handle resource, int16_t* count, BrushSavePnt* points, int16_t capacity);
// The data of a 'STRK' resource for the points (the current form); null when memory is short.
Handle make_stroke_resource_data(int16_t count, const BrushSavePnt* points);
// Reads the saved stroke of that name (length-prefixed) from the support file into the kept stroke;
// false when there is none or it is damaged (the kept stroke is then unchanged).
bool load_stroke_resource(ConstStringPtr name);
// Stores the kept stroke under the name in the support file, replacing a stroke of the same name; the
// program's own resource file is never written. False when the list is empty or nothing could be stored.
bool save_kept_stroke_as(ConstStringPtr name);
