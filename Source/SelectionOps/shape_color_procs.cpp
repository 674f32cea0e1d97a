#include "SelectionOps/shape_color_procs.h"

#include "Controls/element_roles.h"
#include "SelectionOps/shape_attribute_commands.h"

void fill_color_double_click() {
    give_default_shape_color(false);
}

void stroke_color_double_click() {
    give_default_shape_color(true);
}

// The procedures of this folder's palette widgets, registered with the element binders. The program
// rect tells a double click from a single one by the platform's double-click time.
namespace {

const element_binding<program_rect_double_click_fn> kShapesProgramRectDoubleClicks[] = {
    {465, fill_color_double_click}, {466, stroke_color_double_click}};
const element_procs kShapesProcs{.program_rect_double_clicks = kShapesProgramRectDoubleClicks};

} // namespace

void register_shape_color_procs() {
    register_element_procs(kShapesProcs);
}
