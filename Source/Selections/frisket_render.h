#pragma once
// Friskets rendered into a picture's top bytes: on a canvas the selection mask (0 selected, 0xff not),
// on a layer its inverted coverage. Each outline is scan-converted with 4 x 4 samples a pixel together
// with its holes, by the even-odd or (with the winding bit) the non-zero rule; an inverted frisket takes
// its coverage away. A frisket's feather radius softens its edge.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct frisket;
struct list_node;
struct picture;

// Where a frisket is scan-converted: the picture's image plane, or the canvas's fourth plane that a
// feathered frisket is drawn into before it is combined.
enum FrisketPlane : int16_t {
    frisket_plane_image = 0,
    frisket_plane_feather = 1,
};

// Renders every selected frisket of the list (the members of groups in their place) into the picture.
// changed receives the union of the areas written, all zero when none was. For the current document the
// union becomes its selection bounds (clipped to it) and the outline is traced anew from the mask.
void render_friskets_to_mask(picture* pic, const list_node* friskets, Rect* changed);
// One frisket into the picture's image plane, feathered by its own radius; changed: the area written.
void render_frisket(picture* pic, frisket* path, Rect* changed);
// The scan conversion alone; false (nothing written) when its memory cannot be had.
[[nodiscard]] bool scan_convert_frisket(picture* pic, frisket* path, int16_t plane, Rect* changed);

// Feathers the top bytes of a plane of the picture (FrisketPlane) over the area, growing the area by the
// radius (16.16) within the picture; recompute_bounds asks a layer's bounds to follow. False, with the
// plane unchanged, when its buffers cannot be had. The edit operations own it and install it at start-up.
using mask_feather_proc = bool (*)(Rect* area, Fixed radius, picture* pic, int16_t plane,
                                   bool recompute_bounds);
void set_mask_feather_proc(mask_feather_proc proc);
