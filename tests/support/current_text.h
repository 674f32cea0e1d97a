#pragma once
// The text of a document's current layer when it is a text layer; "-" when it is not.
#include <string>

#include "Pictures/picture.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"

inline std::string current_layer_text(const canvas* c) {
    if (c->current_layer == nullptr || c->current_layer->kind != picture_kind_text) return "-";
    return as_text(static_cast<const layer_header*>(c->current_layer))->block->text;
}
