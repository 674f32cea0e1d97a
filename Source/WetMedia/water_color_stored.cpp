/*
 * Packs a watercolour layer's wet state into twelve bytes, puts such bytes back onto a layer, and
 * checks the pixel values of its planes. The wet rectangle is shifted by the layer's origin on the
 * way out and back by the origin the layer has when read, so the origin and size must be set
 * before unpacking. Unpacking looks at the fields alone and the plane check at the pixels alone,
 * so neither result vouches for the other.
 */
#include "WetMedia/water_color_stored.h"

#include <bit>
#include <cmath>
#include <vector>

#include "Base/byte_fields.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_rect_ops.h"

namespace {

constexpr uint16_t kFieldsVersion = 1;
// Bits 30 and 31, above the three channels. A pixel with all channels at 1023 is 0x3FFFFFFF and
// still passes.
constexpr uint32_t kPigmentUnusedBits = 0xC0000000u;

bool is_flag(uint8_t b) {
    return b == 0 || b == 1;
}

} // namespace

void pack_water_color_fields(const water_color_layer* layer, uint8_t* out) {
    le_put16(out, kFieldsVersion);
    out[2] = layer->dry;
    out[3] = layer->delayed_diffusion;
    // Canvas coordinates: a reader that places the layer's tiles differently finds the same pixels.
    const Rect& w = layer->wet_rect;
    // With an origin of -50, a wet top of 60 is stored as 10; a reader whose layer starts at -20
    // gets 10 + 20 = 30, the same canvas row.
    const int16_t values[4] = {int16_t(w.top + layer->origin_v), int16_t(w.left + layer->origin_h),
                               int16_t(w.bottom + layer->origin_v), int16_t(w.right + layer->origin_h)};
    for (int i = 0; i < 4; ++i)
        le_put16(out + 4 + 2 * i, static_cast<uint16_t>(values[i]));
}

bool unpack_water_color_fields(water_color_layer* layer, const uint8_t* in, int32_t size) {
    if (layer == nullptr || in == nullptr || size != kWaterColorFieldsSize) return false;
    if (le_get16(in) != kFieldsVersion || !is_flag(in[2]) || !is_flag(in[3])) return false;
    int32_t v[4];
    // Through int16_t first, so that a coordinate left of or above the canvas keeps its sign when
    // widened.
    for (int i = 0; i < 4; ++i)
        v[i] = static_cast<int16_t>(le_get16(in + 4 + 2 * i));
    const Rect wet{int16_t(v[0] - layer->origin_v), int16_t(v[1] - layer->origin_h),
                   int16_t(v[2] - layer->origin_v), int16_t(v[3] - layer->origin_h)};
    const bool dry = in[2] != 0;
    // A dry layer's stored rectangle is not examined, since an empty one is set in its place
    // below.
    if (!dry) {
        // The passes walk the wet rectangle inside the planes: one that leaves them is damage.
        if (v[0] - layer->origin_v < 0 || v[1] - layer->origin_h < 0 || wet.bottom > layer->height ||
            wet.right > layer->width || wet.bottom <= wet.top || wet.right <= wet.left)
            return false;
    }
    // The layer is written from here on, after the last refusal, so a false answer leaves it as it
    // was.
    layer->dry = in[2];
    layer->delayed_diffusion = in[3];
    layer->wet_rect = dry ? Rect{0, 0, 0, 0} : wet;
    // Ticks of another session mean nothing here: a reopened layer counts as just painted.
    layer->last_stroke_ticks = get_ticks();
    return true;
}

// Reads the planes row by row through one buffer and stops at the first bad value. A layer lacking
// one of the three planes fails too; the layer itself must not be null.
bool water_color_planes_hold_together(water_color_layer* layer) {
    IPictureDatabase* water = slot_database(water_plane(layer));
    IPictureDatabase* deposited = slot_database(deposited_pigment_plane(layer));
    IPictureDatabase* suspended = slot_database(suspended_pigment_plane(layer));
    if (water == nullptr || deposited == nullptr || suspended == nullptr) return false;
    std::vector<uint32_t> row(size_t(layer->width));
    for (int32_t v = 0; v < layer->height; ++v) {
        water->pb_get(short(v), 0, short(layer->width), row.data());
        // The water plane's 32-bit words are floats, so the bits are reinterpreted, not converted.
        // Infinities and NaN fail; a negative finite value passes.
        for (uint32_t bits : row)
            if (!std::isfinite(std::bit_cast<float>(bits))) return false;
        for (IPictureDatabase* pigment : {deposited, suspended}) {
            pigment->pb_get(short(v), 0, short(layer->width), row.data());
            for (uint32_t p : row)
                if (p & kPigmentUnusedBits) return false;
        }
    }
    return true;
}
