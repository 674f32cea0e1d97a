#include "EditOps/shape_group_query.h"

#include "EditOps/group_queries.h"

bool is_shape_group(picture* layer) {
    if (!layer || layer->kind != picture_kind_group) return false;
    return group_holds_only(layer, [](int16_t kind) { return kind == picture_kind_shape; });
}

bool is_shape_or_shape_group(picture* layer) {
    return layer != nullptr && (layer->kind == picture_kind_shape || is_shape_group(layer));
}
