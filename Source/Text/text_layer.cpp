#include "Text/text_layer.h"

#include <new>

#include "Platform/DAR32_14/dar_memory.h"

text_layer* new_text_layer() {
    auto* layer = reinterpret_cast<text_layer*>(alloc_ptr_clear(sizeof(text_layer)));
    if (layer == nullptr) return nullptr;
    layer->kind = picture_kind_text;
    layer->text = new (std::nothrow) text_object();
    if (layer->text == nullptr) {
        free_ptr(reinterpret_cast<Ptr>(static_cast<layer_header*>(layer)));
        return nullptr;
    }
    return layer;
}

void dispose_text_layer(text_layer* layer) {
    if (layer == nullptr) return;
    delete layer->text;
    free_ptr(reinterpret_cast<Ptr>(static_cast<layer_header*>(layer)));
}

bool text_needs_pixel_compositing(const text_layer* layer) {
    const text_object* t = layer ? layer->text : nullptr;
    if (t == nullptr) return false;
    return t->opacity < 1.0f || (t->effect_kind != 0 && t->effect_opacity < 1.0f);
}

bool text_needs_pixels_for_effects(const text_layer* layer) {
    const text_object* t = layer ? layer->text : nullptr;
    if (t == nullptr) return false;
    return (t->first_mode != 2 && t->first_amount > 0.0f) || t->effect_kind == 2 ||
           (t->effect_mode != 2 && t->effect_amount > 0.0f);
}
