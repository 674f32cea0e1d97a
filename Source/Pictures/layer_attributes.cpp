#include "Pictures/layer_attributes.h"

#include "Base/current_document.h"
#include "Pictures/layer_attribute_dialogs.h"
#include "Pictures/liquid_ink_options.h"
#include "Pictures/picture.h"

void edit_layer_attributes(picture* item) {
    if (item == nullptr || item == current_canvas) return;
    switch (item->kind) {
    case picture_kind_pixel:
    case picture_kind_group:
        layer_attributes_dialog(item);
        break;
    case picture_kind_water_color:
        water_color_layer_attributes_dialog(item);
        break;
    case picture_kind_liquid_ink:
        liquid_ink_attributes_dialog(item);
        break;
    default:
        break;
    }
}
