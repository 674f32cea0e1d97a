/*
 * Turns a set of directional lights into a table of responses to surface normals and shades pixels
 * from it. lighting_build_table evaluates the lights at every grid node, lookup blends the four
 * nodes around a normal, and lighting_shade_pixel combines the result with ambient light, surface
 * colour, clone source and highlight. Lookup and shading use the table unchecked, so it must have
 * been built, and it must be built again after lights, ambient or exposure change.
 */
#include "Strokes/surface_lighting.h"

#include <cmath>

#include "Brushes/clone_state.h"
#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_rgb12_sample.h"

namespace {

constexpr int16_t kNoMemoryMessage = 11;

// Lights and exposure from a script or a file may be anything: a sum past the 16-bit range stays at its
// end, and one that is no number (a light of no direction) lights nothing.
int16_t to_table_value(float sum, float gain) {
    // The range is checked while the value is still a float, because converting one outside 16
    // bits is undefined. With an exposure of 1.414 the gain is about 5792, so a sum of 2 gives
    // 11583 and a sum of 6 stays at 32767.
    const float v = std::trunc(sum * gain);
    if (std::isnan(v)) return 0;
    return v >= 32767.0f ? int16_t{32767} : v <= -32768.0f ? int16_t{-32768} : static_cast<int16_t>(v);
}

// a + (b - a) x w / 4096 with an arithmetic shift; the difference can exceed 16 bits.
int32_t lerp12(int32_t a, int32_t b, int32_t w) {
    // The largest product, 65535 x 4095, still fits 32 bits. The shift rounds down: from 100 to
    // 200 at weight 1024 gives 125.
    return a + (((b - a) * w) >> 12);
}

int32_t to_byte(int32_t x) {
    // Adding 2048 rounds to nearest: 2048 gives 128 and 4096 gives 255. Highlights can push x past
    // 4096, hence the clamp.
    const int32_t v = (x * 255 + 2048) >> 12;
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

} // namespace

SurfaceLighting::SurfaceLighting() {
    lighting_set_defaults(this);
}

SurfaceLighting::SurfaceLighting(canvas_form) : SurfaceLighting() {
    depth_scale = 0.006f;
    amount = 100;
    picture_amount = 1638;
    shine = 4096;
    refl = 0;
}

// The record owns its table, and copying is deleted so that two records never free the same block.
SurfaceLighting::~SurfaceLighting() {
    free_ptr(reinterpret_cast<Ptr>(table));
    table = nullptr;
}

// The two guards are independent: surface values already set survive a second call, while a record
// whose lights are gone gets the default light again. The fixed values are the floats times 4096,
// truncated, such as 0.6 to 2457; both forms must be changed together.
void lighting_set_defaults(SurfaceLighting* l) {
    if (l->defaults_set == 0) {
        surface_params& s = l->surface;
        s.specular = 0.4f;
        s.diffuse = 0.6f;
        s.reflection = 0.0f;
        s.colour_red = s.colour_green = s.colour_blue = 1.0f;
        s.specular_fixed = 1638;
        s.diffuse_fixed = 2457;
        s.reflection_fixed = 0;
        s.colour = 0x00FFFFFFu;
        s.colour_red_fixed = s.colour_green_fixed = s.colour_blue_fixed = 4096;
        l->defaults_set = 1;
    }
    if (l->light_count == 0) {
        l->ambient_red = l->ambient_green = l->ambient_blue = 0.01f;
        l->exposure = 1.414f;
        lighting_add_light(l, 1.2f, -4.0f, 4.0f, 4.0f, 1.0f, 1.0f, 1.0f, 4);
    }
}

void lighting_add_light(SurfaceLighting* l, float brightness, float dx, float dy, float dz, float red,
                        float green, float blue, int16_t conc) {
    // A zero vector divides 0 by 0; its NaN components fail the comparisons in
    // lighting_evaluate_normal, so such a light adds nothing.
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    surface_light& light = l->lights[l->light_count];
    light.reserved = 0;
    light.conc = conc;
    light.brightness = brightness;
    light.dir_x = dx / length;
    light.dir_y = dy / length;
    light.dir_z = dz / length;
    light.red = red;
    light.green = green;
    light.blue = blue;
    ++l->light_count;
}

void lighting_evaluate_normal(const SurfaceLighting* l, float nx, float ny, float nz, lighting_entry* out) {
    float spec = 0, r = 0, g = 0, b = 0;
    // A count from outside that was never checked must not index past the slots.
    const int count = l->light_count < 0 ? 0 : (l->light_count > kMaxLights ? kMaxLights : l->light_count);
    for (int i = 0; i < count; ++i) {
        const surface_light& light = l->lights[i];
        const float d = nx * light.dir_x + ny * light.dir_y + nz * light.dir_z;
        if (d >= 0) {
            r += d * light.brightness * light.red;
            g += d * light.brightness * light.green;
            b += d * light.brightness * light.blue;
        }
        // The viewer looks straight down: the half vector is the light's direction plus (0, 0, 1).
        const float hx = light.dir_x, hy = light.dir_y, hz = light.dir_z + 1.0f;
        const float h = nx * hx + ny * hy + nz * hz;
        // A light from straight below has a zero half vector; leaving here avoids dividing by its
        // zero length.
        if (h < 0 || h * h < 1e-10f) continue;
        // The normal has unit length, so this is the squared cosine between it and the half
        // vector. Each squaring narrows the highlight: with conc 4 the result is s to the 16th
        // power, and 0.9 falls to about 0.185.
        float s = h * h / (hx * hx + hy * hy + hz * hz);
        for (int k = 0; k < light.conc; ++k)
            if (s >= 1e-10f) s = s * s;
        if (s >= 1e-10f) spec += light.brightness * s;
    }
    const float gain = l->exposure * 4096.0f;
    out->spec = to_table_value(spec, gain);
    out->red = to_table_value(r, gain);
    out->green = to_table_value(g, gain);
    out->blue = to_table_value(b, gain);
}

bool lighting_build_table(SurfaceLighting* l) {
    l->ambient_fixed_red = static_cast<int16_t>(std::trunc(l->ambient_red * 4096.0f));
    l->ambient_fixed_green = static_cast<int16_t>(std::trunc(l->ambient_green * 4096.0f));
    l->ambient_fixed_blue = static_cast<int16_t>(std::trunc(l->ambient_blue * 4096.0f));
    const int n = l->table_size;
    // With 65 nodes the step is exactly 1/32, so the running sums below reach 0 at node 32 and 1
    // at node 64 without rounding error.
    const float step = 2.0f / static_cast<float>(n - 1);
    l->table_half = static_cast<int16_t>((n - 1) / 2);
    // An existing table is refilled in place, so table_size must not change once it is allocated.
    if (l->table == nullptr) {
        // Twice the table's 8 x n x n bytes and the scratch row's 4 x n, plus 128000: 196120 for n
        // = 65.
        const uint64_t wanted = 2ull * uint64_t(n) * (8ull * uint64_t(n) + 4) + 128000;
        if (!RIP_instance().GetTileManager().memory_prep(wanted)) {
            report_error(kNoMemoryMessage);
            return false;
        }
        l->table = reinterpret_cast<lighting_entry*>(
            alloc_ptr(static_cast<int32_t>(sizeof(lighting_entry)) * n * n));
        if (l->table == nullptr) {
            report_error(kNoMemoryMessage);
            return false;
        }
    }
    auto* squares = reinterpret_cast<float*>(alloc_ptr(static_cast<int32_t>(sizeof(float)) * n));
    // An old table cannot be refreshed without the scratch row, so it is dropped too and
    // lighting_ready answers false.
    if (squares == nullptr) {
        free_ptr(reinterpret_cast<Ptr>(l->table));
        l->table = nullptr;
        report_error(kNoMemoryMessage);
        return false;
    }
    float u = -1.0f;
    for (int k = 0; k < n; ++k, u += step)
        squares[k] = u * u;
    float y = -1.0f;
    for (int j = 0; j < n; ++j, y += step) {
        float x = -1.0f;
        for (int k = 0; k < n; ++k, x += step) {
            const float o = 1.0f - squares[j] - squares[k];
            lighting_entry* e = &l->table[j * n + k];
            // o is the square of z. Nodes outside the unit circle need values as well, since a
            // lookup near the rim blends them in; the corner (1, 1) uses the normal (0.707, 0.707,
            // 0). There r is at least 1, so the division holds.
            if (o > 0) {
                lighting_evaluate_normal(l, x, y, std::sqrt(o), e);
            } else {
                // On or past the rim the normal lies in the picture's plane.
                const float r = std::sqrt(x * x + y * y);
                lighting_evaluate_normal(l, x / r, y / r, 0.0f, e);
            }
        }
    }
    free_ptr(reinterpret_cast<Ptr>(squares));
    return true;
}

bool lighting_ready(const SurfaceLighting* l) {
    return l != nullptr && l->table != nullptr;
}

namespace {

// The bilinear lookup, kept where shading can inline it.
inline void lookup(const SurfaceLighting* l, int16_t nx, int16_t ny, lighting_entry* out) {
    // The products reach 17 bits: they are held in 32.
    const int32_t half = l->table_half;
    // The high bits choose the cell and the low 12 the weight, also for negative values: with half
    // 32, nx = -1000 gives -32000, which is cell -8 with weight 768, hence column 24.
    int32_t fx = half * nx, fy = half * ny;
    // For 4096 this gives column 63 with weight 4095; column 64 would make e01 read beyond its
    // row.
    if (nx == 4096) --fx; // +1.0 falls in the last cell, not past it
    if (ny == 4096) --fy;
    const int32_t column = half + (fx >> 12), row = half + (fy >> 12);
    const int32_t wx = fx & 0xFFF, wy = fy & 0xFFF;
    const int32_t n = l->table_size;
    const lighting_entry& e00 = l->table[row * n + column];
    const lighting_entry& e01 = (&e00)[1];
    const lighting_entry& e10 = (&e00)[n]; // the next row of the table (y + 1)
    const lighting_entry& e11 = (&e00)[n + 1];
    auto one = [wx, wy](int32_t v00, int32_t v01, int32_t v10, int32_t v11) {
        const int32_t a = lerp12(v00, v10, wy), b = lerp12(v01, v11, wy);
        return static_cast<int16_t>(lerp12(a, b, wx));
    };
    out->spec = one(e00.spec, e01.spec, e10.spec, e11.spec);
    out->red = one(e00.red, e01.red, e10.red, e11.red);
    out->green = one(e00.green, e01.green, e10.green, e11.green);
    out->blue = one(e00.blue, e01.blue, e10.blue, e11.blue);
}

} // namespace

void lighting_lookup(const SurfaceLighting* l, int16_t nx, int16_t ny, lighting_entry* out) {
    lookup(l, nx, ny, out);
}

// The coefficients come from the surface argument, not from l->surface, so one table can serve
// different surfaces. Ambient is added without the surface colour, so black paint under an ambient
// of 40 still shows 2 in each channel.
uint32_t lighting_shade_pixel(const SurfaceLighting* l, int16_t nx, int16_t ny, const surface_params* surface,
                              const int16_t colour[3]) {
    lighting_entry e;
    lookup(l, nx, ny, &e);
    const int32_t diffuse = surface->diffuse_fixed;
    int32_t c[3] = {l->ambient_fixed_red + ((((e.red * diffuse) >> 12) * colour[0]) >> 12),
                    l->ambient_fixed_green + ((((e.green * diffuse) >> 12) * colour[1]) >> 12),
                    l->ambient_fixed_blue + ((((e.blue * diffuse) >> 12) * colour[2]) >> 12)};
    if (surface->reflection_fixed != 0 && clone_source_document != nullptr) {
        picture* source = clone_source_document;
        int16_t s[3];
        // The normal spans the whole source: nx from -4096 to 4096 gives 0 to width x 65536, and
        // ny is turned round because +y points to the top of the picture.
        sample_picture_rgb12(source, source->width * (nx + 4096) * 8, source->height * (4096 - ny) * 8, s);
        for (int k = 0; k < 3; ++k)
            c[k] += ((s[k] - c[k]) * surface->reflection_fixed) >> 12;
    }
    // The highlight goes on after the pull towards the source, so reflection does not dim it, and
    // equally on all channels, so it is white whatever the lights' colours.
    if (e.spec != 0) {
        const int32_t highlight = (e.spec * surface->specular_fixed) >> 12;
        for (int32_t& v : c)
            v += highlight;
    }
    return static_cast<uint32_t>(to_byte(c[0]) << 16 | to_byte(c[1]) << 8 | to_byte(c[2]));
}

int16_t lighting_preview_scale(const SurfaceLighting* l) {
    if (l->table == nullptr) return 0;
    int16_t m = 0;
    const int n = l->table_size * l->table_size;
    for (int i = 0; i < n; ++i) {
        const lighting_entry& e = l->table[i];
        for (int16_t v : {e.red, e.green, e.blue}) {
            const auto sum = static_cast<int16_t>(e.spec + v);
            if (sum > m) m = sum;
        }
    }
    if (m <= 0) return 256;
    // The peak times the scale makes 4096 x 4096, so a table whose brightest sum is 8192 gives
    // 2048.
    const auto q = static_cast<int16_t>(16777216 / m);
    return q > 256 ? q : int16_t{256};
}
