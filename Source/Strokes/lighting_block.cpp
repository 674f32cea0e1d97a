/*
 * Creates a canvas's lighting on demand and converts it to and from a fixed big-endian byte
 * layout. Writer and reader share the offset constants, so a changed offset moves both together
 * but makes records already stored unreadable. Values pass through byte helpers, so fields need no
 * alignment in the record. Reading checks the count first, fills all slots and rebuilds the
 * derived table last.
 */
#include "Strokes/lighting_block.h"

#include <cstring>

#include "Base/byte_fields.h"
#include "Pictures/picture.h"
#include "Strokes/impasto_depth.h"

namespace {

constexpr int kCount = 4;
// Twenty slots of 32 bytes from offset 6 end at 646, where the exposure starts; the second light
// begins at 38.
constexpr int kLights = 6;
constexpr int kLightSize = 32;
constexpr int kExposure = 646;
constexpr int kAmbient = 650;
constexpr int kDepthScale = 662;
constexpr int kAmount = 666;
constexpr int kPictureAmount = 668;
constexpr int kShine = 670;
constexpr int kRefl = 676;

// The float's bit pattern is stored unchanged: 1.0 is written as 3F 80 00 00.
void put_f32(uint8_t* p, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    be_put32(p, bits);
}

float get_f32(const uint8_t* p) {
    const uint32_t bits = be_get32(p);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

void put_i16(uint8_t* p, int16_t v) {
    be_put16(p, static_cast<uint16_t>(v));
}

int16_t get_i16(const uint8_t* p) {
    return static_cast<int16_t>(be_get16(p));
}

} // namespace

bool ensure_lighting(canvas* c) {
    if (c == nullptr) return false;
    // Existing lighting is kept as it is; the depth plane is requested only along with a new
    // record.
    if (c->lighting != nullptr) return true;
    c->lighting = new_surface_lighting();
    if (c->lighting == nullptr) return false;
    ensure_depth_database(c);
    return true;
}

void lighting_write_record(const SurfaceLighting* l, uint8_t record[kLightingRecordSize]) {
    // Clearing first gives the bytes that no field covers, such as 672 to 675 and 678 to 701, a
    // fixed value.
    std::memset(record, 0, kLightingRecordSize);
    put_i16(record + kCount, l->light_count);
    for (int i = 0; i < kMaxLights; ++i) {
        const surface_light& light = l->lights[i];
        uint8_t* p = record + kLights + i * kLightSize;
        put_i16(p, light.reserved);
        put_i16(p + 2, light.conc);
        // This is the stored order, and the pointer list in lighting_read_record must match it.
        const float values[7] = {light.brightness, light.dir_x, light.dir_y, light.dir_z,
                                 light.red,        light.green, light.blue};
        for (int k = 0; k < 7; ++k)
            put_f32(p + 4 + 4 * k, values[k]);
    }
    put_f32(record + kExposure, l->exposure);
    put_f32(record + kAmbient, l->ambient_red);
    put_f32(record + kAmbient + 4, l->ambient_green);
    put_f32(record + kAmbient + 8, l->ambient_blue);
    put_f32(record + kDepthScale, l->depth_scale);
    put_i16(record + kAmount, l->amount);
    put_i16(record + kPictureAmount, l->picture_amount);
    put_i16(record + kShine, l->shine);
    put_i16(record + kRefl, l->refl);
}

bool lighting_record_usable(const uint8_t record[kLightingRecordSize]) {
    const int16_t count = get_i16(record + kCount);
    return count >= 0 && count <= kMaxLights;
}

bool lighting_read_record(SurfaceLighting* l, const uint8_t record[kLightingRecordSize]) {
    // Checked before the first assignment, so that a refused record changes nothing in l.
    if (!lighting_record_usable(record)) return false;
    l->light_count = get_i16(record + kCount);
    for (int i = 0; i < kMaxLights; ++i) {
        surface_light& light = l->lights[i];
        const uint8_t* p = record + kLights + i * kLightSize;
        light.reserved = get_i16(p);
        light.conc = get_i16(p + 2);
        float* fields[7] = {&light.brightness, &light.dir_x, &light.dir_y, &light.dir_z,
                            &light.red,        &light.green, &light.blue};
        for (int k = 0; k < 7; ++k)
            *fields[k] = get_f32(p + 4 + 4 * k);
    }
    l->exposure = get_f32(record + kExposure);
    l->ambient_red = get_f32(record + kAmbient);
    l->ambient_green = get_f32(record + kAmbient + 4);
    l->ambient_blue = get_f32(record + kAmbient + 8);
    l->depth_scale = get_f32(record + kDepthScale);
    l->amount = get_i16(record + kAmount);
    l->picture_amount = get_i16(record + kPictureAmount);
    l->shine = get_i16(record + kShine);
    l->refl = get_i16(record + kRefl);
    // The table depends on the fields just read, so it is rebuilt after all of them.
    lighting_build_table(l);
    return true;
}
