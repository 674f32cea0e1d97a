#include "Pictures/layer_method_setting.h"

#include "Base/current_document.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Pictures/layer_palette_commands.h"
#include "Pictures/picture.h"

namespace {
constexpr int16_t kMethodField = 187;
} // namespace

bool set_current_layer_method(int16_t method) {
    if (!set_method_setting(method)) return false;
    canvas* c = current_canvas;
    if (c != nullptr && c->current_layer != nullptr) {
        picture* l = c->current_layer;
        if (is_pixel_layer_kind(l->kind)) redraw_element(kElementFloaterList, false);
        if (l->kind == picture_kind_shape) set_shape_method_setting(method);
    }
    set_element_short_value(kMethodField, method, true);
    return true;
}
