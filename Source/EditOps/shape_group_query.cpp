#include "EditOps/shape_group_query.h"

bool is_shape_or_shape_group(picture* layer) {
    return layer != nullptr && (layer->kind == picture_kind_shape || is_shape_group(layer));
}
