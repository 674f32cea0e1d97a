#pragma once
// Watercolour diffusion and drying: one step is a drying pass over the wet area (pick-up of deposited
// pigment into the water, evaporation, deposition as the water leaves) and a flow pass that moves water
// and suspended pigment from each wet pixel to one neighbour chosen by a randomised score (water
// difference, capillary pull toward higher paper grain, wind). The flow reaches the 16-position ring at
// distance 2, or with accurate diffusion the 8 direct neighbours. Scores and amounts read the pass's
// snapshots, so a pixel's result depends only on the state before the pass and its draws from the table.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct water_color_layer;

// The current brush variant's watercolour settings (its fields of the same names).
struct water_color_settings {
    float wetness = 0;
    float pickup = 0;
    float dry_rate = 0;
    float evaporation_threshold = 0;
    float diffusion_amount = 0;
    float capillary_factor = 0;
    float grain_soak_in = 0;
    float diffuse_direction = 0;        // wind direction, radians, counter-clockwise, rows counted upward
    float diffuse_direction_amount = 0; // wind force
    uint8_t diffuse_accurate = 0;
    uint8_t delayed_diffuse = 0;
};

// The brushes keep the variant above this folder: the shell installs the reader of its settings. Until
// then (and in tests that set their own) the settings given to set_water_color_settings hold.
void set_water_color_settings_source(water_color_settings (*source)());
void set_water_color_settings(const water_color_settings& settings);
water_color_settings current_water_color_settings();

// The table of pseudo-random floats in (0, 1) that the flow draws from, one draw per candidate direction.
constexpr int32_t kRandomFloatCount = 10000;
struct random_float_table {
    float* values;
    int32_t count;
    int32_t cursor;
};
extern random_float_table random_table;
// Fills the table from the drawing kit's generator, in order; nothing when it exists.
void build_random_float_table(int32_t count);
void free_random_float_table();
// The value at the cursor; the cursor moves on, back to the first value after the last.
float draw_random_float();

// Wind weights per direction: at most two neighbours share the wind between them.
struct wind_weight_cache {
    float weights[16];
    float direction;
    uint8_t accurate;
    uint8_t built;
};
extern wind_weight_cache wind_weights;
void build_wind_weights();
// The unit vector of direction d (0..15, counter-clockwise from increasing columns); (0, 0) outside.
void wind_direction_vector(int16_t d, float* dx, float* dy);
// The direction's offset on the ring at distance 2: d points from (v, h) to (v - dy, h + dx).
void ring_direction_offset(int16_t d, int16_t* dx, int16_t* dy);
// The order in which each pass evaluates its candidate directions.
extern const int16_t kRingEvaluationOrder[16];
extern const int16_t kNearEvaluationOrder[8];

// The flow pass adds these to a position to find its grain cell; 0 unless the engine writes them.
extern int16_t paper_offset[2];

// One step: drying, then flow. out receives the area to render again (layer database coordinates). False
// (out empty, nothing recorded) on a dry layer.
bool diffuse_water_color_step(water_color_layer* layer, Rect* out);
void dry_water_color_pass(water_color_layer* layer);
// The settings as the drying pass takes them: pick-up, dry rate and soak-in held to 0..1, the threshold
// to 0 and above (a value that is no number counts as 0).
water_color_settings held_drying_settings(water_color_settings s);
void flow_water_color_ring(water_color_layer* layer);
void flow_water_color_near(water_color_layer* layer);
// Water from the centre to one neighbour: (W - Wn) times the diffusion amount, with the pigment's share.
void flow_water_to_neighbour(uint32_t centre_pigment, float centre_water, uint32_t* live_centre_pigment,
                             float* live_centre_water, float neighbour_water,
                             uint32_t* live_neighbour_pigment, float* live_neighbour_water,
                             float diffusion_amount);
bool ensure_flow_row_buffers(int32_t count);
// How many pixels side by side the passes work on: 8 where the processor has eight-lane vectors, else 4;
// limit_water_color_lanes (1, 4 or 8) caps it, so that tests can run each form. The planes are the same
// whatever the width.
int water_color_lane_width();
void limit_water_color_lanes(int lanes);
// The layer's wet or dry icon in the Layers palette's list.
void update_wet_layer_icon(water_color_layer* layer);
