#pragma once
// The placement of a transformed layer: where its source point lands in the document and the matrices
// that map source to document and back, every value 16.16. The field order is the order scripts store.
// A transformed layer (a pixel layer made with margins whose transform_mode is above 0) keeps its
// untouched source and shows, in its own planes, a preview rendered from the source through its
// transform; every change of the transform renders the preview again.
#include <cstdint>

#include "Base/fixed_point.h"
#include "Platform/DAR32_14/dar_types.h"

struct picture;

struct layer_transform {
    Fixed source_x, source_y;
    Fixed forwards_xx, forwards_xy, forwards_yx, forwards_yy;
    Fixed backwards_xx, backwards_xy, backwards_yx, backwards_yy;
    Fixed dest_x, dest_y;
};

constexpr Fixed kTransformOne = 0x10000;

// No scale, turn or slant: the source point moved to (dest_x, dest_y).
inline layer_transform translation_transform(Fixed dest_x, Fixed dest_y) {
    return layer_transform{0, 0, kTransformOne, 0,      0,     kTransformOne, kTransformOne,
                           0, 0, kTransformOne, dest_x, dest_y};
}

// The transform a layer keeps (its twelve stored values) and its replacement.
layer_transform layer_transform_of(const picture* layer);
void set_layer_transform(picture* layer, const layer_transform& t);

// Sets the backward matrix to the inverse of the forward one; false (nothing changed) when the forward
// matrix is singular.
bool invert_layer_transform(layer_transform* t);

// Source to canvas and canvas to source, in place, 16.16 fixed products summed in 32 bits.
void transform_point_fixed(const layer_transform& t, FixedPoint* point);
void inverse_transform_point_fixed(const layer_transform& t, FixedPoint* point);
// The 16.16 box (minimum x, minimum y, maximum x, maximum y) of the rectangle's four corners mapped
// forward.
void transformed_rect_bounds(const Rect& rect, const layer_transform& t, Fixed out_box[4]);
// The whole pixels that hold the transformed rectangle (left and top rounded down, right and bottom up).
Rect transformed_integer_bounds(const Rect& rect, const layer_transform& t);

// Half-size copies of a placed picture, so that a strong reduction samples a level of about the size it
// shows: level 0 is the picture itself (held with one reference), each further level half the height and
// width of the one before, rounded up, down to a level of at most 120 pixels each way (10 at most). One
// reference per transformed layer that uses it.
constexpr int kPyramidLevels = 10;
struct layer_pyramid {
    int16_t level_count;
    int16_t reference_count;
    picture* levels[kPyramidLevels];
};
// The pyramid over source (which gains a reference as level 0), or null without memory; a level that
// cannot be made ends it with the levels made so far. Each pixel of a level combines four, per byte, top
// byte included: the sum of their quarters (truncated) plus bit 0 of (the sum of their low two bits + 2)
// / 4, whole words at a time.
layer_pyramid* build_layer_pyramid(picture* source);
// One more transformed layer uses the pyramid (a copy of one that does).
void retain_pyramid(layer_pyramid* pyramid);
// Drops one reference; the last frees the levels (level 0 released) and the record.
void release_pyramid(layer_pyramid* pyramid);
// The level a transform samples and the working transform for it: while both axes of the scale stay
// below 1 and levels remain, the next level with the matrix doubled (and its inverse halved); a walk that
// went past level 0 steps back one level.
int16_t pyramid_level_for(const layer_pyramid& pyramid, layer_transform* working);

// A pixel layer with a pending transform: made with margins and in transform mode 1 or 2.
bool is_transformed_layer(const picture* layer);
// The source whose bounds the transform maps: the untouched source layer, or level 0 of the pyramid;
// null when there is none.
picture* transform_source_picture(const picture* layer);

// A new transformed layer of the current document over source (which gains a reference), or null when
// no layer picture could be made. The layer gets its own copy of the source's layer mask (fitted from the
// source's bounds when the layer is committed), nearest
// sampling and coverage from its pixels; it is in no list (the caller inserts it). With make_pyramid the
// layer samples a pyramid built over source (transform mode 2); when none can be built it samples the
// source itself.
picture* create_transformed_layer(picture* source, const layer_transform& t, bool retain_mask,
                                  bool make_pyramid = false);
// Renders the preview from the source through the transform: nearest (interpolation 0) or bilinear (1)
// sampling; any other interpolation writes nothing. False when the layer is not in transform mode, has
// no source, or memory is short (the planes keep what they held).
bool render_transformed_layer(picture* layer);
// After the transform changed: new bounds and planes for the transformed source, rendered, and the
// outlines rebuilt. Without memory for the new planes it beeps and keeps the old preview.
void rerender_transformed_layer(picture* layer);
// The layer's outlines: the source's friskets mapped forward (retain_mask), else one closed rectangle
// around the transformed source with the next automatic frisket name. Relative to the layer's origin.
void rebuild_transform_outlines(picture* layer);
