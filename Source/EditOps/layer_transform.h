#pragma once
// The placement of a transformed layer: where its source point lands in the document and the matrices
// that map source to document and back, every value 16.16. The field order is the order scripts store.
#include "Platform/DAR32_14/dar_types.h"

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
