#include "Pictures/shape_property_bar.h"

#include "Base/current_document.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Shapes/shape_attributes.h"
#include "Shapes/shape_layer.h"

namespace {

const shape_layer* g_first_shape = nullptr;

void gather_first_shape(picture* layer) {
    if (g_first_shape == nullptr && layer != nullptr && layer->kind == picture_kind_shape)
        g_first_shape = as_shape(static_cast<layer_header*>(layer));
}

} // namespace

void refresh_shape_property_bar(picture* layer) {
    g_first_shape = nullptr;
    if (layer != nullptr) {
        gather_first_shape(layer);
    } else if (canvas* c = current_canvas) {
        for_each_selected_layer_in(c, gather_first_shape, false);
    }
    const shape_layer* shape = g_first_shape;
    g_first_shape = nullptr;
    const bool found = shape != nullptr;
    for (int16_t e : {kElementPBShapeStroke, kElementPBShapeFill, kElementPBShapeStrokeColor, kElementPBShapeFillColor})
        enable_element(found, e, true);
    if (!found) return;
    stage_shape_attrs_of(shape);
    const shape_attr_record& v = shape_attr_values;
    set_element_state(kElementPBShapeStroke, v.stroke_on != 0, true);
    set_element_state(kElementPBShapeFill, v.fill_on != 0, true);
    set_element_state(kElementShapeFill, v.fill_on != 0, true);
    redraw_element(kElementPBShapeStrokeColor, true);
    redraw_element(kElementPBShapeFillColor, true);
}
