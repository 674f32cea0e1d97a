#pragma once
// The watercolour layer (layer kind 4): wet paint kept physically in three planes beside the image plane.
// The water plane holds water per pixel (floats, wet above 0); the deposited and suspended pigment planes
// hold pigment settled into the paper and pigment carried by the water, as packed absorbances. The image
// plane is only ever rendered from the two pigment planes through the dye tables, paper white becoming
// transparent. Diffusion and drying are water_color_diffusion.h.
#include <cstdint>

#include "Pictures/picture.h"

struct water_color_layer : picture {
    uint8_t dry;               // no pixel holds water; 1 at creation
    Rect wet_rect;             // database coordinates; holds every wet pixel while dry is 0
    uint8_t delayed_diffusion; // the variant's delayed diffusion, taken at creation and at stroke updates
    uint32_t last_stroke_ticks;
};

// A pigment pixel: red absorbance in bits 20-29, green 10-19, blue 0-9, each 0..1023.
constexpr uint32_t kPigmentMost = 1023;
constexpr uint32_t pigment_red(uint32_t p) {
    return (p >> 20) & 0x3FF;
}
constexpr uint32_t pigment_green(uint32_t p) {
    return (p >> 10) & 0x3FF;
}
constexpr uint32_t pigment_blue(uint32_t p) {
    return p & 0x3FF;
}
// Each channel clamped to 1023.
constexpr uint32_t make_pigment(uint32_t r, uint32_t g, uint32_t b) {
    return (r > kPigmentMost ? kPigmentMost : r) << 20 | (g > kPigmentMost ? kPigmentMost : g) << 10 |
           (b > kPigmentMost ? kPigmentMost : b);
}

// r grown by n on every side.
constexpr Rect rect_grown(const Rect& r, int n) {
    return Rect{int16_t(r.top - n), int16_t(r.left - n), int16_t(r.bottom + n), int16_t(r.right + n)};
}

// The layer's planes by role.
inline picture_database& water_plane(picture* layer) {
    return layer->wet_plane;
}
inline picture_database& deposited_pigment_plane(picture* layer) {
    return layer->extra_plane;
}
inline picture_database& suspended_pigment_plane(picture* layer) {
    return layer->aux_plane;
}

// The layer as a watercolour layer; null for a null layer, another kind, or a kind-4 picture without the
// record or its three wet planes (a layer made as a plain picture).
water_color_layer* as_water_color_layer(picture* layer);

// A new watercolour layer ending the canvas's layer list, 50 pixels past the canvas on every side, named,
// noted in a new undo step (307). A movie document's existing watercolour layer is returned instead. Null,
// with nothing linked or opened, when memory is short (message 11) or the dye tables are missing.
water_color_layer* create_water_color_layer(canvas* c);
// A new unlinked watercolour layer exactly over rect (canvas coordinates; default the canvas bounds); null
// without either or when memory is short.
water_color_layer* new_water_color_layer(canvas* c, const Rect* rect);
// A new watercolour layer in the current document, current and selected, recorded as
// "create_new_water_color_layer"; false when none was made.
bool add_water_color_layer();

// Renders the image plane over rect (database coordinates; the whole layer for null) from the pigment
// planes; with save_undo the image tiles under the wet area are saved first.
void render_water_color_rect(water_color_layer* layer, const Rect* rect, bool save_undo);
// The current document's canvas image added into the current watercolour layer (made first when there is
// none) as deposited pigment; interactive also whitens the canvas. One undo step holds both.
void load_background_into_water_color(bool interactive);
// The whole current watercolour layer wet again: its deposited pigment lifted into suspension, water by
// the paper grain times the variant's wetness where there is pigment.
void wet_entire_water_color();
// The current watercolour layer dried at once: all suspended pigment deposited, no water left.
void dry_water_color();
// The layer replaced, in the commit's undo step, by a plain pixel layer holding its rendered image.
bool convert_water_color_to_pixel_layer(picture* layer);

// Sizes the row buffers for the layer's width and fetches the dye tables; false when either fails.
bool prepare_water_color_rendering(water_color_layer* layer);
// The dye tables (loaded from the resources when nobody has yet); false when either is missing.
bool init_color_converter_tables();
// The absorbance (256 entries, 0..1023) and density (2047 sums) tables, null before
// init_color_converter_tables succeeds.
const int16_t* water_color_absorbance_table();
const uint8_t* water_color_density_table();

// Rows shared by the watercolour passes, grown when needed, never shrunk.
struct wet_row_buffers_state {
    int32_t capacity;
    uint32_t* row_a;
    uint32_t* row_b;
    float* float_row;
};
extern wet_row_buffers_state wet_row_buffers;
bool ensure_wet_row_buffers(int32_t count);

// Saves, into the newest undo step of the layer's document, every plane of the layer over rect (database
// coordinates, clipped to the layer).
void save_wet_undo_rect(water_color_layer* layer, const Rect& rect);

// Row access clipped to the database: reads fill the outside with the plane's fill value, writes skip it.
void read_plane_row(IPictureDatabase* db, int32_t v, int32_t h, int32_t count, uint32_t* out);
void write_plane_row(IPictureDatabase* db, int32_t v, int32_t h, int32_t count, const uint32_t* in);
