#pragma once
// The surface lighting model: up to 20 directional lights, an ambient term and an exposure, whose
// response to every surface normal is precomputed on a 65 x 65 grid so that shading a pixel is a
// bilinear table lookup and a few fixed-point products.
//
// Fixed point: 4096 = 1.0. Normals are (x, y) in -4096..4096, +x right, +y towards the top of the
// picture, z implied towards the viewer. Colours are 8-bit channels times 16 (0..4080).
#include <cstdint>

// One entry of the lighting table, 4096 = 1.0.
struct lighting_entry {
    int16_t spec, red, green, blue;
};

struct surface_light {
    int16_t reserved;          // always 0
    int16_t conc;              // squarings of the highlight term
    float brightness;          // gain of this light
    float dir_x, dir_y, dir_z; // towards the light
    float red, green, blue;    // 0..1
};

// The coefficients a shaded surface uses; shading reads only the three fixed values.
struct surface_params {
    float specular, diffuse, reflection;
    float colour_red, colour_green, colour_blue;
    int16_t specular_fixed, diffuse_fixed, reflection_fixed;
    uint32_t colour; // 0x00RRGGBB
    int16_t colour_red_fixed, colour_green_fixed, colour_blue_fixed;
};

constexpr int16_t kMaxLights = 20;

struct SurfaceLighting {
    // One white light from the upper left (see lighting_set_defaults), no table yet.
    SurfaceLighting();
    // The canvas's record: the above, then the impasto defaults.
    struct canvas_form {};
    explicit SurfaceLighting(canvas_form);
    ~SurfaceLighting();
    SurfaceLighting(const SurfaceLighting&) = delete;
    SurfaceLighting& operator=(const SurfaceLighting&) = delete;

    int16_t table_size = 65;
    lighting_entry* table = nullptr; // table_size^2 entries, row index from y; owned
    int16_t ambient_fixed_red = 400, ambient_fixed_green = 400, ambient_fixed_blue = 400;
    int16_t table_half = 32;
    float ambient_red = 0, ambient_green = 0, ambient_blue = 0;
    int16_t light_count = 0;
    int16_t max_lights = kMaxLights;
    surface_light lights[kMaxLights] = {};
    float exposure = 1.0f;
    int16_t defaults_set = 0;
    surface_params surface = {};
    // Impasto settings.
    float depth_scale = 0;
    int16_t amount = 0;
    int16_t picture_amount = 0; // coefficient of the highlight when impasto is shaded
    int16_t shine = 0;          // coefficient of the lit colour when impasto is shaded
    int16_t refl = 0;           // pull towards the clone source picture
};

// Fills the surface defaults once, and gives a record without lights the default light, ambient and
// exposure.
void lighting_set_defaults(SurfaceLighting* l);
// Appends a light, its direction made unit length; callers keep the count below max_lights.
void lighting_add_light(SurfaceLighting* l, float brightness, float dx, float dy, float dz, float red,
                        float green, float blue, int16_t conc);
// Recomputes the ambient fixed values and the table; false (message 11 shown) when memory is refused,
// the record then having no table.
bool lighting_build_table(SurfaceLighting* l);
// The response of every light to one unit normal.
void lighting_evaluate_normal(const SurfaceLighting* l, float nx, float ny, float nz, lighting_entry* out);
// Bilinear lookup of the record's built table at a normal within -4096..4096.
void lighting_lookup(const SurfaceLighting* l, int16_t nx, int16_t ny, lighting_entry* out);
// The lit colour 0x00RRGGBB of a surface colour (12-bit channels) at a normal.
uint32_t lighting_shade_pixel(const SurfaceLighting* l, int16_t nx, int16_t ny, const surface_params* surface,
                              const int16_t colour[3]);
// A preview scale that brings the brightest entry to full white; 0 without a table.
int16_t lighting_preview_scale(const SurfaceLighting* l);
// True when the record has a built table and may shade.
bool lighting_ready(const SurfaceLighting* l);
