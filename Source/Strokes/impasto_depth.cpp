/*
 * Combines layers' depth rows into a composite row, turns composite rows into normals and shades
 * colours by them. For each layer, select_depth_combine_proc sets the shared
 * current_depth_combine_proc, which then works on the composite row in place.
 * compute_depth_normals needs the finished row and the one above it, and shade_impasto_row takes
 * its normals together with a lighting record whose table has been built.
 */
#include "Strokes/impasto_depth.h"

#include <cmath>
#include <new>

#include "Pictures/picture.h"

namespace {

constexpr uint32_t kFlatSample = 0x8000;

// A difference below 0 wraps round to a huge unsigned value, and clearing the top bit still leaves
// it over the limit: 0 + 0 - 0x8000 becomes 0x7FFF8000 and so 0xFFFFFF.
uint32_t limit_depth(uint32_t v) {
    v &= 0x7FFFFFFFu;
    return v >= 0xFFFFFFu ? 0xFFFFFFu : v;
}

// Drops the fraction and keeps the result within a signed byte, symmetric about 0.
int32_t limit_normal(float v) {
    const auto n = static_cast<int32_t>(std::trunc(v));
    return n < -127 ? -127 : (n > 127 ? 127 : n);
}

} // namespace

bool ensure_depth_database(picture* pic) {
    if (pic == nullptr) return false;
    if (database_is_valid(pic->extra_plane)) return true;
    // The invalid plane's reference is given up before the slot is filled again.
    release_database_ref(pic->extra_plane);
    return make_plane_slot(pic->extra_plane, pic, pic->height, pic->width, kFlatSample, 2, 0.0, 65535.0);
}

SurfaceLighting* new_surface_lighting() {
    auto* l = new (std::nothrow) SurfaceLighting(SurfaceLighting::canvas_form{});
    if (l != nullptr) lighting_build_table(l);
    return l;
}

void delete_surface_lighting(SurfaceLighting* lighting) {
    delete lighting;
}

void skip_depth_row(uint32_t*, const uint32_t*, const uint32_t*, int32_t, int32_t) {}

// Over flat depth 0x080000, a sample of 0x9000 gives 0x081000 and a flat sample changes nothing.
// The top byte, the colour's weight, is carried over.
void add_depth_row(uint32_t* dest, const uint32_t* source, const uint32_t*, int32_t, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t d = dest[i] & 0xFFFFFFu, s = source[i] & 0xFFFFu;
        dest[i] = (dest[i] & 0xFF000000u) | limit_depth(s + d - kFlatSample);
    }
}

// The mirror of adding: over 0x080000 a sample of 0x9000 gives 0x07F000.
void subtract_depth_row(uint32_t* dest, const uint32_t* source, const uint32_t*, int32_t, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t d = dest[i] & 0xFFFFFFu, s = source[i] & 0xFFFFu;
        dest[i] = (dest[i] & 0xFF000000u) | limit_depth(d - s + kFlatSample);
    }
}

void replace_depth_row(uint32_t* dest, const uint32_t* source, const uint32_t* image, int32_t offset,
                       int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t w = image[i] >> 24;
        // Top byte 255 means no coverage, and the pixel must be skipped outright: the blend below
        // would still let in 1/256 of the new depth.
        if (w == 255) continue;
        const uint32_t d = dest[i] & 0xFFFFFFu, t = dest[i] & 0xFF000000u;
        const uint32_t n = (static_cast<uint32_t>(offset) + (source[i] & 0xFFFFu)) & 0xFFFFFFu;
        // The weights add up to 256, so two 24-bit depths blend without overflowing 32 bits. With
        // w = 128, new depth 0x081000 over 0x080000 gives 0x080800.
        dest[i] = w == 0 ? t | n : t | ((n * (256 - w) + d * w) >> 8);
    }
}

depth_combine_proc current_depth_combine_proc = skip_depth_row;

depth_combine_proc select_depth_combine_proc(const picture* layer) {
    // A null layer takes the default case and so keeps the current proc.
    switch (layer ? layer->depth_composite_method : -1) {
    case 0:
        current_depth_combine_proc = skip_depth_row;
        break;
    case 1:
        current_depth_combine_proc = add_depth_row;
        break;
    case 2:
        current_depth_combine_proc = subtract_depth_row;
        break;
    case 3:
        current_depth_combine_proc = replace_depth_row;
        break;
    default:
        break;
    }
    return current_depth_combine_proc;
}

// Takes the slopes to the left and upper neighbours, scaled by amount as a percentage, and
// normalises (x, y, 1) to length 127. Slopes x = 1 and y = 0 give 127 / 1.414 = 89.8, stored as
// 89.
void compute_depth_normals(const SurfaceLighting* lighting, const uint32_t* row, const uint32_t* above,
                           uint32_t* out, uint32_t left_value, int32_t count) {
    const float k = static_cast<float>(lighting->amount) * lighting->depth_scale / 100.0f;
    int32_t left = static_cast<int32_t>(left_value & 0xFFFFFFu);
    for (int32_t i = 0; i < count; ++i) {
        const auto h = static_cast<int32_t>(row[i] & 0xFFFFFFu);
        const float x = k * static_cast<float>(left - h);
        const float y = k * static_cast<float>(h - static_cast<int32_t>(above[i] & 0xFFFFFFu));
        const float s = 127.0f / std::sqrt(1.0f + x * x + y * y);
        const auto nx = static_cast<uint32_t>(limit_normal(x * s)) & 0xFFu;
        const auto ny = static_cast<uint32_t>(limit_normal(y * s)) & 0xFFu;
        out[i] = (out[i] & 0xFFFFu) | nx << 24 | ny << 16;
        left = h;
    }
}

int32_t shade_impasto_row(const SurfaceLighting* lighting, const uint32_t* colours, const uint32_t* normals,
                          uint32_t* out, int32_t count) {
    if (count <= 0 || !lighting_ready(lighting)) return 0;
    // A copy, so that the amounts put in for this row leave the lighting record unchanged.
    surface_params surface = lighting->surface;
    surface.specular_fixed = lighting->picture_amount;
    surface.diffuse_fixed = lighting->shine;
    surface.reflection_fixed = lighting->refl;
    for (int32_t i = 0; i < count; ++i) {
        // Both inputs are read before the output is written, which is what lets out be the normal
        // row. Normals and colours are scaled by 16: 127 becomes 2032 and 255 becomes 4080.
        const uint32_t n = normals[i], c = colours[i];
        const auto nx = static_cast<int16_t>(static_cast<int8_t>(n >> 24) * 16);
        const auto ny = static_cast<int16_t>(static_cast<int8_t>(n >> 16) * 16);
        const int16_t colour[3] = {static_cast<int16_t>(((c >> 16) & 0xFF) * 16),
                                   static_cast<int16_t>(((c >> 8) & 0xFF) * 16),
                                   static_cast<int16_t>((c & 0xFF) * 16)};
        out[i] = lighting_shade_pixel(lighting, nx, ny, &surface, colour);
    }
    return count;
}
