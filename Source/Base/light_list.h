#pragma once
// The lighting effect's light list: coloured spotlights over a rectangle of a picture, an ambient light and
// an exposure (Effects/lighting_model.h shades with them). The list lives here, below every folder, because
// start-up sets it up through init_light_list before any lighting operation runs.
#include <cstdint>

#include "Base/ring_list.h"

struct light_record {
    light_record* next = nullptr;
    light_record* previous = nullptr;
    float x = 0, y = 0; // target point as fractions of the rectangle's width and height
    float distance = 0; // from the target point to the light, as a fraction of the rectangle's width
    float target_x = 0, target_y = 0, pixel_distance = 0;    // place_light: the same in pixels
    float direction_x = 0, direction_y = 0, direction_z = 0; // towards the light; z out of the picture
    float spread = 0;                                        // half-angle of the cone, radians
    float brightness = 0;                                    // 1.0 gives weight 1 at the target point
    uint32_t colour = 0;                                     // 0x00RRGGBB; the top byte is ignored
    // prepare_light: the light's position and the factors of its weight.
    float lx = 0, ly = 0, lz = 0;
    float cos_spread = 0, lz_squared = 0, z_times_lz = 0, k = 0;
    float red_factor = 0, green_factor = 0, blue_factor = 0;
    // Running values of the row and the pixel.
    float dx = 0, dy = 0, dy_squared_plus_lz_squared = 0, dot = 0;
};

struct lighting_setup_record {
    list_node lights; // ring of light_record; the newest light added by add_light comes first
    float ambient_red = 1, ambient_green = 1, ambient_blue = 1;
    float exposure = 1;
};

// The one setup of the program: it holds lights only while one lighting operation runs.
extern lighting_setup_record lighting_setup;

// The ring's head, made a ring when it was never used.
list_node* lighting_ring();
light_record* first_light();
// The light after `light` in ring order, or null at the end.
light_record* next_light(const light_record* light);
uint32_t light_count();

// Adds a light at the front of the ring with its direction made of unit length (a length of 0 counts as
// 1); when memory is short nothing is added. The new light, or null.
light_record* add_light(float x, float y, float distance, float direction_x, float direction_y,
                        float direction_z, float spread, float brightness, uint32_t colour);
// Appends a light at the end of the ring with its values as given (the direction kept as it is): a played
// token keeps its order and its directions. Null when memory is short.
light_record* append_light(float x, float y, float distance, float direction_x, float direction_y,
                           float direction_z, float spread, float brightness, uint32_t colour);
// Takes the light out of the ring and frees it.
void remove_light(light_record* light);
void clear_lights();

// Start-up: the light list emptied, the ambient light 0.3 in each channel and the exposure 1.0.
void init_light_list();
