#include "Strokes/impasto_depth.h"

#include <cmath>
#include <new>

#include "Pictures/picture.h"

namespace {

constexpr int32_t kDepthMax = 0xFFFFFF;
constexpr int32_t kFlat = 0x8000;

int32_t clamp_depth(int64_t d) {
    return d < 0 ? 0 : (d > kDepthMax ? kDepthMax : static_cast<int32_t>(d));
}

// Coverage 0..255 of a layer pixel (top byte 255 minus coverage); full without a coverage row.
int32_t coverage_of(const uint32_t* coverage, int32_t i) {
    return coverage ? 255 - static_cast<int32_t>(coverage[i] >> 24) : 255;
}

void raise_depth_row(uint32_t* dest, const uint32_t* source, const uint32_t* coverage, int32_t factor,
                     int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const int32_t cov = coverage_of(coverage, i);
        if (cov == 0) continue;
        const int32_t d = static_cast<int32_t>(dest[i] & 0xFFFFFF);
        const int64_t lift =
            (static_cast<int64_t>(static_cast<int32_t>(source[i] & 0xFFFF) - kFlat) * factor) >> 16;
        const int32_t target = clamp_depth(0x080000 + lift);
        const int32_t mixed = d + static_cast<int32_t>((static_cast<int64_t>(target - d) * cov) / 255);
        if (mixed > d) dest[i] = (dest[i] & 0xFF000000u) | static_cast<uint32_t>(mixed);
    }
}

void carve_depth_row(uint32_t* dest, const uint32_t* source, const uint32_t* coverage, int32_t factor,
                     int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const int32_t cov = coverage_of(coverage, i);
        const int64_t cut =
            (static_cast<int64_t>(static_cast<int32_t>(source[i] & 0xFFFF) - kFlat) * factor) >> 16;
        const int64_t d = static_cast<int64_t>(dest[i] & 0xFFFFFF) - cut * cov / 255;
        dest[i] = (dest[i] & 0xFF000000u) | static_cast<uint32_t>(clamp_depth(d));
    }
}

void add_weighted_row(uint32_t* dest, const uint32_t* source, const uint32_t* coverage, int32_t factor,
                      int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const int32_t cov = coverage_of(coverage, i);
        const int64_t add =
            (static_cast<int64_t>(static_cast<int32_t>(source[i] & 0xFFFF) - kFlat) * factor) >> 16;
        const int64_t d = static_cast<int64_t>(dest[i] & 0xFFFFFF) + add * cov / 255;
        dest[i] = (dest[i] & 0xFF000000u) | static_cast<uint32_t>(clamp_depth(d));
    }
}

} // namespace

bool ensure_depth_database(picture* pic) {
    if (pic == nullptr) return false;
    if (database_is_valid(pic->extra_plane)) return true;
    release_database_ref(pic->extra_plane);
    return make_plane_slot(pic->extra_plane, pic, pic->height, pic->width, kFlat, 2, 0.0, 65535.0);
}

SurfaceLighting* new_surface_lighting() {
    auto* l = new (std::nothrow) SurfaceLighting{-0.5f, -0.5f, 0.7071f, 0.6f, 0.5f, 0.2f, 1.0f / 4096.0f, 1};
    return l;
}

void delete_surface_lighting(SurfaceLighting* lighting) {
    delete lighting;
}

void add_depth_row(uint32_t* dest, const uint32_t* source, const uint32_t* coverage, int32_t factor,
                   int32_t count) {
    (void)coverage;
    (void)factor;
    for (int32_t i = 0; i < count; ++i) {
        const int64_t d =
            static_cast<int64_t>(dest[i] & 0xFFFFFF) + static_cast<int32_t>(source[i] & 0xFFFF) - kFlat;
        dest[i] = (dest[i] & 0xFF000000u) | static_cast<uint32_t>(clamp_depth(d));
    }
}

depth_combine_proc select_depth_combine_proc(const picture* layer) {
    switch (layer ? layer->depth_composite_method : 0) {
    case 1:
        return add_weighted_row;
    case 2:
        return raise_depth_row;
    case 3:
        return carve_depth_row;
    default:
        return nullptr;
    }
}

void compute_depth_normals(const SurfaceLighting* lighting, const uint32_t* row, const uint32_t* above,
                           uint32_t* normals, uint32_t left_value, int32_t count) {
    (void)lighting;
    int32_t left = static_cast<int32_t>(left_value & 0xFFFFFF);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t d = static_cast<int32_t>(row[i] & 0xFFFFFF);
        const int32_t up = static_cast<int32_t>(above[i] & 0xFFFFFF);
        const int32_t dx = std::max(-32768, std::min(32767, d - left));
        const int32_t dy = std::max(-32768, std::min(32767, d - up));
        normals[i] = static_cast<uint32_t>(static_cast<uint16_t>(dx)) << 16 | static_cast<uint16_t>(dy);
        left = d;
    }
}

// 32-bit colours: top byte kept; each channel scaled by ambient plus diffuse light, plus a white
// highlight where the surface faces the light.
void shade_impasto_row(const SurfaceLighting* lighting, const uint32_t* colours, const uint32_t* normals,
                       uint32_t* out, int32_t count) {
    if (lighting == nullptr || lighting->light_count == 0) {
        for (int32_t i = 0; i < count; ++i)
            out[i] = colours[i];
        return;
    }
    const float len =
        std::sqrt(lighting->light_x * lighting->light_x + lighting->light_y * lighting->light_y +
                  lighting->light_z * lighting->light_z);
    const float lx = lighting->light_x / len, ly = lighting->light_y / len, lz = lighting->light_z / len;
    for (int32_t i = 0; i < count; ++i) {
        const float dx = static_cast<float>(static_cast<int16_t>(normals[i] >> 16)) * lighting->depth_scale;
        const float dy =
            static_cast<float>(static_cast<int16_t>(normals[i] & 0xFFFF)) * lighting->depth_scale;
        const float nl = std::sqrt(dx * dx + dy * dy + 1.0f);
        float lambert = (-dx * lx - dy * ly + lz) / nl;
        if (lambert < 0) lambert = 0;
        // Flat paint comes out as it went in.
        const float light = lighting->ambient + lighting->brightness * lambert +
                            (1.0f - lighting->ambient - lighting->brightness * lz);
        const float highlight =
            lighting->shine * std::pow(lambert, 16.0f) - lighting->shine * std::pow(lz, 16.0f);
        uint32_t c = colours[i] & 0xFF000000u;
        for (int s = 16; s >= 0; s -= 8) {
            float v = static_cast<float>((colours[i] >> s) & 0xFF) * light + 255.0f * highlight;
            v = v < 0 ? 0 : (v > 255 ? 255 : v);
            c |= static_cast<uint32_t>(v + 0.5f) << s;
        }
        out[i] = c;
    }
}
