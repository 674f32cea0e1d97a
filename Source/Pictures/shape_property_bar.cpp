/*
 * Chooses one shape, stages its attributes and sets the property bar's controls from the staged
 * record. Staging must come before the reads of shape_attr_values, since that shared record is the
 * only path from the shape to the toggles.
 */
#include "Pictures/shape_property_bar.h"

#include "Base/current_document.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Pictures/picture.h"
#include "Pictures/selected_shapes.h"
#include "Shapes/shape_attributes.h"
#include "Shapes/shape_layer.h"

void refresh_shape_property_bar(picture* layer) {
    // A group stands for the shapes inside it, at any depth.
    shape_layer* shape = nullptr;
    if (layer != nullptr) {
        shape = first_shape_of(layer);
    } else {
        // The walk cannot be stopped early, so the callback ignores every shape after the first.
        for_each_selected_shape(
            [](shape_layer* s, void* data) {
                auto* first = static_cast<shape_layer**>(data);
                if (*first == nullptr) *first = s;
            },
            &shape);
    }
    const bool found = shape != nullptr;
    for (int16_t e : {kElementPBShapeStroke, kElementPBShapeFill, kElementPBShapeStrokeColor, kElementPBShapeFillColor})
        enable_element(found, e, true);
    // Without a shape, the toggles keep their last state and the staged attributes stay as they
    // were.
    if (!found) return;
    stage_shape_attrs_of(shape);
    const shape_attr_record& v = shape_attr_values;
    set_element_state(kElementPBShapeStroke, v.stroke_on != 0, true);
    set_element_state(kElementPBShapeFill, v.fill_on != 0, true);
    set_element_state(kElementShapeFill, v.fill_on != 0, true);
    redraw_element(kElementPBShapeStrokeColor, true);
    redraw_element(kElementPBShapeFillColor, true);
}
