#pragma once
// Making and releasing pictures and canvases. Kept apart from the records in picture.h: a canvas is born
// with its rulers, guides, channels and thumbnails and dies with its undo steps, mosaic tiles and masks, so
// making or releasing one reaches most of the program, while reading a picture needs none of it.
#include <cstdint>

#include "Pictures/picture.h"

// The option record of create_canvas.
struct canvas_options {
    int32_t height;
    int32_t width;
    const file_reference* file;
    picture_database image_plane;
    uint32_t fill;
    int32_t busy_cursor;
};

// Pictures and canvases.
[[nodiscard]] picture* new_picture(int16_t height, int16_t width, uint32_t fill);
picture* init_picture(picture* pic, int16_t height, int16_t width, uint32_t fill);
[[nodiscard]] canvas* create_canvas(canvas_options options);
// Gives the canvas its composite channel entry (text 22 of list 400) and makes it current; false
// without memory.
[[nodiscard]] bool make_composite_channel(canvas* c);
[[nodiscard]] canvas* new_canvas(int16_t height, int16_t width, const file_reference* file, uint32_t fill,
                                 bool busy);
// One more holder of the picture: release_picture frees it only when the last holder releases it (a
// count of 0 or 1 is one holder).
void retain_picture(picture* pic);
int16_t release_picture(picture* pic);
// Ends a picture's wet-paint object: its destructor always, its memory too when bit 0 of flags is set (an
// object made with new); without the bit its holder keeps the memory. Nothing for null. Every holder that
// drops a picture's wet paint ends it here, with flags 1.
void delete_digital_wet(ZizuduvOre* object, uint32_t flags);
// Readies a pixel picture (a pixel layer or a canvas) for wet paint: a wet-paint object (made with the
// value 153) and a cleared aux plane to hold the paint, whichever it lacks. False without memory, the
// picture then as it was; true at once when it has both.
[[nodiscard]] bool ensure_wet_paint(picture* pic);
// The pyramid of reduced copies a transformed layer may sample belongs to the edit operations; the
// pictures share it with copies of the layer, let it go with a released layer and the file reader builds
// one again, through the procs the shell installs (build_layer_pyramid, transform_source_picture,
// retain_pyramid, release_pyramid).
// Until then no pyramid is built, a copy shares none and a released one is kept.
struct pyramid_procs {
    struct layer_pyramid* (*build)(picture* source);
    // The picture a transformed layer's transform maps: its source layer, or level 0 of its pyramid.
    picture* (*source_of)(const picture* layer);
    void (*retain)(struct layer_pyramid* pyramid);
    void (*release)(struct layer_pyramid* pyramid);
};
void set_pyramid_procs(const pyramid_procs& procs);
const pyramid_procs& installed_pyramid_procs();
void dispose_picture(picture* pic);
void free_annotations(picture* pic);

