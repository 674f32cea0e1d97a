#include "WetMedia/wet_layer_creation.h"

#include "Pictures/picture.h"

// Watercolour and liquid ink layers have no wet planes or renderers yet, so none can be made; callers
// refuse the stroke instead of painting wet media onto another layer kind.
bool add_water_color_layer(int, int) {
    return false;
}

bool add_liquid_ink_layer(int, int) {
    return false;
}

// A plain pixel layer needs no conversion; shapes, text and transformed layers cannot be rendered into
// pixels yet.
bool commit_layers(picture* layer) {
    return layer && layer->kind == picture_kind_pixel && layer->transform_state <= 0;
}

// The question is not asked yet: the layer stays as it is, as if the user had declined.
bool confirm_commit_layer(picture*) {
    return false;
}
