#pragma once
// The canvas's lighting record and its stored form, the 702-byte big-endian 'EIMP' record of
// documents: the light count, all 20 light slots, exposure, ambient and the impasto settings.
#include <cstdint>

struct canvas;
struct SurfaceLighting;

constexpr int32_t kLightingRecordSize = 702;

// Gives the canvas its lighting record (table built) and the canvas a depth plane; false only when
// the record cannot be allocated.
bool ensure_lighting(canvas* c);
// Writes every field, all 20 light slots whatever the count, reserved bytes 0.
void lighting_write_record(const SurfaceLighting* l, uint8_t record[kLightingRecordSize]);
// False when the stored light count lies outside 0..20.
bool lighting_record_usable(const uint8_t record[kLightingRecordSize]);
// Reads a stored record into l and rebuilds its table. A light count outside 0..20 is refused
// (false) and l is left as it was.
bool lighting_read_record(SurfaceLighting* l, const uint8_t record[kLightingRecordSize]);
