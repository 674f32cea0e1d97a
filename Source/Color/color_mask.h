#pragma once
// How near a colour lies to a reference colour, separately in hue, saturation and lightness, each with a
// width and a soft edge: the weights that colour mask and colour select turn into mask bytes, and whose
// widths and softnesses adjust selected colours shares. Pixels in, bytes out: the operation that makes a
// mask or a selection of them is EditOps/color_mask_command.h.
#include <cstdint>

// The settings of colour mask and colour select, kept from one run to the next. Widths: 1.0 is 4095 of
// the 4096 twelve-bit steps of a component (the hue's the half-width of its band round the circle);
// softnesses: the share of the width that fades out.
struct color_mask_params {
    double hf = 0.2, he = 1.0; // hue width 0..2, softness 0..1
    double sf = 1.0, se = 1.0; // saturation
    double vf = 1.0, ve = 1.0; // lightness
    uint32_t colour = 0;       // the reference colour, 0x00RRGGBB
    int16_t invert = 0;        // 1: the matching colours are kept out
};
extern color_mask_params color_mask_settings;

// The three membership tables: 4096 16.16 weights each, indexed by a 12-bit component (hsl12_color).
struct membership_tables {
    int32_t* hue = nullptr;
    int32_t* saturation = nullptr;
    int32_t* lightness = nullptr;
};
extern membership_tables color_membership;

// False when a block could not be had (those made stay until freed).
bool alloc_membership_tables();
// Frees each table that exists and clears its pointer.
void free_membership_tables();

// 2t^3 - 3t^2 + 1 in 16.16: 1.0 at t 0, 0 at t 1.
int32_t smooth_falloff(int32_t t);

// Fills the tables round the reference colour; widths and softnesses in 12-bit steps. A softness of 0
// gives a hard edge: weight 1.0 up to and including the width, 0 beyond it.
void build_membership_tables(uint32_t colour, int32_t hue_width, int32_t hue_soft, int32_t sat_width,
                             int32_t sat_soft, int32_t light_width, int32_t light_soft);
// The tables from the settings' 16.16 forms (value x 65536 + 0.5, truncated).
void rebuild_color_mask_tables(const color_mask_params& p);

// A pixel's mask byte by the built tables: 0 fully selected (inside the mask), 255 fully outside (also
// without tables).
uint8_t color_mask_byte(uint32_t pixel, bool invert);
// A row's bytes; with keep_transparent set (a layer's pixels) a byte is never below the pixel's top byte,
// so that a layer's transparent parts stay outside.
void color_mask_row_bytes(const uint32_t* pixels, int32_t count, bool invert, bool keep_transparent,
                          uint8_t* bytes);

// A double setting as the 16.16 form the token and sliders carry.
int32_t color_mask_fixed(double value);
