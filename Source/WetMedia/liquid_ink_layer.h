#pragma once
// The liquid ink layer (layer kind 5): the brush engine lays ink as two planes, an ink colour per pixel and
// an ink volume (floats) per pixel corner, and the image plane is only ever rendered from them: the volume
// field is thresholded, each pixel's inked area estimated from where the threshold crosses its edges, and
// with a relief amount above 0 the ink surface is lit by the document's lighting. The threshold and the
// amount are the layer's own settings, edited in its attributes dialog and by scripts.
#include <cstdint>

#include "Pictures/picture.h"

struct canvas;

// The settings' ranges, as the dialog's sliders and the script command keep them.
constexpr float kLiquidInkLeastThreshold = -0.5f;
constexpr float kLiquidInkMostThreshold = 2.0f;
constexpr float kLiquidInkLeastAmount = 0.0f;
constexpr float kLiquidInkMostAmount = 10.0f;
// The settings of a new layer: no relief, so no lighting.
constexpr float kLiquidInkDefaultThreshold = 0.0f;
constexpr float kLiquidInkDefaultAmount = 0.0f;
// What the volume plane holds where no ink lies.
constexpr float kLiquidInkNoInk = -0.5f;
// The margin around the document of a layer made for it.
constexpr int16_t kLiquidInkMargin = 50;

// The surface values the lighting shades the ink with, in the order of the lighting's surface record
// (Strokes/surface_lighting.h), which reads only the three 4096-based values.
struct ink_surface_settings {
    float shine, picture_amount, reflection;
    float further[3];
    int16_t shine_fixed, picture_amount_fixed, reflection_fixed;
    uint32_t colour;
    int16_t further_fixed[3];
    uint8_t flag;
    bool operator==(const ink_surface_settings&) const = default;
};

struct liquid_ink_layer : picture {
    float threshold; // volume above which a pixel corner counts as inked
    float amount;    // relief of the lit ink surface; 0 means unlit
    ink_surface_settings surface;
};

// The layer's planes by role: colour per pixel (low 24 bits), volume per pixel corner (the sample at row v,
// column h lies on the top-left corner of pixel (v, h)).
inline picture_database& ink_color_plane(picture* layer) {
    return layer->wet_plane;
}
inline picture_database& ink_volume_plane(picture* layer) {
    return layer->extra_plane;
}

// The layer as a liquid ink layer; null for a null layer, one of another kind, or one of this kind made as a
// plain picture, which has no settings record.
liquid_ink_layer* as_liquid_ink_layer(picture* layer);
// A new unlinked liquid ink layer exactly over rect (canvas coordinates; with none, the current document's
// bounds, and null when c is null too): image plane clear, colour plane 0xff000000, volume plane no ink,
// the creation settings. Not named, linked nor noted for undo. Null, after message 11, when memory is short.
liquid_ink_layer* new_liquid_ink_layer(canvas* c, const Rect* rect);
// A new liquid ink layer over the document grown by 50 pixels on every side, named, linked (at_current:
// above the current layer, else at the top) and noted in a new undo step (308). A movie document's existing
// liquid ink layer is returned instead. Null when memory is short; nothing is then linked or left noted.
liquid_ink_layer* create_liquid_ink_layer(canvas* c, bool at_current);
// The creation values of the ink surface.
ink_surface_settings liquid_ink_creation_surface();
// The settings clamped into their ranges (a value that is no number takes the default) and stored.
void set_liquid_ink_settings(picture* layer, float threshold, float amount);
// The settings as a native document keeps them, little-endian: threshold and amount (f32), the surface's
// six floats, its three 16-bit values (two bytes of padding), its colour, its three 16-bit colour values
// (two bytes of padding), then the flag byte.
constexpr int32_t kLiquidInkRecordSize = 53;
void pack_liquid_ink_settings(const liquid_ink_layer* ink, uint8_t* out);
// Takes the settings from a stored record; false, changing nothing, when the record is of another size or
// its two settings are no numbers or lie outside their ranges. A record without surface values (written
// before the layer kept its own) takes the creation surface.
bool unpack_liquid_ink_settings(liquid_ink_layer* ink, const uint8_t* in, int32_t size);
// Sizes the renderer's shared row buffers (and the engine's scratch buffer) for the layer's width; false,
// after message 11, when memory is short: then every buffer is freed and the next call starts afresh.
bool ensure_liquid_ink_buffers(picture* layer);
// Gives the shared buffers back (at the program's end).
void release_liquid_ink_buffers();
// Renders the layer's image plane from its ink colour and volume planes over area (layer coordinates; the
// whole layer for null) and shows it: false when the buffers cannot be had.
bool render_liquid_ink_rect(picture* layer, const Rect* area);
// Renders every liquid ink layer below the container (a canvas or a group, open or not) whole.
void render_liquid_ink_layers(picture* container);
// The colour (0x00RRGGBB) of one inked pixel lit by the current document's lighting, from the reshaped
// volumes at three of its corners; unchanged without lighting.
uint32_t shade_liquid_ink_pixel(picture* layer, float top_left, float top_right, float bottom_left,
                                uint32_t colour);
// The covered share (0..1) of a pixel from its four corner volumes and the threshold.
float inked_area(float top_left, float top_right, float bottom_left, float bottom_right, float threshold);
// Replaces the layer, in the open undo step, by a plain pixel layer holding its rendered image in its place
// (selected and current as it was, its layer mask baked into the coverage); false after message 11 when
// the copy cannot be made. The liquid ink layer goes to the undo step.
bool commit_liquid_ink_layer(picture* layer);
// True when (h, v) lies outside rect: left of its left or at or right of its right, above its top or at or
// below its bottom.
bool point_outside_rect(int16_t h, int16_t v, const Rect& rect);
