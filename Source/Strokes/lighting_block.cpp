#include "Strokes/lighting_block.h"

#include <cstring>

#include "Pictures/picture.h"
#include "Strokes/impasto_depth.h"

namespace {

// Offsets of the stored fields: seven floats, then the light count.
constexpr int kLightX = 0;
constexpr int kLightY = 4;
constexpr int kLightZ = 8;
constexpr int kBrightness = 12;
constexpr int kAmbient = 16;
constexpr int kShine = 20;
constexpr int kDepthScale = 24;
constexpr int kLightCount = 28;

void put_float(uint8_t* p, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(bits >> (8 * i));
}

float get_float(const uint8_t* p) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= uint32_t(p[i]) << (8 * i);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

} // namespace

bool ensure_lighting(canvas* c) {
    if (!c) return false;
    if (!c->lighting) c->lighting = new_surface_lighting();
    return c->lighting != nullptr;
}

void lighting_to_block(const SurfaceLighting* l, uint8_t block[kLightingBlockSize]) {
    std::memset(block, 0, kLightingBlockSize);
    put_float(block + kLightX, l->light_x);
    put_float(block + kLightY, l->light_y);
    put_float(block + kLightZ, l->light_z);
    put_float(block + kBrightness, l->brightness);
    put_float(block + kAmbient, l->ambient);
    put_float(block + kShine, l->shine);
    put_float(block + kDepthScale, l->depth_scale);
    block[kLightCount] = static_cast<uint8_t>(l->light_count);
    block[kLightCount + 1] = static_cast<uint8_t>(uint16_t(l->light_count) >> 8);
}

void lighting_from_block(SurfaceLighting* l, const uint8_t block[kLightingBlockSize]) {
    l->light_x = get_float(block + kLightX);
    l->light_y = get_float(block + kLightY);
    l->light_z = get_float(block + kLightZ);
    l->brightness = get_float(block + kBrightness);
    l->ambient = get_float(block + kAmbient);
    l->shine = get_float(block + kShine);
    l->depth_scale = get_float(block + kDepthScale);
    l->light_count = static_cast<int16_t>(block[kLightCount] | block[kLightCount + 1] << 8);
}
