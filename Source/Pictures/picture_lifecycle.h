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
// How a released transformed layer lets go of its pyramid of reduced copies (the edit operations'
// release_pyramid, installed by the shell); until then such a pyramid is kept.
void set_pyramid_release_proc(void (*release)(struct layer_pyramid* pyramid));
void dispose_picture(picture* pic);
void free_annotations(picture* pic);

