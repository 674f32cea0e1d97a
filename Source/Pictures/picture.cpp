#include "Pictures/picture.h"

bool is_pixel_layer_kind(int16_t kind) {
    return kind == picture_kind_pixel || kind == picture_kind_water_color || kind == picture_kind_liquid_ink;
}
