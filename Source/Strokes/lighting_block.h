#pragma once
// The surface lighting settings in their stored form: a 702-byte block kept as written (numbers
// little-endian), the rest zero. Documents carry it as their 'EIMP' resource.
#include <cstdint>

struct canvas;
struct SurfaceLighting;

constexpr int32_t kLightingBlockSize = 702;

// Gives the canvas its surface lighting record; false when it cannot be made.
bool ensure_lighting(canvas* c);
void lighting_to_block(const SurfaceLighting* lighting, uint8_t block[kLightingBlockSize]);
void lighting_from_block(SurfaceLighting* lighting, const uint8_t block[kLightingBlockSize]);
